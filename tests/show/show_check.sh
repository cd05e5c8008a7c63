#!/bin/bash
# `frostpane check` reads the built-in show cleanly for all 62 days at five times of the day:
# from the program's resources, and from its exported discrete files (which also counts the
# frames of every set an item names, so a misspelt set fails here).
# Usage: bash show_check.sh <frostpane> <builddir>
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" export "$tmp/show" >/dev/null || fail "export exited $?"
for t in 00:30 08:00 12:00 17:30 23:45; do
  out=$("$bin" check --time "$t" 2>&1); rc=$?
  [ $rc -eq 0 ] && [ "$out" = "ok: 62 days read" ] || fail "built-in at $t: exit $rc: $out"
  out=$("$bin" check --files "$tmp/show/" --time "$t" 2>&1); rc=$?
  [ $rc -eq 0 ] && [ "$out" = "ok: 62 days read" ] || fail "discrete files at $t: exit $rc: $out"
done
echo ok
