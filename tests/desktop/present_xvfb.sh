#!/usr/bin/env bash
# What reaches the X server does not depend on the way it goes there: the hack's first screen
# (the splash card over the scene, which stays for seconds) at --scale 1, at --scale 2 and
# filling the screen's height, on two screen sizes, is the same, pixel for pixel, on a server
# with shared memory (the rectangles pass through a shared segment, enlarged ones scaled
# straight into it) and on one without (sent in the requests themselves, or through SDL's
# window surface); the two runs, seconds apart, show the same card. Skipped when Xvfb or a C
# compiler with the X headers is missing.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb cc; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
tmp=$(mktemp -d)
cc -O2 -o "$tmp/xwin" "$here/helpers/xwin_helper.c" -lX11 2>"$tmp/cc.log" || {
  echo "SKIP: the X host-window helper does not build (libx11-dev?)"; exit 0; }
source "$here/../lib/xvfb.sh"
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
probe() { printf '%s\n' "$@" | "$tmp/xwin" root | tail -n +2; }
drawn() { [ "$(probe colours)" -gt 20 ] 2>/dev/null; }

# Runs the hack on a root window of size $1 until it has drawn and writes the screen to $2;
# $3: the server's extra arguments, then the hack's options.
shot() {
  local size=$1 out=$2 server=$3; shift 3
  # shellcheck disable=SC2086
  xvfb_start "${size}x24" $server
  "$bin" -root "$@" >"$tmp/saver.log" 2>&1 &
  saver=$!
  wait_for 60 drawn || fail "frostpane -root $* ($server) drew nothing"
  sleep 0.3
  kill -STOP "$saver"
  probe "ppm $out" >/dev/null
  kill -CONT "$saver"; kill -TERM "$saver"
  wait "$saver"; local status=$?
  saver=""
  [ $status -eq 0 ] || fail "frostpane -root $* ($server): status $status after SIGTERM"
  xvfb_stop
}

# A 1920 x 1080 screen's first frame is more than the shared segment holds: it is sent in
# several passes, each waiting until the server has read the one before.
for run in "1280x720 1" "1280x720 2" "1280x720 fit" "1920x1080 1" "1920x1080 fit"; do
  read -r size scale <<<"$run"
  shot "$size" "$tmp/shared.ppm" "" --scale $scale
  shot "$size" "$tmp/plain.ppm" "-extension MIT-SHM" --scale $scale
  cmp -s "$tmp/shared.ppm" "$tmp/plain.ppm" ||
    fail "$size, --scale $scale: the screen differs with and without shared memory"
  echo "ok: $size, --scale $scale: the same screen with and without shared memory"
done
