#!/usr/bin/env bash
# check --explain on a small scene: an item waiting for a trigger, one stopped by its kill key
# (and who fired it), one whose run was over, a control, one off screen, one behind a nearer
# item, items of other days with the days they are read on, one that shows; an item named by
# its line; the option as a row of check's table (--explain=X, --explain X, --help).
set -u
bin=$(realpath "${1:?frostpane}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$bin" export "$work/scene" >/dev/null || fail "export"
cat > "$work/scene/Script.txt" <<'SCRIPT'
size     800 600
backdrop rooma
fadepat  fadpat 320 320
prepare  1
static   fire          630 410 10 r 0 0 0 0 0
simple   candle        600 240 20 t 7 0 1
simple   candle-far   2000 240 20 r 0 1
simple   candle-hidden 640 420  5 r 0 1
static (k9) candle-doused 100 300 20 r 0 0 0 0 0
control  douse          9   0 900 r 1 0 0 0 0
static   candle-brief  300 300 20 r 0 0 1 1 0
day 12
simple   candle-late   100 100 20 r 0 1
day 20 24
simple   candle-eve    200 100 20 r 0 1
day 3
simple   candle-eve    200 100 20 r 0 1
SCRIPT
explain() { "$bin" check --explain "$1" "$work/scene/Script.txt" --day 10 --time 18:00 >"$work/out.txt" 2>&1; }
# item, exit status, a text the explanation must hold
while IFS='|' read -r item code text; do
  explain "$item"; got=$?
  [ "$got" -eq "$code" ] || { cat "$work/out.txt"; fail "$item: exit $got, not $code"; }
  grep -qF -- "$text" "$work/out.txt" || { cat "$work/out.txt"; fail "$item: no \"$text\""; }
done <<'CASES'
candle|1|waits for trigger key 7
candle|1|read on days 1–62
candle-far|1|off screen
candle-hidden|1|behind fire (depth 10 over 5)
candle-late|1|its line is not read on day 10
candle-late|1|read on day 12
candle-eve|1|read on days 3, 20–24
candle-doused|1|state: finished
candle-doused|1|ended at 18:00:01: its kill key 9 was fired by douse
candle-brief|1|ended at 18:00:01: its run was over (1 pass of 1)
douse|1|ended at 18:00:01: a control, it fired its keys
fire|0|state: running
5|0|item fire (static, set fire)
9|1|ended at 18:00:01: its kill key 9 was fired by douse
CASES
# The option's two spellings, and check's help names it.
"$bin" check --explain=fire "$work/scene/Script.txt" --day=10 --time=18:00 >"$work/out.txt" 2>&1 ||
  { cat "$work/out.txt"; fail "--explain=fire --day=10 --time=18:00"; }
grep -qF "state: running" "$work/out.txt" || { cat "$work/out.txt"; fail "--explain=fire: no state"; }
"$bin" check --help | grep -q -- "--explain" || fail "check --help does not name --explain"
"$bin" check --explain candle "$work/scene/Script.txt" >/dev/null 2>&1; [ $? -eq 2 ] || fail "no --day and --time: not a usage error"
"$bin" check --explain 1 "$work/scene/Script.txt" --day 10 --time 18:00 >/dev/null 2>&1; [ $? -eq 2 ] || fail "line 1 (size) taken for an item"
"$bin" check "$work/scene/Script.txt" --day 10 >/dev/null 2>&1; [ $? -eq 2 ] || fail "--day without --explain: not a usage error"
echo ok
