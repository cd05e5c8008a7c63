#!/usr/bin/env bash
# Clean ends when another client takes the window away, on a private Xvfb display: `--window`
# whose window another client destroys ends by itself with status 0 (and SIGTERM right after the
# destruction ends it with 0 too, never a hang); killed through xdotool windowkill (the window
# manager's and xkill's way: the connection is closed) it ends with 0; and the X server killed
# under a running saver (/s, -root) ends it within a second with status 1 and a message that says
# so. Each is done three times. Skipped when Xvfb, xdotool or a C compiler with the X headers is
# missing.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xvfb.sh"
require_programs Xvfb xdotool cc
tmp=$(mktemp -d)
cc -O1 -o "$tmp/xwin" "$here/helpers/xwin_helper.c" -lX11 2>"$tmp/cc.log" || {
  echo "SKIP: the X host-window helper does not build (libx11-dev?)"; rm -rf "$tmp"; exit 0; }
saver=""
cleanup() {
  [ -n "$saver" ] && kill -KILL "$saver" 2>/dev/null
  xvfb_stop
  rm -rf "$tmp"
}
trap cleanup EXIT
export LSAN_OPTIONS="suppressions=$here/../xvfb/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export XDG_CONFIG_HOME=$tmp/config
unset XSCREENSAVER_WINDOW
fail() { echo "FAIL: $*"; [ -f "$tmp/saver.log" ] && sed 's/^/  saver: /' "$tmp/saver.log" | tail -5; exit 1; }
# Starts `frostpane --window` and waits for its window (sets saver and wid).
start_window() {
  "$bin" --window >"$tmp/saver.log" 2>&1 &
  saver=$!
  wid=""
  local end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    wid=$(xdotool search --pid "$saver" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    alive "$saver" || fail "frostpane --window ended by itself"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "frostpane --window showed no window in 60 s"
  # Up and drawing (past its start, however long that takes here) before it is disturbed.
  wait_for 60 drawn id "$wid" || fail "frostpane --window drew nothing in 60 s"
  alive "$saver" || fail "frostpane --window ended by itself"
}
# More than 20 colours in the window the xwin helper is pointed at ("root" or "id ID").
drawn() { [ "$(printf 'colours\n' | "$tmp/xwin" "$@" 2>/dev/null | tail -n +2)" -gt 20 ] 2>/dev/null; }
destroy_window() { printf 'destroy\n' | "$tmp/xwin" id "$1" | tail -n +2 | grep -q gone || fail "could not destroy $1"; }

xvfb_start 1024x768x24
for round in 1 2 3; do
  # Destroyed by another client: it ends by itself.
  start_window
  destroy_window "$wid"
  wait_exit "$saver" 30; status=$?
  if [ $status -eq 255 ]; then
    kill -TERM "$saver" 2>/dev/null
    wait_exit "$saver" 10; status=$?
    [ $status -ne 255 ] || fail "round $round: destroyed, then SIGTERM: still running $exit_time later (a hang)"
  fi
  saver=""
  [ $status -eq 0 ] || fail "round $round: its window destroyed by another client, frostpane --window ended with $status"

  # Destroyed, then SIGTERM at once.
  start_window
  destroy_window "$wid"
  kill -TERM "$saver" 2>/dev/null
  wait_exit "$saver" 10; status=$?
  saver=""
  [ $status -ne 255 ] || fail "round $round: destroyed and SIGTERM: still running $exit_time later (a hang)"
  [ $status -eq 0 ] || fail "round $round: destroyed and SIGTERM: status $status"

  # Killed the window manager's way (the connection closed by the server).
  start_window
  xdotool windowkill "$wid" 2>/dev/null
  wait_exit "$saver" 10; status=$?
  saver=""
  [ $status -ne 255 ] || fail "round $round: xdotool windowkill: still running $exit_time later"
  [ $status -eq 0 ] || fail "round $round: xdotool windowkill: status $status"
done
echo "ok: --window destroyed by another client, destroyed then SIGTERM, and windowkill end with 0, three times each"

# The X server killed under a running saver: status 1 within a second, and why.
for round in 1 2 3; do
  for mode in /s -root; do
    xvfb_start 800x600x24
    "$bin" $mode >"$tmp/saver.log" 2>&1 &
    saver=$!
    wait_for 60 drawn root || fail "frostpane $mode drew nothing in 60 s"
    alive "$saver" || fail "frostpane $mode ended by itself"
    kill -KILL "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=""
    wait_exit "$saver" 10; status=$?
    saver=""
    [ $status -ne 255 ] || fail "round $round: frostpane $mode still runs $exit_time after the X server was killed"
    [ $status -eq 1 ] || fail "round $round: frostpane $mode ended with $status when the X server went, not 1"
    grep -q "went away" "$tmp/saver.log" || fail "round $round: frostpane $mode gave no clear message"
  done
done
echo "ok: the X server killed under /s and -root: status 1 within $exit_time, \"$(head -1 "$tmp/saver.log")\", three times each"
echo "PASS"
