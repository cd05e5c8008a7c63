#!/usr/bin/env bash
# The saver in a real X window: `frostpane /s` covers the screen, draws, and ends on a key and on
# a mouse movement of 4 pixels but not of 3; `frostpane /p <id>` draws inside a host window.
# SIGTERM, SIGINT and SIGHUP end /s cleanly. Runs on a private Xvfb display; skipped when Xvfb or
# xdotool is missing.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xvfb.sh"
require_programs Xvfb xdotool xdpyinfo python3

saver=""
log=$(mktemp)
cleanup() {
  [ -n "$saver" ] && kill "$saver" 2>/dev/null
  xvfb_stop
  rm -f "$log"
}
trap cleanup EXIT
xvfb_start
# Under the sanitizers: what the desktop libraries behind SDL keep is not the saver's leak.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

start_saver() {
  xdotool mousemove 400 300
  "$bin" /s >"$log" 2>&1 &
  saver=$!
  # Until its window is up and the first frames have been drawn (generous: the sanitizer
  # builds start slowly on a loaded machine).
  wait_for 60 window_or_end
  alive "$saver" || fail "frostpane /s ended by itself: $(tail -3 "$log")"
  xdotool search --name Frostpane >/dev/null 2>&1 || fail "frostpane /s showed no window in 60 s"
  wait_for 60 drawn || fail "frostpane /s drew nothing in 60 s"
  sleep 0.5
  alive "$saver" || fail "frostpane /s ended by itself"
}
window_or_end() { xdotool search --name Frostpane >/dev/null 2>&1 || ! alive "$saver"; }
# More than 20 colours in window $1 (default: the whole screen).
drawn() { [ "$(python3 "$here/xprobe.py" colours ${1:+"$1"})" -gt 20 ] 2>/dev/null; }

# 1. Covers the screen, draws, and ends on a key.
start_saver
wid=$(xdotool search --name Frostpane | head -1)
geometry=$(xdotool getwindowgeometry "$wid" | grep Geometry | awk '{print $2}')
[ "$geometry" = "800x600" ] || fail "the saver window is $geometry, not 800x600"
colours=$(python3 "$here/xprobe.py" colours)
[ "${colours:-0}" -gt 20 ] || fail "the screen shows $colours colours: nothing drawn"
xdotool key a
wait_exit "$saver" 100; status=$?
[ $status -eq 0 ] || fail "a key press did not end the saver (status $status)"
saver=""
echo "ok: /s covers the screen, draws ($colours colours) and ends on a key"

# 2. A movement of 3 pixels keeps it, 4 ends it.
start_saver
xdotool mousemove 402 301
sleep 0.8
alive "$saver" || fail "a movement of 3 pixels ended the saver"
xdotool mousemove 403 301
wait_exit "$saver" 100; status=$?
[ $status -eq 0 ] || fail "a movement of 4 pixels did not end the saver (status $status)"
saver=""
echo "ok: 3 pixels keep the saver, 4 end it"

# 3. The preview draws into a host window and ends with it.
coproc HOST { python3 "$here/xprobe.py" host 320 240; }
read -r host_id <&"${HOST[0]}"
[ -n "$host_id" ] || fail "no host window"
"$bin" /p "$host_id" >/dev/null 2>&1 &
saver=$!
wait_for 60 drawn "$host_id" || fail "frostpane /p $host_id drew nothing in 60 s"
alive "$saver" || fail "frostpane /p $host_id ended by itself"
# Closing the helper's input makes it sample its window, then destroy it.
eval "exec ${HOST[1]}>&-"
read -r host_colours <&"${HOST[0]}"
wait "$HOST_PID" 2>/dev/null
[ "${host_colours:-0}" -gt 20 ] || fail "the host window shows $host_colours colours: the preview drew nothing"
wait_exit "$saver" 100; status=$?
[ $status -ne 255 ] || fail "the preview kept running after its host window was destroyed"
saver=""
echo "ok: /p draws inside the host window ($host_colours colours) and ends with it"

# 4. As a desktop hack in a given window: input does not end it, a signal does.
coproc HOST2 { python3 "$here/xprobe.py" host 400 300; }
read -r host_id <&"${HOST2[0]}"
"$bin" --window-id "$host_id" --set TrueSaverEnabled=0 >/dev/null 2>&1 &
saver=$!
wait_for 60 drawn "$host_id" || fail "frostpane --window-id $host_id drew nothing in 60 s"
xdotool mousemove 100 100 key a mousemove 300 250
sleep 0.5
alive "$saver" || fail "frostpane --window-id ended on input"
kill -TERM "$saver"
wait_exit "$saver" 100; status=$?
[ $status -eq 0 ] || fail "frostpane --window-id did not end cleanly on SIGTERM (status $status)"
saver=""
eval "exec ${HOST2[1]}>&-"
read -r host_colours <&"${HOST2[0]}"
wait "$HOST2_PID" 2>/dev/null
[ "${host_colours:-0}" -gt 20 ] || fail "--window-id drew nothing ($host_colours colours)"
echo "ok: --window-id draws ($host_colours colours), ignores input, ends on SIGTERM"

# 5. /s ends cleanly on SIGTERM, SIGINT and SIGHUP: status 0 within a few seconds, its window
# gone from the display. (The pointer rests first: the last case moved it.)
xdotool mousemove 400 300
sleep 1
for sig in TERM INT HUP; do
  start_saver
  kill -"$sig" "$saver"
  wait_exit "$saver" 100; status=$?
  [ $status -ne 255 ] || fail "/s still running 10 s after SIG$sig"
  [ $status -eq 0 ] || fail "/s ended with status $status on SIG$sig"
  saver=""
  xdotool search --name Frostpane >/dev/null 2>&1 && fail "/s left its window on the display after SIG$sig"
done
echo "ok: /s ends with 0 on SIGTERM, SIGINT and SIGHUP, its window gone"
echo "PASS"
