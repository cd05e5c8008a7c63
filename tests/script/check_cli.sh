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

# An exported scene with broken pictures: each named once with its path, the loader's text and
# its days, whether the folder or the script beside it is checked.
scene="$tmp/s"
"$bin" export "$scene" >/dev/null || fail "export"
out=$("$bin" check "$scene/Script.txt"); rc=$?
[ $rc -eq 0 ] || fail "exported scene: exit $rc, output: $out"
printf 'GIF89a not a picture at all' > "$scene/images/rooma/rooma1.bmp"
truncate -s 300 "$scene/images/candle/candle3.bmp"
: > "$scene/images/fire/fire2.bmp"
for check in "check --files $scene/" "check $scene/Script.txt"; do
  out=$("$bin" $check); rc=$?
  [ $rc -eq 1 ] || fail "$check: exit $rc, output: $out"
  for want in \
      "$scene/images/rooma/rooma1.bmp: not a bitmap file (no \"BM\" signature) (days 1–62)" \
      "$scene/images/candle/candle3.bmp: Bitmap pixel offset past the end of the file (days " \
      "$scene/images/fire/fire2.bmp: Bitmap file shorter than its file header (days "; do
    printf '%s\n' "$out" | grep -qF -- "$want" || fail "$check: no line '$want' in: $out"
  done
  [ "$(printf '%s\n' "$out" | grep -c 'rooma1.bmp')" -eq 1 ] || fail "$check: rooma1.bmp not named once: $out"
done

# The built-in script is clean.
out=$("$bin" check); rc=$?
[ $rc -eq 0 ] || fail "built-in script: exit $rc, output: $out"
echo "ok"
