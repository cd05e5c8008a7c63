#!/usr/bin/env bash
# `frostpane idle --enable` writes an XDG autostart entry under a temporary XDG_CONFIG_HOME that
# starts this program's launcher (with --after when given), `--disable` removes it, and usage
# errors exit 2.
set -u
bin=$(realpath "${1:?frostpane}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export XDG_CONFIG_HOME=$tmp/config
entry=$XDG_CONFIG_HOME/autostart/frostpane-idle.desktop

"$bin" idle --enable >"$tmp/out" 2>&1 || fail "--enable failed: $(cat "$tmp/out")"
[ -f "$entry" ] || fail "--enable wrote no $entry"
grep -qx '\[Desktop Entry\]' "$entry" || fail "no [Desktop Entry] group"
grep -qx 'Type=Application' "$entry" || fail "no Type=Application"
grep -qx "Exec=$bin idle" "$entry" || fail "Exec does not start this program's launcher: $(grep Exec "$entry")"
grep -q "$entry" "$tmp/out" || fail "--enable does not say where: $(cat "$tmp/out")"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the entry does not validate"
fi
"$bin" idle --enable --after 90 >/dev/null || fail "--enable --after failed"
grep -qx "Exec=$bin idle --after 90" "$entry" || fail "--after is not kept: $(grep Exec "$entry")"
[ "$(find "$XDG_CONFIG_HOME/autostart" -type f | wc -l)" -eq 1 ] || fail "stray files: $(ls "$XDG_CONFIG_HOME/autostart")"
echo "ok: --enable writes $entry"

"$bin" idle --disable >"$tmp/out" 2>&1 || fail "--disable failed: $(cat "$tmp/out")"
[ -e "$entry" ] && fail "--disable left the entry"
grep -q 'Disabled' "$tmp/out" || fail "--disable says: $(cat "$tmp/out")"
"$bin" idle --disable >"$tmp/out" 2>&1 || fail "a second --disable failed"
grep -q 'Not enabled' "$tmp/out" || fail "a second --disable says: $(cat "$tmp/out")"
echo "ok: --disable removes it, and says so when there is none"

for args in "--enable --disable" "--after" "--after 0" "--after x" "--after 5 --status" "--disable --after 5" "--frobnicate"; do
  # shellcheck disable=SC2086
  "$bin" idle $args >/dev/null 2>&1; status=$?
  [ "$status" -eq 2 ] || fail "frostpane idle $args exited $status, not 2"
done
"$bin" idle --help | grep -q -- '--enable' || fail "idle --help does not list --enable"
echo "ok: usage errors exit 2"
echo PASS
