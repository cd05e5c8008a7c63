#!/usr/bin/env bash
# docs/AUTHORING.md: every `sh` block runs as written (frostpane is the built program, ~ a fresh
# folder); the script it writes checks clean and its items show in the render at the stated time.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

blocks=$(awk '/^```sh$/{on=1; next} /^```/{on=0} on' "$here/docs/AUTHORING.md")
[ -n "$blocks" ] || fail "no sh blocks in docs/AUTHORING.md"
mkdir -p "$work/bin"
ln -s "$bin" "$work/bin/frostpane"
(cd "$work" && HOME="$work" PATH="$work/bin:$PATH" bash -e -c "$blocks" >"$work/out.txt" 2>&1) ||
  { cat "$work/out.txt"; fail "a block of docs/AUTHORING.md failed"; }
grep -q '^ok: 62 days read' "$work/out.txt" || { cat "$work/out.txt"; fail "check did not print what the page says"; }
[ -s "$work/day10.png" ] || fail "no day10.png"
# The candle is running after its five seconds, at the place the script gives, and the fire too.
last=$(grep '"ClockSeconds"' "$work/trace.jsonl" | tail -1)
for item in '"label":"candle","set":"candle","kind":"Simple","state":"Running"' \
            '"label":"fire","set":"fire","kind":"Static","state":"Running"'; do
  echo "$last" | grep -q "$item" || fail "not shown at the end: $item"
done
echo "$last" | grep -q '"label":"candle"[^}]*"drawX":600,"drawY":240' || fail "the candle is not at 600, 240"
at4=$(grep '"ClockSeconds"' "$work/trace.jsonl" | sed -n 40p)
echo "$at4" | grep -q '"label":"candle","set":"candle","kind":"Simple","state":"Idle"' || fail "the candle runs before its five seconds"
# The explanation the page shows is what check --explain printed.
expected=$(awk '/^## 5\./{on=1} on && /^```text$/{t=1; next} t && /^```/{exit} t' "$here/docs/AUTHORING.md")
[ -n "$expected" ] || fail "no explanation shown in section 5"
[ "$expected" = "$(cat "$work/why.txt")" ] || { cat "$work/why.txt"; fail "check --explain did not print what the page shows"; }
head -c 8 "$work/day10-clip.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "the clip is no PNG"
grep -q 'acTL' "$work/day10-clip.png" || fail "the clip is not animated"
echo "ok"
