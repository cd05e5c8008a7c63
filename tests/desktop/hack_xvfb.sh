#!/usr/bin/env bash
# The saver as an XScreenSaver hack on a private Xvfb display: `frostpane -window-id ID` draws the
# scene into a host window, a key press does not end it, resizing the host re-places the scene,
# SIGTERM ends it within a second with status 0, and so does the host destroying its window; the
# same through XSCREENSAVER_WINDOW; a host window smaller than the scene shows it whole, reduced;
# a host window narrower than 320 pixels gets the preview. Skipped when Xvfb,
# xdotool, xwininfo or a C compiler with the X headers is missing.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwininfo cc; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
tmp=$(mktemp -d)
cc -O1 -o "$tmp/xwin" "$here/helpers/xwin_helper.c" -lX11 2>"$tmp/cc.log" || {
  echo "SKIP: the X host-window helper does not build (libx11-dev?)"; exit 0; }

source "$here/../lib/xvfb.sh"
xvfb_start 1024x768x24
saver=""
cleanup() {
  [ -n "$saver" ] && kill -KILL "$saver" 2>/dev/null
  exec 3>&- 4<&- 2>/dev/null
  xvfb_stop
  rm -rf "$tmp"
}
trap cleanup EXIT
export LSAN_OPTIONS="suppressions=$here/../xvfb/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW
# The settings of a fresh user, kept apart from the real ones.
export XDG_CONFIG_HOME=$tmp/config

fail() { echo "FAIL: $*"; [ -f "$tmp/saver.log" ] && sed 's/^/  saver: /' "$tmp/saver.log" | tail -5; exit 1; }
# The host window: a helper answering one line per command on fd 4, reading them from fd 3.
open_host() {
  mkfifo "$tmp/in" "$tmp/out" 2>/dev/null
  "$tmp/xwin" "$@" <"$tmp/in" >"$tmp/out" &
  host_pid=$!
  exec 3>"$tmp/in" 4<"$tmp/out"
  read -r host_id <&4
  [ -n "$host_id" ] || fail "no host window"
}
ask() { echo "$*" >&3; read -r answer <&4; echo "$answer"; }
close_host() {
  echo quit >&3
  exec 3>&- 4<&-
  wait "$host_pid" 2>/dev/null
  rm -f "$tmp/in" "$tmp/out"
}
# Until the host shows more than $2 colours (default 20: something drawn), polled for at most
# 60 s (a sanitizer build on a loaded machine may take that long to start).
wait_drawn() {
  local want=${2:-20} end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    [ "$(ask colours)" -gt "$want" ] 2>/dev/null && return 0
    alive "$saver" || fail "$1 ended by itself"
    sleep 0.2
  done
  fail "$1 drew nothing in 60 s ($(ask colours) colours, not more than $want)"
}

# 1. -window-id: draws, ignores input, follows a resize, ends on SIGTERM with 0.
open_host 640 480
"$bin" -window-id "$host_id" >"$tmp/saver.log" 2>&1 &
saver=$!
wait_drawn "frostpane -window-id"
xdotool mousemove 100 100 key a key Escape mousemove 300 250 click 1
sleep 0.5
alive "$saver" || fail "input ended frostpane -window-id"
echo "ok: -window-id draws ($(ask colours) colours) and input does not end it"

# Resized to 1000 x 740, the scene (narrower than that) sits in the middle: the border colour
# frames it on both sides, and the frame is drawn out to the new edges.
ask resize 1000 740 >/dev/null
end=$(( $(date +%s) + 30 ))
while [ "$(date +%s)" -lt "$end" ]; do
  sleep 0.2
  left=$(ask pixel 2 370); right=$(ask pixel 997 370); corner=$(ask pixel 997 737); mid=$(ask colours)
  [ "$mid" -gt 20 ] && [ "$left" = "$right" ] && [ "$corner" = "$left" ] && break
