#!/usr/bin/env bash
# The command line for people and tests: --help, --version, render's outputs and exit status.
set -u
bin=$(realpath "${1:?frostpane}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --version | grep -q '^frostpane [0-9]' || fail "--version"
"$bin" --help | grep -q 'frostpane render' || fail "--help"
"$bin" render --help | grep -q -- '--trace' || fail "render --help"

# A preview picture and a trace of two seconds.
(cd "$work" && "$bin" render --seconds 2 --out preview.png --trace trace.jsonl) || fail "render exited $?"
head -c 8 "$work/preview.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "preview.png is no PNG"
if ! command -v python3 >/dev/null; then
  echo "note: python3 is missing; the trace's JSON is not checked"
  [ "$(grep -c '"ClockSeconds"' "$work/trace.jsonl")" -eq 20 ] || fail "the trace has no 20 ticks"
else python3 - "$work/trace.jsonl" <<'PY' || fail "the trace is not JSON Lines with 20 ticks"
import json, sys
ticks = [json.loads(l) for l in open(sys.argv[1])]
frames = [t for t in ticks if "ClockSeconds" in t]
assert len(frames) == 20, len(frames)
assert [t["tick"] for t in frames] == list(range(1, 21))
for t in frames:
    for key in ("SceneSeconds", "CurrentDay", "dirty", "SceneList", "SaverList"):
        assert key in t, key
assert any("trace" in t for t in ticks)
PY
fi

# Numbered frames every K ticks.
"$bin" render --ticks 6 --out "$work/frames" --every 3 || fail "render --every exited $?"
[ -f "$work/frames/frame000003.png" ] && [ -f "$work/frames/frame000006.png" ] || fail "no numbered frames"

# Usage errors answer 2; the error screen 3.
"$bin" render --mode fast >/dev/null 2>&1; [ $? -eq 2 ] || fail "a bad --mode did not exit 2"
"$bin" render --ticks 3 --files /nonexistent-frostpane/ --trace "$work/err.jsonl" >/dev/null 2>&1
[ $? -eq 3 ] || fail "a missing show did not exit 3"
grep -q '"error":' "$work/err.jsonl" || fail "the error screen's text is not in the trace"
# ... and its text, as one line, on standard error for the author at the terminal.
"$bin" render --ticks 3 --files /nonexistent-frostpane/ >/dev/null 2>"$work/err.txt"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "the error screen is not one line on stderr: $(cat "$work/err.txt")"
grep -qF 'frostpane render: error screen: Error in script.txt: could not be opened! (Script.txt) Press a Key to abort!' "$work/err.txt" ||
  fail "stderr does not tell the error screen's text: $(cat "$work/err.txt")"

# With no --ticks or --seconds the run lasts until the room is built and the day's arrivals are
# in: README's day-10 example (on the exported show) shows the tree that day 10 brings. A run
# that ends on the error screen ends soon after it.
"$bin" export "$work/myscene" >/dev/null || fail "export"
"$bin" render --files "$work/myscene/" --date 2026-12-10 --time 18:00 --out "$work/day10.png" \
  --trace "$work/day10.jsonl" || fail "the day-10 render exited $?"
[ -s "$work/day10.png" ] || fail "no day10.png"
"$bin" render --files /nonexistent-frostpane/ --trace "$work/errend.jsonl" >/dev/null 2>&1
# A test-mode day change (space at tick 60) composes nothing on its tick: the trace reports no
# dirty rectangle there, and the next tick the whole new scene.
"$bin" render --mode test --day 10 --test-time 18:00 --ticks 62 --input "60:key:space" \
  --trace "$work/daychange.jsonl" || fail "the day-change render exited $?"
python3 - "$work" <<'PY' || fail "the default length or the day change's trace is wrong"
import json, sys
work = sys.argv[1]
def frames(name):
    return [t for t in map(json.loads, open(f"{work}/{name}")) if "ClockSeconds" in t]
day10 = frames("day10.jsonl")
assert 60 < len(day10) < 600, len(day10)
last = {i["label"]: i for i in day10[-1]["SceneList"]}
assert last["tree"]["state"] == "Running", last.get("tree")
errend = frames("errend.jsonl")
assert len(errend) <= 20, len(errend)
ticks = {t["tick"]: t for t in frames("daychange.jsonl")}
assert ticks[59]["CurrentDay"] == 10 and ticks[60]["CurrentDay"] == 11, (ticks[59]["CurrentDay"], ticks[60]["CurrentDay"])
assert ticks[60]["dirty"] == [], ticks[60]["dirty"]
assert ticks[61]["dirty"] == [[0, 0, 800, 600]], ticks[61]["dirty"]
PY

# Input closes the saver: the run ends early with status 0.
"$bin" render --ticks 50 --input "5:key:space" --trace "$work/close.jsonl" || fail "closing exited $?"
last=$(grep -c ClockSeconds "$work/close.jsonl")
[ "$last" -eq 4 ] || fail "the saver ran $last ticks after a key at tick 5"
echo PASS
