# Helpers for the shell tests that run frostpane on a private Xvfb display; sourced, not run.
# The caller's cleanup calls xvfb_stop.

fail() { echo "FAIL: $*"; exit 1; }
alive() { kill -0 "$1" 2>/dev/null; }

# Runs the command every 0.1 s until it succeeds or $1 seconds of the wall clock have passed
# (status 1 then). A deadline rather than a count of tries: on a loaded machine each try takes
# its own time, and what a test waits for (Xvfb, a window, the first frames of a sanitizer
# build) may come many seconds later than on an idle one.
wait_for() {
  local end=$(( $(date +%s%N) + $1 * 1000000000 )); shift
  until "$@"; do
    [ "$(date +%s%N)" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# How much longer the frontend of this build may take to end than the plain optimised one: the
# sanitizer and debug builds end through the leak check (a scan of the whole heap at exit, which
# takes seconds on a loaded machine), so the deadlines of "ends within a second" are ten times
# theirs; the plain build keeps them. The shell tests run as `bash TEST.sh FRONTEND BUILDDIR`.
exit_factor=1
if grep -qE '^(FP_SANITIZE:BOOL=ON|CMAKE_BUILD_TYPE:STRING=Debug)$' "${2:-/nonexistent}/CMakeCache.txt" 2>/dev/null; then
  exit_factor=10
fi
if [ $exit_factor -eq 1 ]; then exit_time="a second"; else exit_time="$exit_factor s"; fi

# Waits up to $2 tenths of a second (times exit_factor) for process $1 to end; answers its status
# (255: still running).
wait_exit() {
  local _
  for _ in $(seq $(( $2 * exit_factor ))); do
    if ! alive "$1"; then wait "$1"; return $?; fi
    sleep 0.1
  done
  return 255
}

# Ends the test as skipped unless every named program is installed.
require_programs() {
  local p
  for p in "$@"; do
    command -v "$p" >/dev/null || { echo "SKIP: $p is not installed (needs: $*)"; exit 0; }
  done
}

# Starts an Xvfb of screen $1 (default 800x600x24) on a display number the server picks itself
# (-displayfd: it takes a free one and writes it once it accepts connections, so tests running
# at the same time, and a user's own X servers, never collide), exports DISPLAY and unsets
# WAYLAND_DISPLAY. Sets xvfb to its process id and xvfb_display to ":N". A second call starts a
# second server; the first is left to the caller (xvfb_stop ends the one in $xvfb).
# (Two leading numbers, the display range callers once passed, are ignored.)
# Further arguments go to Xvfb (-extension MIT-SHM: a server without shared memory).
xvfb_start() {
  if [[ ${1:-} =~ ^[0-9]+$ ]]; then shift 2; fi
  local screen=${1:-800x600x24} ready n=""
  shift || true
  ready=$(mktemp "${TMPDIR:-/tmp}/xvfb-displayfd.XXXXXX")
  # -noreset: a server whose last client leaves starts over (the idle time restarts, and a
  # client connecting meanwhile is refused), which a desktop session, always holding a client,
  # never does; the tests' short-lived clients (xdotool, probes) would otherwise race with it.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" 3>"$ready" >/dev/null 2>&1 &
  xvfb=$!
  # Generous: a loaded machine with many servers starting at once.
  local end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    n=$(head -n 1 "$ready" 2>/dev/null)
    [ -n "$n" ] && [ "$(wc -l <"$ready")" -ge 1 ] && break
    n=""
    alive "$xvfb" || break
    sleep 0.05
  done
  rm -f "$ready"
  [ -n "$n" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; xvfb=""; fail "Xvfb did not start (screen $screen)"; }
  xvfb_display=":$n"
  export DISPLAY=$xvfb_display
  unset WAYLAND_DISPLAY
}

# Ends the server in $xvfb (if any) and waits for it.
xvfb_stop() {
  [ -n "${xvfb:-}" ] || return 0
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=""
}
