# Headless runs of the built-in show, sourced by show_run_*.sh: each day of a range starts at
# 17:00 in the test mode and runs for ten minutes of virtual time; it must end without the
# error screen (exit status 3) and without a message box ("Error: sprite absent.", "Random
# trigger not activated").
#
# An optimised build runs every day of the range for 600 s. A debug or sanitizer build, where
# a day takes ten to thirty times longer, runs a sample of the days (one of each kind of scene)
# for a shorter time. FP_SHOW_DAYS="1 2 3" and FP_SHOW_SECONDS=N choose by hand.
#
# run_days FRONTEND BUILDDIR FIRST LAST
run_days() {
  local bin=$1 build=$2 first=$3 last=$4
  local type sanitize days seconds
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null)
  sanitize=$(sed -n 's/^FP_SANITIZE:BOOL=//p' "$build/CMakeCache.txt" 2>/dev/null)
  # One day of each kind: Advent with and without the tree, Christmas Eve, Christmas Day, the
  # Feast of Stephen, New Year's Eve, New Year's Day, Twelfth Night, the bare January room.
  local sample="1 12 24 25 26 31 32 37 62"
  if [ "$type" = Debug ] || [ "$sanitize" = ON ]; then
    days=""
    for d in $sample; do [ "$d" -ge "$first" ] && [ "$d" -le "$last" ] && days="$days $d"; done
    seconds=60
  else
    days=$(seq "$first" "$last")
    seconds=600
  fi
  days=${FP_SHOW_DAYS:-$days}
  seconds=${FP_SHOW_SECONDS:-$seconds}
  local tmp
  tmp=$(mktemp -d)
  export bin seconds tmp
  # Two days at a time; each writes its findings into its own file.
  printf '%s\n' $days | xargs -P 2 -I{} bash -c '
    d={}
    "$bin" render --mode test --day "$d" --test-time 17:00 --seconds "$seconds" --trace - \
      | grep -m 3 -E "\"(messagebox|error)\"" > "$tmp/day$d.found"
    echo "${PIPESTATUS[0]}" > "$tmp/day$d.rc"'
  local failed=0 d rc
  for d in $days; do
    rc=$(cat "$tmp/day$d.rc" 2>/dev/null || echo missing)
    if [ "$rc" != 0 ] || [ -s "$tmp/day$d.found" ]; then
      echo "FAIL: day $d from 17:00 for $seconds s: exit $rc $(head -c 400 "$tmp/day$d.found")"
      failed=1
    fi
  done
  rm -rf "$tmp"
  [ $failed -eq 0 ] || return 1
  echo "ok: days $(echo $days) ran $seconds s each"
}
