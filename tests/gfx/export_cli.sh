#!/bin/bash
# `frostpane export DIR` writes the built-in show as discrete files.
set -eu
frostpane="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$frostpane" export "$out" > /dev/null
for f in images/candle/candle1.bmp images/candle/candle13.bmp images/wreath/wreath1.bmp Script.txt; do
  [ -s "$out/$f" ] || { [ "$f" = Script.txt ] && [ -e "$out/$f" ]; } || { echo "missing $f"; exit 1; }
done
[ "$(head -c 2 "$out/images/twig/twig1.bmp")" = "BM" ] || { echo "twig1.bmp is not a bitmap file"; exit 1; }
[ "$(ls "$out/images/candle" | wc -l)" -eq 13 ] || { echo "candle does not have 13 frames"; exit 1; }
if "$frostpane" export > /dev/null 2>&1; then echo "export without a folder must fail"; exit 1; fi
echo ok
