#!/usr/bin/env bash
# check --explain on a small scene: an item waiting for a trigger, one off screen, one behind a
# nearer item, one of another day, one that shows; an item named by its line.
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
day 12
simple   candle-late   100 100 20 r 0 1
SCRIPT
explain() { "$bin" check --explain "$1" "$work/scene/Script.txt" --day 10 --time 18:00 >"$work/out.txt" 2>&1; }
# item, exit status, a text the explanation must hold
while IFS='|' read -r item code text; do
  explain "$item"; got=$?
  [ "$got" -eq "$code" ] || { cat "$work/out.txt"; fail "$item: exit $got, not $code"; }
  grep -qF -- "$text" "$work/out.txt" || { cat "$work/out.txt"; fail "$item: no \"$text\""; }
done <<'CASES'
candle|1|waits for trigger key 7
candle-far|1|off screen
candle-hidden|1|behind fire (depth 10 over 5)
candle-late|1|its line is not read on day 10
fire|0|state: running
5|0|item fire (set fire)
CASES
"$bin" check --explain candle "$work/scene/Script.txt" >/dev/null 2>&1; [ $? -eq 2 ] || fail "no --day and --time: not a usage error"
echo ok
