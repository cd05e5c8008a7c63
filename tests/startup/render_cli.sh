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

# Input closes the saver: the run ends early with status 0.
"$bin" render --ticks 50 --input "5:key:space" --trace "$work/close.jsonl" || fail "closing exited $?"
last=$(grep -c ClockSeconds "$work/close.jsonl")
[ "$last" -eq 4 ] || fail "the saver ran $last ticks after a key at tick 5"
echo PASS
