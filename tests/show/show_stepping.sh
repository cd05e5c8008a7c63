#!/bin/bash
# The test mode steps through the whole season: Space 61 times from day 1 to day 62, once more
# to wrap to day 1, then keypad minus back through 62 ... 1. Every day's scene is read and
# started; the run never stops with the error screen or a message box.
# Usage: bash show_stepping.sh <frostpane> <builddir>
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

input=""; tick=5
for i in $(seq 1 62); do input="$input$tick:key:space,"; tick=$((tick + 4)); done
for i in $(seq 1 62); do input="$input$tick:key:kpminus,"; tick=$((tick + 4)); done
"$bin" render --mode test --day 1 --test-time 17:00 --ticks $((tick + 5)) --input "${input%,}" \
  --trace "$tmp/trace.jsonl" >/dev/null; rc=$?
[ $rc -eq 0 ] || fail "the run ended with status $rc: $(grep -m1 '"error"' "$tmp/trace.jsonl")"
! grep -q '"messagebox"' "$tmp/trace.jsonl" || fail "a message box: $(grep -m1 '"messagebox"' "$tmp/trace.jsonl")"

# The days shown, in order, without repeats.
days=$(grep -o '"CurrentDay":[0-9]*' "$tmp/trace.jsonl" | cut -d: -f2 | uniq | tr '\n' ' ')
expected="$(seq -s ' ' 1 62) 1 $(seq -s ' ' 62 -1 1) "
[ "$days" = "$expected" ] || fail "days shown: $days"
echo ok
