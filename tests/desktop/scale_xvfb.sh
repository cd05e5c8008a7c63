#!/usr/bin/env bash
# Big screens on private Xvfb displays, drawn into the root window as a hack. By default the
# scene fills the screen's height: at 1920 x 1080 the 800 x 600 scene shows 1440 x 1080 in the
# middle (1.8 times), at 3840 x 2160 2880 x 2160 (3.6 times), the border colour beside it; with
# --scale 2 every pixel of the picture is a 2 x 2 block; --scale 0 at 3840 x 2160 picks the
# largest whole factor that keeps the saver's screen at least 800 x 600 (3 x 3 blocks, not 6 x 6).
# With FP_CAPTURE_DIR set, the filled screens are saved there as PNG. Skipped when Xvfb,
# xwininfo or a C compiler with the X headers is missing.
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
  local end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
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

# The filled screens: the scene's box (all that is not the border colour of the corner) spans the
# screen's height and 800 x the factor in the middle; its edges fall where the factor puts them,
# give or take the one blended column.
for screen in 1920x1080 3840x2160; do
  w=${screen%x*}; h=${screen#*x}
  run_scaled ${screen}x24
  # Past the splash (a card in the middle) to the scene.
  kill -CONT "$saver"
  end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    read -r left top right bottom <<<"$(probe extent)"
    [ "$top" -eq 0 ] && break
    sleep 0.2
  done
  sleep 0.3
  kill -STOP "$saver"
  read -r left top right bottom <<<"$(probe extent)"
  # The picture is ceil(w / f) wide, the scene 800 of it in the middle.
  factor_num=$h; factor_den=600
  picture_w=$(( (w * factor_den + factor_num - 1) / factor_num ))
  offset=$(( (picture_w - 800) / 2 ))
  want_left=$(( offset * factor_num / factor_den ))                    # floor(offset x f)
  want_right=$(( (offset + 800) * factor_num / factor_den ))           # the column of the right edge
  [ "$top" -eq 0 ] && [ "$bottom" -eq $(( h - 1 )) ] || fail "$screen: the scene spans rows $top..$bottom, not the screen's height"
  [ $(( left - want_left )) -ge -1 ] && [ $(( left - want_left )) -le 1 ] ||
    fail "$screen: the scene starts at column $left, not about $want_left"
  [ $(( right - want_right )) -ge -1 ] && [ $(( right - want_right )) -le 1 ] ||
    fail "$screen: the scene ends at column $right, not about $want_right"
  colours=$(probe colours)
  [ "$colours" -gt 40 ] || fail "$screen: only $colours colours"
  if [ -n "${FP_CAPTURE_DIR:-}" ]; then
    probe "ppm $tmp/capture.ppm" >/dev/null
    python3 - "$tmp/capture.ppm" "$FP_CAPTURE_DIR/saver-$screen.png" <<'PY'
import sys, zlib, struct
data = open(sys.argv[1], 'rb').read()
parts = data.split(b'\n', 3)
w, h = map(int, parts[1].split()); pixels = parts[3]
rows = b''.join(b'\0' + pixels[y * w * 3:(y + 1) * w * 3] for y in range(h))
def chunk(kind, body): return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(rows, 6)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
PY
    echo "captured $FP_CAPTURE_DIR/saver-$screen.png"
  fi
  end_scaled
  echo "ok: $screen filled: the scene spans columns $left..$right (about $want_left..$want_right) and every row, $colours colours"
done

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

run_scaled 3840x2160x24 --scale 0
read -r bad total <<<"$(blocks 3 3840 2160)"
[ "$bad" -eq 0 ] || fail "--scale 0 on 3840 x 2160: $bad of $total 3 x 3 blocks are not of one colour"
read -r bad6 total6 <<<"$(blocks 6 3840 2160)"
[ "$bad6" -gt 0 ] || fail "--scale 0 on 3840 x 2160: even the 6 x 6 blocks are of one colour"
read -r bad4 total4 <<<"$(blocks 4 3840 2160)"
[ "$bad4" -gt 0 ] || fail "--scale 0 on 3840 x 2160: the 4 x 4 blocks are of one colour"
end_scaled
echo "ok: 3840 x 2160 --scale 0: factor 3 ($total 3 x 3 blocks uniform; $bad4 4 x 4 and $bad6 6 x 6 are not)"
echo "PASS"
