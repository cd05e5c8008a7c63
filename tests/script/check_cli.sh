#!/bin/bash
# `frostpane check` as authors run it: exit status and report lines.
# Usage: bash check_cli.sh <frostpane> <builddir>
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'backdrop rooma\nprepare 5\nday 3 9\nsimple candle 1 1 1 r 0 0\nday\n' > "$tmp/clean.txt"
out=$("$bin" check "$tmp/clean.txt"); rc=$?
[ $rc -eq 0 ] || fail "clean script: exit $rc, output: $out"
[ "$out" = "ok: 62 days read" ] || fail "clean script output: $out"

printf 'backdrop rooma\nprepare 5\nday 3 9\nsimple candle 1 1 0 r 0 0\nday\n' > "$tmp/bad.txt"
out=$("$bin" check "$tmp/bad.txt"); rc=$?
[ $rc -eq 1 ] || fail "failing script: exit $rc"
expected="$tmp/bad.txt:4: invalid zOrder (0 not allowed). (days 3–9)
    simple candle 1 1 0 r 0 0"
[ "$out" = "$expected" ] || fail "failing script output: $out"

"$bin" check --days 9-3 "$tmp/bad.txt" >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "bad --days: exit $rc"

# The built-in script is clean.
out=$("$bin" check); rc=$?
[ $rc -eq 0 ] || fail "built-in script: exit $rc, output: $out"
echo "ok"