done
[ "$left" = "$right" ] || fail "after the resize the sides differ ($left, $right): the scene was not re-placed"
[ "$corner" = "$left" ] || fail "after the resize the new bottom-right corner is not drawn"
[ "$mid" -gt 20 ] || fail "after the resize the scene is gone ($mid colours)"
alive "$saver" || fail "a resize ended frostpane"
echo "ok: the resized host shows the scene re-placed in its middle (border $left on all sides)"

start=$(date +%s%N)
kill -TERM "$saver"
wait_exit "$saver" 10; status=$?
took=$(( ($(date +%s%N) - start) / 1000000 ))
saver=""
[ $status -eq 0 ] || fail "SIGTERM: status $status, not 0 within $exit_time"
echo "ok: SIGTERM ends it in $took ms with status 0"
close_host

# 2. XSCREENSAVER_WINDOW with --root (as XScreenSaver 6 starts hacks) and SIGINT; then the host
#    destroys its window and the saver ends with 0.
open_host 500 400
XSCREENSAVER_WINDOW=$host_id "$bin" --root >"$tmp/saver.log" 2>&1 &
saver=$!
wait_drawn "XSCREENSAVER_WINDOW=$host_id frostpane --root"
echo "ok: XSCREENSAVER_WINDOW names the window to draw in"
ask destroy >/dev/null
wait_exit "$saver" 30; status=$?
saver=""
[ $status -eq 0 ] || fail "the host's window went: status $status, not 0 (255: still running)"
echo "ok: the host destroying its window ends it with status 0"
close_host

# 3. XSCREENSAVER_WINDOW alone, SIGINT.
open_host 400 300
XSCREENSAVER_WINDOW=$(printf '%d' "$host_id") "$bin" >"$tmp/saver.log" 2>&1 &
saver=$!
wait_drawn "XSCREENSAVER_WINDOW (decimal) frostpane"
kill -INT "$saver"
wait_exit "$saver" 10; status=$?
saver=""
[ $status -eq 0 ] || fail "SIGINT: status $status, not 0 within $exit_time"
echo "ok: XSCREENSAVER_WINDOW in decimal without options; SIGINT ends it with 0"
close_host

# 4. A small host window is a settings preview: the scene is placed on the preview's 640 x 480
#    screen, so the host shows its top-left part, and it keeps running.
open_host 200 150
"$bin" --window-id "$host_id" >"$tmp/saver.log" 2>&1 &
saver=$!
sleep 2
alive "$saver" || fail "the preview-sized host ended it"
kill -TERM "$saver"
wait_exit "$saver" 10; status=$?
saver=""
[ $status -eq 0 ] || fail "SIGTERM on the preview: status $status"
echo "ok: a 200 x 150 host runs as the preview and ends on SIGTERM"
close_host

# 4b. A host smaller than the scene (but 320 pixels or wider) shows the whole scene reduced: in
#     640 x 400 it is 2/3 of its size, 533 x 400 in the middle, the border colour beside it.
open_host 640 400
"$bin" --window-id "$host_id" >"$tmp/saver.log" 2>&1 &
saver=$!
extent=""
end=$(( $(date +%s) + 60 ))
while [ "$(date +%s)" -lt "$end" ]; do
  read -r left top right bottom <<<"$(ask extent)"
  # Past the splash (a card in the middle): the scene from top to bottom.
  [ "$top" -eq 0 ] && [ "$bottom" -eq 399 ] && break
  alive "$saver" || fail "the 640 x 400 host ended it"
  sleep 0.2
done
[ "$top" -eq 0 ] && [ "$bottom" -eq 399 ] || fail "in 640 x 400 the scene spans rows $top..$bottom, not all 400"
[ "$left" -ge 52 ] && [ "$left" -le 54 ] && [ "$right" -ge 586 ] && [ "$right" -le 588 ] ||
  fail "in 640 x 400 the scene spans columns $left..$right, not about 53..587 (the whole scene reduced)"
