# Helpers for the idle launcher's shell tests and bench/idle-wait; sourced after tests/lib/xvfb.sh,
# with tmp (a private folder) and here_idle (tests/idle) set. The caller's cleanup calls
# idle_session_stop.

# A fresh user's settings and runtime folder, kept apart from the real ones.
idle_private_user() {
  export XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# A private session bus (dbus-daemon --session); logind's stand-in lives on it too, as the
# system bus. Sets bus to the daemon's process id.
idle_private_bus() {
  dbus-daemon --session --nofork --print-address=3 3>"$tmp/address" >/dev/null 2>&1 &
  bus=$!
  wait_for 30 test -s "$tmp/address"
  [ -s "$tmp/address" ] || fail "dbus-daemon gave no address"
  export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$tmp/address")
  export DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS
}

# No session bus, and not the machine's system bus either.
idle_no_bus() {
  unset DBUS_SESSION_BUS_ADDRESS
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$tmp/no-bus
}

# (Re)starts the stand-in services $1 (helpers/session_standin.py) driven by the files in $state.
# Sets standin to its process id.
idle_start_standin() {
  idle_stop_standin
  state=$tmp/state
  rm -rf "$state"; mkdir -p "$state"; touch "$state/activity"
  /usr/bin/python3 "$here_idle/helpers/session_standin.py" "$state" "$1" 2>"$tmp/standin.err" &
  standin=$!
  wait_for 30 test -e "$state/ready" && return 0
  cat "$tmp/standin.err"; fail "the stand-in services for $1 did not start"
}
idle_stop_standin() {
  [ -n "${standin:-}" ] && kill "$standin" 2>/dev/null && wait "$standin" 2>/dev/null
  standin=""
}

# Waits until the launcher's log $tmp/log has $3 (default 1) lines matching $1: up to $2 tenths
# of a second of the wall clock, and never less than a minute (a loaded machine).
wait_log() {
  local want=${3:-1} n limit=$(( $2 / 10 ))
  [ "$limit" -ge 60 ] || limit=60
  local end=$(( $(date +%s) + limit ))
  while :; do
    n=$(grep -c -- "$1" "$tmp/log" 2>/dev/null)
    [ "${n:-0}" -ge "$want" ] && return 0
    [ "$(date +%s)" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Ends the launcher (hard: a test that failed), the stand-ins, the bus and Xvfb.
idle_session_stop() {
  [ -n "${launcher:-}" ] && kill -KILL "$launcher" 2>/dev/null
  idle_stop_standin
  [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null
  xvfb_stop
}
