#!/usr/bin/env bash
# `frostpane --help`, the man page and the README name the same switches, desktop options,
# subcommands, settings and environment variables; the subcommands' own --help options are in
# the man page; and every environment variable the program reads is named in all three.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
src=$here/../..
man=$src/dist/frostpane.1
readme=$src/README.md
fail=0
problem() { echo "FAIL: $*"; fail=1; }

help=$("$bin" --help) || { echo "FAIL: frostpane --help failed"; exit 1; }
# The man page as text: \- is a dash, font changes go.
mantext=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(mu/x/g' "$man")
readmetext=$(cat "$readme")

has() {  # has TEXT TOKEN: the token, not as part of a longer word or option
  grep -qE -- "(^|[^A-Za-z0-9_/-])$(printf '%s' "$2" | sed 's/[.[\*^$/]/\\&/g')([^A-Za-z0-9_-]|$)" <<<"$1"
}
check_all() {  # check_all WHAT TOKEN...: each token in help, man page and README
  local what=$1; shift
  for t in "$@"; do
    has "$help" "$t" || problem "$what $t is not in frostpane --help"
    has "$mantext" "$t" || problem "$what $t is not in the man page"
    has "$readmetext" "$t" || problem "$what $t is not in README.md"
  done
}

switches=$(grep -oE '(^|[][ ,|(])/[a-z]{1,2}\b' <<<"$help" | grep -oE '/[a-z]+' | sort -u)
options=$(grep -oE '(^|[][ ,|(])--?[a-z][a-z-]*[a-z]' <<<"$help" | grep -oE -- '--?[a-z-]+' | sort -u)
[ "$(wc -w <<<"$switches")" -ge 7 ] || problem "only these switches found in --help: $switches"
[ "$(wc -w <<<"$options")" -ge 7 ] || problem "only these options found in --help: $options"
# --help and --version are for people at a terminal; the README need not repeat them.
for t in $switches; do check_all switch "$t"; done
for t in $options; do
  case $t in --help|--version|-h) has "$mantext" "$t" || problem "option $t is not in the man page" ;;
    *) check_all option "$t" ;; esac
done
check_all subcommand render check export config

settings=$("$bin" config --help | sed -n 's/^settings: //p')
[ "$(wc -w <<<"$settings")" -ge 7 ] || problem "config --help lists only: $settings"
for s in $settings; do check_all setting "$s"; done
grep -q ScreenScale <<<"$settings" || problem "ScreenScale is not a setting"

# Every environment variable the program reads (the display's own are SDL's business).
envs=$(grep -rhoE '(getenv|EnvironmentHas\(e,|HasEnvironmentVariable)\(? *"[A-Za-z_0-9]+"' "$src/src" |
       grep -oE '"[A-Za-z_0-9]+"' | tr -d '"' | sort -u | grep -vxE 'DISPLAY|WAYLAND_DISPLAY|HOME')
[ "$(wc -w <<<"$envs")" -ge 6 ] || problem "only these environment variables found in the sources: $envs"
for v in $envs; do check_all "environment variable" "$v"; done

# The other way round: what the man page lists as switches and desktop options is in --help.
mansection=$(sed -n '/^\.SH SCREEN-SAVER SWITCHES/,/^\.SH SUBCOMMANDS/p' "$man" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' |
             grep -E '^\.(B|BR|BI|TP)' )
for t in $(grep -oE '(^|[ "])(--?[a-z][a-z-]*[a-z]|/[a-z]{1,2})\b' <<<"$mansection" | grep -oE -- '(--?[a-z-]+|/[a-z]+)' | sort -u); do
  # --help says once that every desktop option takes one dash or two.
  bare=${t#-}; bare=${bare#-}
  has "$help" "$t" || has "$help" "-$bare" || has "$help" "--$bare" || problem "the man page's $t is not in frostpane --help"
done

# Each subcommand's own options are in the man page.
for sub in render check; do
  for t in $("$bin" "$sub" --help 2>&1 | grep -oE '(^|[ |\[])--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+' | sort -u); do
    [ "$t" = "--help" ] && continue
    has "$mantext" "$t" || problem "frostpane $sub's $t is not in the man page"
  done
done
# The files the man page names.
for f in frostpane.ini desktop.ini frostpane.xml Script.txt; do
  grep -qF -- "$f" <<<"$mantext" || problem "the man page does not name $f"
done
[ $fail -eq 0 ] || exit 1
echo "ok: $(wc -w <<<"$switches") switches, $(wc -w <<<"$options") options, 4 subcommands, $(wc -w <<<"$settings") settings, $(wc -w <<<"$envs") environment variables agree"
echo "PASS"
