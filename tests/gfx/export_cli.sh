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

# A folder that already holds a scene: export refuses, names what it would replace, and leaves
# every file of the author's as it was; --force (either position) replaces them.
echo "; my edited scene" > "$out/Script.txt"
printf 'mine' > "$out/images/candle/candle1.bmp"
echo "keep me" > "$out/notes.txt"
if "$frostpane" export "$out" > /dev/null 2> "$out/err"; then echo "export over a scene must fail"; exit 1; fi
grep -q "Script.txt" "$out/err" || { echo "the refusal does not name Script.txt:"; cat "$out/err"; exit 1; }
grep -q "candle1.bmp" "$out/err" || { echo "the refusal does not name candle1.bmp:"; cat "$out/err"; exit 1; }
grep -q -- "--force" "$out/err" || { echo "the refusal does not mention --force:"; cat "$out/err"; exit 1; }
[ "$(cat "$out/Script.txt")" = "; my edited scene" ] || { echo "Script.txt was replaced"; exit 1; }
[ "$(cat "$out/images/candle/candle1.bmp")" = "mine" ] || { echo "candle1.bmp was replaced"; exit 1; }
# Only Script.txt in the way (a new folder): refused as well.
only="$out/only"; mkdir "$only"; echo "; mine" > "$only/Script.txt"
if "$frostpane" export "$only" > /dev/null 2> "$out/err"; then echo "export over Script.txt must fail"; exit 1; fi
grep -q "Script.txt" "$out/err" || { echo "the refusal does not name Script.txt"; exit 1; }
[ "$(cat "$only/Script.txt")" = "; mine" ] || { echo "Script.txt was replaced"; exit 1; }
[ ! -e "$only/images" ] || { echo "a refused export wrote files"; exit 1; }
for form in "--force $out" "$out --force"; do
  echo "; my edited scene" > "$out/Script.txt"
  # shellcheck disable=SC2086
  "$frostpane" export $form > /dev/null || { echo "export $form failed"; exit 1; }
  [ "$(head -c 2 "$out/images/candle/candle1.bmp")" = "BM" ] || { echo "--force did not replace candle1.bmp"; exit 1; }
  ! grep -q "my edited scene" "$out/Script.txt" || { echo "--force did not replace Script.txt"; exit 1; }
done
[ "$(cat "$out/notes.txt")" = "keep me" ] || { echo "a file export does not write was touched"; exit 1; }
echo ok
