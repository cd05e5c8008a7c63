#!/usr/bin/env bash
# The cost of a steady tick of a real scene, on the virtual clock with a forced seed:
#   instructions per tick and per dirty pixel (callgrind), heap allocations per tick (memcheck's
#   heap summary) and, with heaptrack, the same allocations by cause: the pictures items load as
#   they start, the rest of their starts, fired keys, scene reading, the render command's own
#   output, and the steady remainder (ticks on which nothing starts), which should be 0.
#   Each figure is the difference of a short and a long run of the same scene, so start-up,
#   script reading and what both runs load cancel out.
# Usage: bench/frame_cost.sh [BUILD_DIR] [render options...]
#   default scene: Christmas Eve 21:30 at 800 x 600, ticks 100..200 (the splash is over by 40).
# Needs valgrind (Debian: valgrind) and python3; heaptrack (Debian: heaptrack) for the causes.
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
# The trace run goes first: it also warms the font cache, which a first run after the fonts
# changed rebuilds (thousands of allocations that would land in one of the measured runs).
"$bin" render --seed 7 "${scene[@]}" --ticks "$long" --trace "$tmp/trace.jsonl" >/dev/null
# The allocation stacks of the long run less those of the short one, as "frame;frame;... count"
# lines (outermost frame first); empty without heaptrack.
stacks="$tmp/none"
: >"$stacks"
if command -v heaptrack >/dev/null && command -v heaptrack_print >/dev/null; then
  for t in "$short" "$long"; do
    heaptrack -o "$tmp/ht.$t" "$bin" render --seed 7 "${scene[@]}" --ticks "$t" \
      >/dev/null 2>"$tmp/heaptrack.$t.log"
  done
  stacks="$tmp/stacks"
  heaptrack_print -f "$tmp/ht.$long".* -d "$tmp/ht.$short".* -p 0 -a 0 -T 0 -l 0 \
    --flamegraph-cost-type allocations -F "$stacks" >/dev/null 2>&1 || : >"$stacks"
fi
i_short=$(instructions "$short"); i_long=$(instructions "$long")
a_short=$(allocations "$short"); a_long=$(allocations "$long")
python3 - "$tmp/trace.jsonl" "$short" "$long" "$i_short" "$i_long" "$a_short" "$a_long" \
  "$stacks" <<'PY'
import json, re, sys
path, short, long_, i_s, i_l, a_s, a_l = sys.argv[1], *map(int, sys.argv[2:8])
stacks = sys.argv[8]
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

# Causes, judged by the frames of each allocation's stack, tried in this order.
causes = [
    ("pictures loaded as items start", lambda f: any(
        re.match(r"fp::(LoadFrames|GetDDB|LoadDIBResource)\(", x) for x in f)),
    ("the rest of item starts", lambda f: any(x.startswith("fp::Start(") for x in f)),
    ("fired keys and modifies", lambda f: any(x.startswith("fp::FireTrigger(") for x in f)),
    ("scene reading", lambda f: any(x.startswith("fp::InterpretTextFile(") for x in f)),
    ("render command output", lambda f: any(
        re.search(r"\((render_command|render_trace|apng_output|png_output)\.cpp\)$", x)
        for x in project(f)[-1:])),
]
def project(frames):  # the frames of this program's own code, outermost first
    return [x for x in frames if x.startswith("fp::")]
totals = {name: 0 for name, _ in causes}
steady = 0
lines = [l for l in open(stacks) if l.strip()]
for line in lines:
    stack, count = line.rsplit(" ", 1)
    frames = stack.split(";")
    for name, test in causes:
        if test(frames):
            totals[name] += int(count)
            break
    else:
        steady += int(count)
if lines:
    print("heap allocations per tick by cause (heaptrack): " + ", ".join(
        f"{name} {n / ticks:.2f}" for name, n in totals.items()))
    print(f"heap allocations per tick where nothing starts: {steady / ticks:.2f}")
else:
    print("heap allocations by cause: no heaptrack figures (Debian: heaptrack)")
PY
