#!/usr/bin/env bash
# `frostpane idle` on a plain X session (no session bus) on a private Xvfb display: the idle time
# comes from the X screen-saver extension and input by xdotool resets it; the saver starts after
# the delay, ends on a key, and the launcher starts it again after the next idle period. Skipped
# when Xvfb or xdotool is missing.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xvfb.sh"
require_programs Xvfb xdotool xdpyinfo

tmp=$(mktemp -d)
here_idle=$here
source "$here/helpers/idle_session.sh"
launcher=""
trap 'idle_session_stop; rm -rf "$tmp"' EXIT
export LSAN_OPTIONS="suppressions=$here/../xvfb/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
idle_private_user
idle_no_bus
xvfb_start

drawn() { [ "$(python3 "$here/../xvfb/xprobe.py" colours)" -gt 20 ] 2>/dev/null; }
idle_s() { "$bin" idle --status | sed -n 's/^Idle for: \([0-9]*\) s$/\1/p'; }
# 1. The source and its idle time; input resets it.
out=$("$bin" idle --status 2>&1) || fail "--status failed: $out"
echo "$out" | grep -q '^Idle source: the X screen-saver extension$' || fail "--status: $out"
echo "$out" | grep -q '^Locked: no (nothing reports it)$' || fail "--status: $out"
# (4 s of idleness against under 4 after the input: room for a slow start of --status here.)
xdotool mousemove 100 100
sleep 4.2
before=$(idle_s)
[ "${before:-0}" -ge 4 ] || fail "the idle time did not grow: ${before:-none}"
xdotool mousemove 200 200
after=$(idle_s)
[ "${after:-9}" -lt 4 ] || fail "input did not reset the idle time (${before} s, then ${after} s)"
echo "ok: the X extension's idle time grows and input resets it (${before} s, then ${after} s)"

# 2. The saver after the delay, ended by a key, again after the next idle period.
xdotool mousemove 300 300
"$bin" idle --after 2 >"$tmp/log" 2>&1 &
launcher=$!
wait_log ': the saver starts$' 600 || fail "the saver did not start: $(cat "$tmp/log")"
wait_for 60 xdotool search --name Frostpane >/dev/null 2>&1 || fail "no saver window"
# Drawing (so it reads its input) before the key.
wait_for 60 drawn || fail "the saver drew nothing in 60 s"
sleep 0.5
xdotool key a
wait_log 'the saver ended (status 0)' 300 || fail "a key did not end the saver: $(cat "$tmp/log")"
wait_log ': the saver starts$' 600 2 || fail "the launcher did not start the saver again: $(cat "$tmp/log")"
kill -TERM "$launcher"
for _ in $(seq 100); do alive "$launcher" || break; sleep 0.1; done
wait "$launcher"; status=$?
launcher=""
[ "$status" -eq 0 ] || fail "the launcher ended with status $status on SIGTERM"
echo "ok: the saver after the delay, ended by a key, started again after the next idle period"
echo PASS
