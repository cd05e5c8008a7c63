#!/usr/bin/env bash
# The Debian package: cpack packs the built tree (nothing is built again), and the package's
# files, unpacked into a temporary root, are the program, the XScreenSaver hack beside the other
# hacks, its configuration file, the desktop entries, the idle launcher's systemd user unit and the
# man page.
set -u
bin=$(realpath "${1:?frostpane}")
build=$(realpath "${2:?build dir}")
if ! command -v cpack >/dev/null || ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: cpack or dpkg-deb is not installed"
  exit 0
fi
[ -f "$build/CPackConfig.cmake" ] || { echo "SKIP: $build has no packaging configuration"; exit 0; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/out/frostpane_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no frostpane_*.deb"
dpkg-deb -x "$deb" "$tmp/root" || fail "dpkg-deb -x failed"
root=$tmp/root

[ -x "$root/usr/bin/frostpane" ] || fail "no usr/bin/frostpane"
hack=$root/usr/libexec/xscreensaver/frostpane
[ -e "$hack" ] || fail "no hack in usr/libexec/xscreensaver (where Debian's XScreenSaver looks)"
[ "$(realpath "$hack")" = "$(realpath "$root/usr/bin/frostpane")" ] || fail "the hack is not the program"
xml=$root/usr/share/xscreensaver/config/frostpane.xml
[ -f "$xml" ] || fail "no usr/share/xscreensaver/config/frostpane.xml"
grep -q '<screensaver name="frostpane"' "$xml" || fail "the config file does not name the hack frostpane"
[ -f "$root/usr/share/applications/frostpane.desktop" ] || fail "no desktop entry"
[ -f "$root/usr/share/applications/screensavers/frostpane.desktop" ] || fail "no entry for MATE's screen-saver list"
unit=$root/usr/lib/systemd/user/frostpane-idle.service
[ -f "$unit" ] || fail "no systemd user unit usr/lib/systemd/user/frostpane-idle.service"
grep -qx 'ExecStart=frostpane idle' "$unit" || fail "the user unit does not start frostpane idle"
man=$(ls "$root"/usr/share/man/man1/frostpane.1* 2>/dev/null | head -1)
[ -n "$man" ] || fail "no man page"
# Nothing beyond those, and no build-tree paths leaking in.
extra=$(cd "$root" && find . -type f -o -type l | sort | grep -v -e '^./usr/bin/frostpane$' \
  -e '^./usr/libexec/xscreensaver/frostpane$' -e '^./usr/share/xscreensaver/config/frostpane.xml$' \
  -e '^./usr/share/applications/frostpane.desktop$' -e '^./usr/share/applications/screensavers/frostpane.desktop$' \
  -e '^./usr/lib/systemd/user/frostpane-idle.service$' -e '^./usr/share/man/man1/frostpane.1')
[ -z "$extra" ] || fail "unexpected files in the package: $extra"
# The packed program is the one built here.
"$root/usr/bin/frostpane" --version | grep -q "^frostpane " || fail "the packed program does not run"
info=$(dpkg-deb -I "$deb")
echo "$info" | grep -q "Package: frostpane" || fail "control: no package name"
echo "$info" | grep -q "Depends:.*libsdl2" || fail "control: the SDL library is not a dependency"
echo "ok: $(basename "$deb") holds the program, the hack, the config file, two desktop entries, the idle launcher's user unit and the man page"
echo "PASS"
