#!/usr/bin/env bash
# Frostpane under the real XScreenSaver on a private Xvfb display, as a user installs it: the
# daemon runs `frostpane --root` (its window named by XSCREENSAVER_WINDOW), the scene appears, and
# -deactivate ends it without the daemon reporting a crash; the settings program's preview runs
# `frostpane --root --window-id ID`, which draws into the preview instead of failing as a usage
# error, and ends when the settings program closes. XScreenSaver refuses to run as root: as root
# the test runs it as an unprivileged user it makes for the run (and removes). Skipped when
# XScreenSaver, Xvfb or a C compiler with the X headers is missing, or no such user can be made.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xvfb.sh"
require_programs Xvfb xscreensaver xscreensaver-command cc
tmp=$(mktemp -d)
chmod 755 "$tmp"
cc -O1 -o "$tmp/xwin" "$here/helpers/xwin_helper.c" -lX11 2>"$tmp/cc.log" || {
  echo "SKIP: the X host-window helper does not build (libx11-dev?)"; rm -rf "$tmp"; exit 0; }

user=""
made_user=""
daemon=""
settings=""
cleanup() {
  [ -n "$settings" ] && kill "$settings" 2>/dev/null
  [ -n "$daemon" ] && { kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null; }
  # Whatever the daemon left of its hacks (ours only: the user exists for this run).
  [ -n "$made_user" ] && { pkill -KILL -u "$made_user" 2>/dev/null; sleep 0.2; userdel "$made_user" 2>/dev/null; }
  xvfb_stop
  rm -rf "$tmp"
}
trap cleanup EXIT

# The command prefix that runs a program as the user, in this very process (no process in
# between: signals and process ids are the program's own).
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  require_programs useradd userdel setpriv pkill
  user=fpxss$$
  useradd --system --no-create-home --home-dir "$tmp/home" --shell /bin/sh "$user" 2>"$tmp/useradd.log" || {
    echo "SKIP: no unprivileged user for XScreenSaver could be made ($(head -1 "$tmp/useradd.log"))"; exit 0; }
  made_user=$user
  as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
else
  user=$(id -un)
fi
mkdir -p "$tmp/home" "$tmp/bin"
# The program where the user can run it (the build folder may be closed to others).
install -m 755 "$bin" "$tmp/bin/frostpane"
cat >"$tmp/home/.xscreensaver" <<EOF
mode:		one
selected:	0
timeout:	1:00:00
lock:		False
splash:		False
fade:		False
unfade:		False
programs:	"Frostpane"	$tmp/bin/frostpane --root	\\n
EOF
chown -R "$user" "$tmp/home"

xvfb_start 1024x768x24
suppressions="$here/../xvfb/lsan.supp"
[ -r "$suppressions" ] && cp "$suppressions" "$tmp/lsan.supp" && chmod 644 "$tmp/lsan.supp"
run_env=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$tmp/home" USER="$user" DISPLAY="$DISPLAY"
         XDG_CONFIG_HOME="$tmp/home/.config" XDG_RUNTIME_DIR="$tmp/home"
         "ASAN_OPTIONS=${ASAN_OPTIONS:-}" "UBSAN_OPTIONS=${UBSAN_OPTIONS:-}"
         "LSAN_OPTIONS=suppressions=$tmp/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}")

probe_root() { printf '%s\n' "$@" | "$tmp/xwin" root | tail -n +2; }
# The frostpane processes of the user: "PID ARGS" a line.
hacks() { pgrep -a -u "$user" -f "$tmp/bin/frostpane" 2>/dev/null; }

# 1. The daemon: -activate runs the hack, which draws into the daemon's window.
"${as_user[@]}" "${run_env[@]}" xscreensaver -no-splash -verbose >"$tmp/daemon.log" 2>&1 &
daemon=$!
end=$(( $(date +%s) + 60 ))
while [ "$(date +%s)" -lt "$end" ]; do
  "${as_user[@]}" "${run_env[@]}" xscreensaver-command -time >/dev/null 2>&1 && break
  alive "$daemon" || break
  sleep 0.1
