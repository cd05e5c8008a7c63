# Helpers for the shell tests that run frostpane on a private Xvfb display; sourced, not run.
# The caller's cleanup calls xvfb_stop.

fail() { echo "FAIL: $*"; exit 1; }
alive() { kill -0 "$1" 2>/dev/null; }

# Ends the test as skipped unless every named program is installed.
require_programs() {
  local p
  for p in "$@"; do
    command -v "$p" >/dev/null || { echo "SKIP: $p is not installed (needs: $*)"; exit 0; }
  done
}

# Starts an 800x600 Xvfb on the first free display number in $1..$2 (each test has a range of its
# own, so the tests can run at the same time), exports DISPLAY and waits until the server answers.
# Sets xvfb to its process id.
xvfb_start() {
  local display="" n
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || fail "no free display number"
  Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  unset WAYLAND_DISPLAY
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $display"
}

xvfb_stop() {
  [ -n "${xvfb:-}" ] || return 0
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
}
