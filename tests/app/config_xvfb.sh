#!/usr/bin/env bash
# The configuration dialog as a real X window: `frostpane /c` opens it; typing a new delay after
# Alt+D and pressing Enter writes it to the settings file and ends the process. Runs on a private
# Xvfb display with a private configuration folder; skipped when Xvfb or xdotool is missing.
set -u
bin=$(realpath "${1:?frostpane}")
source "$(cd "$(dirname "$0")" && pwd)/../lib/xvfb.sh"
require_programs Xvfb xdotool xdpyinfo

config=$(mktemp -d)
dialog=""
cleanup() {
  [ -n "$dialog" ] && kill "$dialog" 2>/dev/null
  xvfb_stop
  rm -rf "$config"
}
trap cleanup EXIT
xvfb_start
export XDG_CONFIG_HOME=$config
# The desktop bus library that SDL loads leaks on its own at exit; the sanitizer build ignores it.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/../xvfb/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

"$bin" /c >"$config/out.txt" 2>&1 &
dialog=$!
wid=""
end=$(( $(date +%s) + 60 ))
while [ "$(date +%s)" -lt "$end" ]; do
  wid=$(xdotool search --onlyvisible --name Frostpane 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  alive "$dialog" || break
  sleep 0.1
done
if [ -z "$wid" ]; then
  if ! alive "$dialog" && grep -q "needs a desktop" "$config/out.txt"; then
    echo "SKIP: this build runs the configuration dialog without a window ($(head -1 "$config/out.txt"))"
    exit 0
  fi
  fail "no dialog window appeared: $(cat "$config/out.txt")"
fi
geometry=$(xdotool getwindowgeometry "$wid" | grep Geometry | awk '{print $2}')
width=${geometry%x*}
[ "${width:-0}" -gt 300 ] || fail "the dialog window is $geometry"

xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.3
xdotool key --clearmodifiers alt+d
sleep 0.2
xdotool type --delay 50 45
sleep 0.2
xdotool key Return
wait_for 30 eval '! alive "$dialog"' || fail "the dialog is still open 30 s after Enter"
wait "$dialog"
status=$?
dialog=""
[ "$status" -eq 0 ] || fail "frostpane /c ended with $status"
ini="$config/Morvane/frostpane.ini"
[ -f "$ini" ] || fail "no settings file $ini"
grep -q '^TrueSaverDelay=45$' "$ini" || fail "the delay was not stored: $(cat "$ini")"
grep -q '^TrueSaverEnabled=1$' "$ini" || fail "the Enable setting was not stored: $(cat "$ini")"
perms=$(stat -c %a "$ini")
[ "$perms" = "600" ] || fail "the settings file is readable by others ($perms)"
echo "PASS: the configuration dialog stored the delay typed in its window"
