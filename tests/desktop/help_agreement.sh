#!/usr/bin/env bash
# `frostpane --help`, the man page and the README name the same switches, desktop options,
# subcommands, settings and environment variables; the subcommands' own --help options are in
# the man page; every environment variable the program reads is named in all three; and the
# three say the same about the test mode's keys, which is what the program does with them.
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
# Test-mode keys. Each text's passage on test mode (from "test mode" to "any other key closes")
# names each key with what it does; Tab and Caps Lock do nothing.
testkeys() {  # testkeys TEXT: the test-mode passage, on one line
  tr '\n' ' ' <<<"$1" | tr -s ' ' | grep -oiE 'test mode[^.]*any other key closes' | head -1
}
while IFS='|' read -r key does; do
  [ -z "$key" ] && continue
  for doc in help man README; do
    case $doc in help) text=$help ;; man) text=$mantext ;; README) text=$readmetext ;; esac
    passage=$(testkeys "$text")
    [ -n "$passage" ] || { problem "$doc has no test-mode passage ending in \"any other key closes\""; continue; }
    grep -qE -- "(^|[ ,])$key[^,]*$does" <<<"$passage" || problem "$doc does not say that $key ${does//\\/} in test mode: $passage"
  done
done <<'KEYS'
Space|next day
keypad minus|previous
F1|frame rate
F2|full redraw
F3|slow refresh
F4|mask.failure
Num Lock on|blanks the scene
Tab and Caps Lock|do nothing
KEYS
# What the program does: the named keys leave test mode running, another key ends it.
closes() {  # closes KEY: whether the key, pressed in test mode at tick 1, ends the run there
  ! "$bin" render --mode test --ticks 3 --input "1:key:$1" --trace - 2>/dev/null | grep -q '^{"tick":2,'
}
for key in space subtract f1 f2 f3 f4 numlock tab capslock; do
  closes "$key" && problem "the $key key ends test mode"
done
closes x || problem "the x key does not end test mode"

[ $fail -eq 0 ] || exit 1
echo "ok: $(wc -w <<<"$switches") switches, $(wc -w <<<"$options") options, 4 subcommands, $(wc -w <<<"$settings") settings, $(wc -w <<<"$envs") environment variables and the test keys agree"
echo "PASS"