done
alive "$daemon" || fail "xscreensaver did not start: $(tail -3 "$tmp/daemon.log")"
"${as_user[@]}" "${run_env[@]}" xscreensaver-command -activate >/dev/null 2>&1 || fail "xscreensaver-command -activate failed"
pid=""
end=$(( $(date +%s) + 60 ))
while [ "$(date +%s)" -lt "$end" ]; do
  pid=$(hacks | awk '{print $1; exit}')
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || fail "the daemon started no frostpane: $(grep -i frostpane "$tmp/daemon.log" | tail -3)"
args=$(tr '\0' ' ' <"/proc/$pid/cmdline")
tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^XSCREENSAVER_WINDOW=' || fail "the hack ($args) has no XSCREENSAVER_WINDOW"
colours=0
end=$(( $(date +%s) + 60 ))
while [ "$(date +%s)" -lt "$end" ]; do
  colours=$(probe_root colours)
  [ "$colours" -gt 20 ] 2>/dev/null && break
  alive "$pid" || break
  sleep 0.2
done
alive "$pid" || fail "frostpane under the daemon ended by itself: $(grep -i frostpane "$tmp/daemon.log" | tail -3)"
[ "$colours" -gt 20 ] || fail "the daemon's window shows $colours colours: frostpane drew nothing"
echo "ok: the daemon runs \"$args\" and the scene shows ($colours colours)"

"${as_user[@]}" "${run_env[@]}" xscreensaver-command -deactivate >/dev/null 2>&1 || fail "xscreensaver-command -deactivate failed"
wait_for $(( 3 * exit_factor )) eval '! alive "$pid"' || fail "frostpane still runs $(( 3 * exit_factor )) s after -deactivate"
sleep 0.3
if grep -E "\(.*frostpane.*\) (exited abnormally|crashed)|frostpane.*crashed" "$tmp/daemon.log"; then
  fail "the daemon saw frostpane fail"
fi
echo "ok: -deactivate ends it and the daemon reports no failure"

# 2. The settings program's preview: `--root --window-id ID` (and XSCREENSAVER_WINDOW the same).
if command -v xscreensaver-settings >/dev/null; then
  "${as_user[@]}" "${run_env[@]}" xscreensaver-settings >"$tmp/settings.log" 2>&1 &
  settings=$!
  preview=""
  end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    preview=$(hacks | grep -e '--window-id' | awk '{print $1; exit}')
    [ -n "$preview" ] && break
    alive "$settings" || break
    sleep 0.1
  done
  if [ -z "$preview" ] && ! alive "$settings"; then
    echo "SKIP (preview): xscreensaver-settings did not stay up here: $(tail -2 "$tmp/settings.log" | tr '\n' ' ')"
  else
    [ -n "$preview" ] || fail "xscreensaver-settings started no preview of frostpane in 60 s"
    args=$(tr '\0' ' ' <"/proc/$preview/cmdline")
    grep -q -e '--root' <<<"$args" || fail "the preview's command ($args) lacks the --root this test is about"
    id=$(grep -oE -e '--window-id +0x[0-9a-fA-F]+' <<<"$args" | awk '{print $2}')
    host_colours=0
    end=$(( $(date +%s) + 60 ))
    while [ "$(date +%s)" -lt "$end" ]; do
      host_colours=$(printf 'colours\n' | "$tmp/xwin" id "$id" | tail -n +2)
      [ "$host_colours" -gt 20 ] 2>/dev/null && break
      alive "$preview" || break
      sleep 0.2
    done
    alive "$preview" || fail "the preview \"$args\" ended by itself"
    [ "$host_colours" -gt 20 ] || fail "the preview window $id shows $host_colours colours"
    echo "ok: the settings program's preview \"$args\" draws ($host_colours colours)"
    kill "$settings"
    wait "$settings" 2>/dev/null
    settings=""
    wait_for $(( 3 * exit_factor )) eval '! alive "$preview"' || fail "the preview still runs $(( 3 * exit_factor )) s after the settings program closed"
    echo "ok: closing the settings program ends the preview"
  fi
else
  echo "SKIP (preview): xscreensaver-settings is not installed"
fi
echo "PASS"
