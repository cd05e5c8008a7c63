#!/usr/bin/env bash
# The cost of a steady tick of a real scene, on the virtual clock with a forced seed:
#   instructions per tick and per dirty pixel (callgrind), heap allocations per tick (memcheck's
#   heap summary). Each figure is the difference of a short and a long run of the same scene,
#   so start-up, script reading and picture loading cancel out.
# Usage: bench/frame_cost.sh [BUILD_DIR] [render options...]
#   default scene: Christmas Eve 21:30 at 800 x 600, ticks 100..200 (the splash is over by 40).
# Needs valgrind (Debian: valgrind) and python3.
set -euo pipefail
build=${1:-build}; shift || true
bin=$(realpath "$build/frostpane")
scene=("$@")
[ ${#scene[@]} -gt 0 ] || scene=(--date 2026-12-24 --time 21:30)
short=${FP_SHORT_TICKS:-100}; long=${FP_LONG_TICKS:-200}
command -v valgrind >/dev/null || { echo "frame_cost: valgrind is not installed"; exit 1; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

instructions() {  # ticks -> total instructions of the run
  valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.$1" \
    "$bin" render --seed 7 "${scene[@]}" --ticks "$1" >/dev/null 2>"$tmp/cg.$1.log"
  sed -n 's/^summary: //p;s/^totals: //p' "$tmp/cg.$1" | head -1
}
allocations() {  # ticks -> heap blocks allocated by the run
  valgrind --tool=memcheck --leak-check=no \
    "$bin" render --seed 7 "${scene[@]}" --ticks "$1" >/dev/null 2>"$tmp/mc.$1.log"
  sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' "$tmp/mc.$1.log" | tr -d ,
}
"$bin" render --seed 7 "${scene[@]}" --ticks "$long" --trace "$tmp/trace.jsonl" >/dev/null
i_short=$(instructions "$short"); i_long=$(instructions "$long")
a_short=$(allocations "$short"); a_long=$(allocations "$long")
python3 - "$tmp/trace.jsonl" "$short" "$long" "$i_short" "$i_long" "$a_short" "$a_long" <<'PY'
import json, sys
path, short, long_, i_s, i_l, a_s, a_l = sys.argv[1], *map(int, sys.argv[2:])
dirty = 0
for line in open(path):
    o = json.loads(line)
    if "dirty" in o and short < o["tick"] <= long_:
        dirty += sum((r[2] - r[0]) * (r[3] - r[1]) for r in o["dirty"])
ticks = long_ - short
ins = i_l - i_s
print(f"ticks {short + 1}..{long_}: {ins / ticks / 1e6:.2f} M instructions per tick, "
      f"{dirty / ticks:.0f} dirty pixels per tick")
print(f"instructions per dirty pixel: {ins / max(dirty, 1):.1f}")
print(f"heap allocations per tick: {(a_l - a_s) / ticks:.2f}")
PY