kill -TERM "$saver"; wait_exit "$saver" 10; status=$?; saver=""
[ $status -eq 0 ] || fail "SIGTERM on the reduced host: status $status"
echo "ok: a 640 x 400 host shows the whole scene reduced (columns $left..$right, every row)"
close_host

# 5. The options XScreenSaver's settings page passes (dist/frostpane.xml) work in a hack: all of
#    them at once are taken, and the true-saver pair does what it says (the star opening darkens
#    the window after its delay; off, the scene stays).
xml=$here/../../dist/frostpane.xml
# Every option, but of the enlargement's choices (one of which is passed) only the last.
xml_args=$(grep -oE 'arg(-set|-unset)?="[^"]*"' "$xml" | sed -E 's/^[^"]*"(.*)"$/\1/' | sed 's/%/5/g' |
           awk '/^--scale/ { scale = $0; next } { print } END { print scale }' | tr '\n' ' ')
[ -n "$xml_args" ] || fail "no options found in frostpane.xml"
open_host 1000 740
# shellcheck disable=SC2086
XSCREENSAVER_WINDOW=$host_id "$bin" $xml_args >"$tmp/saver.log" 2>&1 &
saver=$!
wait_drawn "frostpane $xml_args"
kill -TERM "$saver"; wait_exit "$saver" 10; status=$?; saver=""
[ $status -eq 0 ] || fail "frostpane $xml_args: status $status"
# On: once drawn, the window darkens (fewer than 60 colours) a second or so later; how long it
# took here (at least 4 s) is how long the scene must then stay whole with the opening off.
darkened_in=4
for enabled in 1 0; do
  XSCREENSAVER_WINDOW=$host_id "$bin" --root --set TrueSaverDelay=1 --set TrueSaverEnabled=$enabled >"$tmp/saver.log" 2>&1 &
  saver=$!
  if [ $enabled -eq 1 ]; then
    wait_drawn "frostpane --set TrueSaverEnabled=1"
    start=$(date +%s)
    colours=$(ask colours)
    while [ "$colours" -ge 60 ] 2>/dev/null && [ $(( $(date +%s) - start )) -lt 60 ]; do
      alive "$saver" || fail "frostpane --set TrueSaverEnabled=1 ended by itself"
      sleep 0.2
      colours=$(ask colours)
    done
    [ "$colours" -lt 60 ] || fail "TrueSaverDelay=1: $colours colours 60 s after the scene showed, the star opening did not darken the window"
    took=$(( $(date +%s) - start + 1 ))
    [ $took -gt $darkened_in ] && darkened_in=$took
  else
    # The whole scene first (past the splash, however slowly this machine gets there), then it
    # must still be whole when the opening, were it on, would long have darkened it.
    wait_drawn "frostpane --set TrueSaverEnabled=0" 100
    sleep "$darkened_in"
    colours=$(ask colours)
    [ "$colours" -gt 100 ] || fail "TrueSaverEnabled=0: only $colours colours ${darkened_in} s after the scene showed"
  fi
  kill -TERM "$saver"; wait_exit "$saver" 10; status=$?; saver=""
  [ $status -eq 0 ] || fail "--set TrueSaverEnabled=$enabled: status $status"
done
close_host
echo "ok: the settings page's options ($xml_args) are taken; --set TrueSaverEnabled and TrueSaverDelay work"

# 6. A window that does not exist: a clear message, status 1, no hang.
"$bin" --window-id 0x3fffff1 >"$tmp/saver.log" 2>&1 &
saver=$!
wait_exit "$saver" 300; status=$?
saver=""
[ $status -eq 1 ] || fail "--window-id of no window: status $status, not 1"
grep -q "no window" "$tmp/saver.log" || fail "--window-id of no window: no message"
echo "ok: a window id of no window is refused"
echo "PASS"
