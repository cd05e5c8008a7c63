#!/usr/bin/env bash
# The Debian package: cpack packs the built tree (nothing is built again), and the package's
# files, unpacked into a temporary root, are the program, the XScreenSaver hack beside the other
# hacks, its configuration file, the desktop entries, the idle launcher's systemd user unit, the
# man page and the documents Debian asks for (a machine-readable copyright file carrying the
# licence in LICENSE, the changelog of the version packed). lintian, when installed, finds no
# error and no warning.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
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
man=$root/usr/share/man/man1/frostpane.1.gz
[ -f "$man" ] || fail "no gzipped man page usr/share/man/man1/frostpane.1.gz"
cmp -s <(gzip -dc "$man") "$here/../../dist/frostpane.1" || fail "the packed man page is not dist/frostpane.1"
doc=$root/usr/share/doc/frostpane
copyright=$doc/copyright
[ -f "$copyright" ] || fail "no usr/share/doc/frostpane/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
# Paragraphs of fields; a Files paragraph for everything, naming its holder and licence; the
# licence's text (continuation lines start with a blank, " ." stands for an empty line) is the
# permission text of LICENSE word for word.
awk 'NF && !/^[ \t]/ && !/^[A-Za-z-]+:( |$)/ { bad = 1 } END { exit bad }' "$copyright" ||
  fail "the copyright file has lines that are neither fields nor continuations"
files=$(awk -v RS= '/(^|\n)Files: \*(\n|$)/' "$copyright")
grep -qx 'Copyright: 2026 The Frostpane developers' <<<"$files" || fail "copyright: Files: * names no holder"
grep -qx 'License: Expat' <<<"$files" || fail "copyright: Files: * is not under the Expat (MIT) licence"
licence=$(awk -v RS= '/^License: Expat\n/' "$copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//')
[ -n "$licence" ] || fail "copyright: no stand-alone License: Expat paragraph with the text"
repo_licence=$(sed -n '/^Permission is hereby granted/,/^SOFTWARE\.$/p' "$here/../../LICENSE")
[ -n "$repo_licence" ] || fail "LICENSE holds no MIT permission text"
[ "$licence" = "$repo_licence" ] || fail "the licence text in the copyright file is not the one in LICENSE"
grep -qx 'Copyright (c) 2026 The Frostpane developers' "$here/../../LICENSE" || fail "LICENSE names another holder"
[ -f "$doc/changelog.gz" ] || fail "no usr/share/doc/frostpane/changelog.gz"
version=$(dpkg-deb -f "$deb" Version)
top=$(gzip -dc "$doc/changelog.gz" | head -1)
[ "$top" = "frostpane ($version) unstable; urgency=medium" ] ||
  fail "the changelog's last entry is \"$top\", not the packed version $version"
# Nothing beyond those, and no build-tree paths leaking in.
extra=$(cd "$root" && find . -type f -o -type l | sort | grep -v -e '^./usr/bin/frostpane$' \
  -e '^./usr/libexec/xscreensaver/frostpane$' -e '^./usr/share/xscreensaver/config/frostpane.xml$' \
  -e '^./usr/share/applications/frostpane.desktop$' -e '^./usr/share/applications/screensavers/frostpane.desktop$' \
  -e '^./usr/lib/systemd/user/frostpane-idle.service$' -e '^./usr/share/man/man1/frostpane.1.gz$' \
  -e '^./usr/share/doc/frostpane/copyright$' -e '^./usr/share/doc/frostpane/changelog.gz$')
[ -z "$extra" ] || fail "unexpected files in the package: $extra"
# The packed program is the one built here.
"$root/usr/bin/frostpane" --version | grep -q "^frostpane " || fail "the packed program does not run"
info=$(dpkg-deb -I "$deb")
echo "$info" | grep -q "Package: frostpane" || fail "control: no package name"
echo "$info" | grep -q "Depends:.*libsdl2" || fail "control: the SDL library is not a dependency"
# The extended description: the lines after the synopsis, a few of them with real words.
long=$(dpkg-deb -f "$deb" Description | tail -n +2 | grep -c '[a-z]')
[ "$long" -ge 3 ] || fail "control: the extended description has $long lines"
if command -v lintian >/dev/null; then
  # Root is fine here (lintian only warns about it); the tags are what counts.
  lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1
  status=$?
  grep -v 'running with root privileges' "$tmp/lintian.log"
  [ $status -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
  echo "ok: lintian finds no error and no warning"
else
  echo "note: lintian is not installed; the package was not checked by it"
fi
echo "ok: $(basename "$deb") holds the program, the hack, the config file, two desktop entries, the idle launcher's user unit, the man page, the copyright file and the changelog"
echo "PASS"
