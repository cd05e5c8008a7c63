#!/usr/bin/env bash
# Big screens on private Xvfb displays, drawn into the root window as a hack: at 1920 x 1080 with
# --scale 2 every pixel of the picture is a 2 x 2 block; at 3840 x 2160 the automatic factor is 3,
# the largest that keeps the saver's screen at least 800 x 600 (3 x 3 blocks, not 6 x 6). Skipped
# when Xvfb, xwininfo or a C compiler with the X headers is missing.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xwininfo cc; do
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
unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW
fail() { echo "FAIL: $*"; [ -f "$tmp/saver.log" ] && sed 's/^/  saver: /' "$tmp/saver.log" | tail -5; exit 1; }

start_display() { xvfb_start "$1"; }
stop_display() { xvfb_stop; }
probe() { printf '%s\n' "$@" | "$tmp/xwin" root | tail -n +2; }

# Runs the hack on the root window until it has drawn; $1: screen, then the options.
run_scaled() {
  local screen=$1; shift
  start_display "$screen"
  if [ "${1:-}" = "/s" ]; then "$bin" "$@" >"$tmp/saver.log" 2>&1 & else "$bin" -root "$@" >"$tmp/saver.log" 2>&1 & fi
  saver=$!
  for _ in $(seq 40); do
    [ "$(probe colours)" -gt 20 ] 2>/dev/null && break
    kill -0 "$saver" 2>/dev/null || fail "frostpane -root $* ended by itself"
    sleep 0.2
  done
  [ "$(probe colours)" -gt 20 ] || fail "frostpane -root $* drew nothing"
  # A frame or two more, so that the blocks below are of one frame.
  sleep 0.5
  kill -STOP "$saver"
}
end_scaled() {
  kill -CONT "$saver"; kill -TERM "$saver"
  wait "$saver"; local status=$?
  saver=""
  [ $status -eq 0 ] || fail "SIGTERM: status $status"
  stop_display
}
# "bad total" of S x S blocks over the middle of the screen ($2 $3: its size).
blocks() { probe "blocks $1 $(( $2 / 4 )) $(( $3 / 4 )) $(( $2 / 2 )) $(( $3 / 2 ))"; }

# The control: unenlarged, the picture's own pixels do not come in 2 x 2 blocks.
run_scaled 1024x768x24 --scale 1
read -r bad1 total1 <<<"$(blocks 2 1024 768)"
[ "$bad1" -gt 0 ] || fail "--scale 1: the picture itself is made of 2 x 2 blocks; the test below would prove nothing"
end_scaled

run_scaled 1920x1080x24 --scale 2
read -r bad total <<<"$(blocks 2 1920 1080)"
[ "$total" -gt 100000 ] || fail "only $total blocks sampled"
[ "$bad" -eq 0 ] || fail "--scale 2: $bad of $total 2 x 2 blocks are not of one colour"
read -r bad4 total4 <<<"$(blocks 4 1920 1080)"
[ "$bad4" -gt 0 ] || fail "--scale 2: even the 4 x 4 blocks are all of one colour (enlarged more than twice?)"
end_scaled
echo "ok: 1920 x 1080 --scale 2: all $total 2 x 2 blocks are single pixels of the picture ($bad4 of the 4 x 4 are not)"

# The full-screen saver with the option before its switch: the same blocks over the whole screen.
run_scaled 1920x1080x24 /s --scale 2
read -r bad total <<<"$(probe "blocks 2 0 0 1920 1080")"
[ "$total" -eq 518400 ] && [ "$bad" -eq 0 ] || fail "/s --scale 2: $bad of $total 2 x 2 blocks are not of one colour"
end_scaled
echo "ok: /s --scale 2 covers 1920 x 1080 with 2 x 2 blocks"

run_scaled 3840x2160x24
read -r bad total <<<"$(blocks 3 3840 2160)"
[ "$bad" -eq 0 ] || fail "automatic on 3840 x 2160: $bad of $total 3 x 3 blocks are not of one colour"
read -r bad6 total6 <<<"$(blocks 6 3840 2160)"
[ "$bad6" -gt 0 ] || fail "automatic on 3840 x 2160: even the 6 x 6 blocks are of one colour"
read -r bad4 total4 <<<"$(blocks 4 3840 2160)"
[ "$bad4" -gt 0 ] || fail "automatic on 3840 x 2160: the 4 x 4 blocks are of one colour"
end_scaled
echo "ok: 3840 x 2160 automatic: factor 3 ($total 3 x 3 blocks uniform; $bad4 4 x 4 and $bad6 6 x 6 are not)"
echo "PASS"
