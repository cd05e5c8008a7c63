#!/usr/bin/env bash
# Frostpane next to the savers a Linux user would pick instead, each under its own Xvfb at
# 1920 x 1080: a warm-up, then a measuring window; the program and its X server pinned to their
# own cores. Prints per run the CPU of the program and of the X server (percent of one core),
# the program's RSS and threads, and Frostpane's ratios to the others. Not part of the tests.
#
# Usage: bench/side_by_side.sh [BUILD_DIR]
#   WARMUP=10 WINDOW=20   seconds of warm-up and of measuring per run
#   ROUNDS=1              interleaved rounds; with more, each figure is the median
#   CORES=2,3             the program's core and the X server's core
# Runs what is installed: xsnow (Debian: xsnow), the XScreenSaver hacks galaxy and fuzzyflakes
# (xscreensaver-data). Frostpane's date and time come from faketime (Debian: faketime) when it
# is installed; without it Frostpane shows today's scene.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
bin=$(realpath "$here/$build/frostpane" 2>/dev/null || realpath "$build/frostpane")
warmup=${WARMUP:-10}; window=${WINDOW:-20}; rounds=${ROUNDS:-1}
IFS=, read -r progCore xCore <<<"${CORES:-2,3}"
command -v Xvfb >/dev/null || { echo "side_by_side: Xvfb is not installed"; exit 1; }
tck=$(getconf CLK_TCK)
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT

hacks=/usr/libexec/xscreensaver
[ -d "$hacks" ] || hacks=/usr/lib/xscreensaver
xsnow=$(command -v xsnow || echo /usr/games/xsnow)
# The fake clock is preloaded into the program itself (the faketime command would stay as its
# parent and be measured instead).
libfaketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1 || true)
[ -n "$libfaketime" ] || echo "side_by_side: faketime is not installed; Frostpane shows today's scene"

# name | start date and time under faketime (empty: the real clock) | command
runs=()
runs+=("Frostpane -root, Christmas Eve 21:30|2026-12-24 21:30:00|$bin -root")
runs+=("Frostpane -root --scale 1, Christmas Eve|2026-12-24 21:30:00|$bin -root --scale 1")
runs+=("Frostpane -root, plain December day 15:00|2026-12-09 15:00:00|$bin -root")
runs+=("Frostpane -root, star opening|2026-12-20 21:00:00|$bin -root --set TrueSaverDelay=2")
if [ -x "$xsnow" ]; then
  runs+=("xsnow -root||$xsnow -root -nomenu")
  runs+=("xsnow -vintage||$xsnow -root -nomenu -vintage")
fi
[ -x "$hacks/galaxy" ] && runs+=("XScreenSaver galaxy||$hacks/galaxy -root")
[ -x "$hacks/fuzzyflakes" ] && runs+=("XScreenSaver fuzzyflakes||$hacks/fuzzyflakes -root")

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
status_field() { awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

measure() {  # index round
  local i=$1 name when cmd ready xvfb disp pid n
  IFS='|' read -r name when cmd <<<"${runs[$1]}"
  ready=$(mktemp)
  taskset -c "$xCore" Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do n=$(head -n 1 "$ready"); [ -n "$n" ] && break; sleep 0.05; done
  rm -f "$ready"
  [ -n "$n" ] || { echo "side_by_side: Xvfb did not start" >&2; kill "$xvfb"; return 1; }
  disp=":$n"
  local words
  read -r -a words <<<"$cmd"
  if [ -n "$when" ] && [ -n "$libfaketime" ]; then
    DISPLAY=$disp LD_PRELOAD=$libfaketime FAKETIME="@$when" \
      taskset -c "$progCore" "${words[@]}" >/dev/null 2>&1 &
  else
    DISPLAY=$disp taskset -c "$progCore" "${words[@]}" >/dev/null 2>&1 &
  fi
  pid=$!
  sleep "$warmup"
  local p0 x0 p1 x1
  p0=$(ticks "$pid"); x0=$(ticks "$xvfb")
  sleep "$window"
  p1=$(ticks "$pid"); x1=$(ticks "$xvfb")
  local rss threads
  rss=$(status_field "$pid" VmRSS); threads=$(status_field "$pid" Threads)
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t="$tck" -v w="$window" -v r="$rss" -v th="$threads" \
    'BEGIN { printf "%.2f %.2f %.1f %s\n", 100 * p / t / w, 100 * x / t / w, r / 1024, th }' \
    >>"$out/run$i"
}

echo "side_by_side: ${#runs[@]} runs x $rounds rounds, ${warmup} s warm-up + ${window} s window," \
     "program on core $progCore, X server on core $xCore"
for ((r = 1; r <= rounds; r++)); do
  for i in "${!runs[@]}"; do measure "$i" "$r"; done
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf '%-44s %8s %8s %8s %8s %7s\n' "run (1920 x 1080)" "program" "X" "total" "RSS MB" threads
declare -A total
for i in "${!runs[@]}"; do
  name=${runs[$i]%%|*}
  p=$(cut -d' ' -f1 "$out/run$i" | median); x=$(cut -d' ' -f2 "$out/run$i" | median)
  m=$(cut -d' ' -f3 "$out/run$i" | median); th=$(cut -d' ' -f4 "$out/run$i" | median)
  total[$i]=$(awk -v a="$p" -v b="$x" 'BEGIN { printf "%.2f", a + b }')
  printf '%-44s %7.2f%% %7.2f%% %7.2f%% %8.1f %7s\n' "$name" "$p" "$x" "${total[$i]}" "$m" "$th"
  echo "$name|${total[$i]}|$m" >>"$out/summary"
done

# Frostpane's runs against each of the others: CPU and RSS as a share of theirs.
echo
echo "ratios (Frostpane / other, CPU program + X server; RSS):"
while IFS='|' read -r fname fcpu frss; do
  [[ $fname == Frostpane* ]] || continue
  while IFS='|' read -r oname ocpu orss; do
    [[ $oname == Frostpane* ]] && continue
    awk -v a="$fcpu" -v b="$ocpu" -v c="$frss" -v d="$orss" -v f="$fname" -v o="$oname" \
      'BEGIN { printf "  %-42s / %-26s CPU %5.1f%%  RSS %5.1f%%\n", f, o, (b > 0 ? 100 * a / b : 0), (d > 0 ? 100 * c / d : 0) }'
  done <"$out/summary"
done <"$out/summary"
