#!/usr/bin/env bash
# The shell tests never pick X display numbers themselves: every Xvfb is started by xvfb_start
# (tests/lib/xvfb.sh), which lets the server choose a free display (-displayfd). Two servers
# running side by side get different displays and each answers as itself, and a server keeps
# its state when its last client leaves. Skipped when Xvfb or xdpyinfo is missing (the first
# check runs always).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xvfb.sh"

# Every line of a shell test that runs Xvfb itself, outside the helper.
own=$(grep -nE '(^|[;&|(]|then|do)[[:space:]]*(exec[[:space:]]+)?Xvfb[[:space:]]' "$here"/../*/*.sh |
      grep -v "^$here/../lib/" | grep -v '^[^:]*:[0-9]*:[[:space:]]*#')
[ -z "$own" ] || fail "these tests start Xvfb themselves; use xvfb_start from tests/lib/xvfb.sh:
$own"
echo "ok: no shell test starts Xvfb on a display of its own choosing"

require_programs Xvfb xdpyinfo
first="" second=""
cleanup() {
  xvfb=$first; xvfb_stop
  xvfb=$second; xvfb_stop
}
trap cleanup EXIT
xvfb_start 320x240x24
first=$xvfb; d1=$xvfb_display
xvfb_start 640x480x24
second=$xvfb; d2=$xvfb_display
[ "$d1" != "$d2" ] || fail "two servers on one display $d1"
DISPLAY=$d1 xdpyinfo | grep -q 'dimensions: *320x240' || fail "$d1 does not answer as the 320x240 server"
DISPLAY=$d2 xdpyinfo | grep -q 'dimensions: *640x480' || fail "$d2 does not answer as the 640x480 server"
echo "ok: two servers at once on $d1 and $d2, each answering with its own screen"

# A server does not start over when its last client leaves (a desktop never does; the tests'
# short-lived clients would race with the restart and find the idle time reset): what one client
# leaves on the root window is still there for the next.
if command -v xdotool >/dev/null; then
  root=$(DISPLAY=$d1 xdpyinfo | sed -n 's/.*root window id: *\(0x[0-9a-f]*\).*/\1/p' | head -n 1)
  DISPLAY=$d1 xdotool set_window --name kept-across-clients "$root"
  sleep 0.3
  name=$(DISPLAY=$d1 xdotool getwindowname "$root")
  [ "$name" = kept-across-clients ] || fail "$d1 started over when its last client left (root name '$name')"
  echo "ok: the server keeps its state between clients"
else
  echo "skip: xdotool is missing, the server's state between clients is not checked"
fi
echo "PASS"
