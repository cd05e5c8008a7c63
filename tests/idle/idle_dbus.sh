#!/usr/bin/env bash
# `frostpane idle` against stand-ins for a desktop's idle services on a private session bus
# (GNOME: the idle monitor, the session manager's inhibitors, the GNOME screen saver's lock state;
# KDE Plasma: the freedesktop screen saver and the power management inhibitors; logind's
# LockedHint), with the real saver on a private Xvfb display: --status names the source; the
# saver starts after the delay, not while inhibited, not while locked, stops when the session
# locks, and comes back after the user's return; SIGTERM ends the launcher and its saver; with
# nothing to watch it names what it looked for and exits 1. Skipped when dbus-daemon, the Python
# D-Bus modules, Xvfb or xdotool are missing.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xvfb.sh"
require_programs dbus-daemon Xvfb xdotool xdpyinfo
/usr/bin/python3 -c 'import dbus, dbus.mainloop.glib; from gi.repository import GLib' 2>/dev/null ||
  { echo "SKIP: the Python D-Bus modules are not installed (python3-dbus, python3-gi)"; exit 0; }

tmp=$(mktemp -d)
here_idle=$here
source "$here/helpers/idle_session.sh"
bus="" standin="" launcher=""
trap 'idle_session_stop; rm -rf "$tmp"' EXIT
export LSAN_OPTIONS="suppressions=$here/../xvfb/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
idle_private_user
idle_private_bus
xvfb_start

starts() { grep -c ': the saver starts$' "$tmp/log"; }
saver_pid() { pgrep -P "$launcher" | head -1; }

# 1. GNOME: the source, and what the inhibitors and the lock say.
idle_start_standin gnome,logind
out=$("$bin" idle --status 2>&1) || fail "--status failed: $out"
echo "$out" | grep -q '^Idle source: org.gnome.Mutter.IdleMonitor$' || fail "--status names no GNOME source: $out"
echo "$out" | grep -q '^Inhibited: no (asked org.gnome.SessionManager' || fail "--status: $out"
echo "$out" | grep -q '^Locked: no (asked org.gnome.ScreenSaver.*logind' || fail "--status: $out"
echo "$out" | grep -q '^The saver starts after: 600 s idle (IdleDelay)$' || fail "--status: the default delay: $out"
touch "$state/inhibited" "$state/lockedhint"
out=$("$bin" idle --status --after 5 2>&1) && fail "--status takes no --after"
out=$("$bin" idle --status 2>&1)
echo "$out" | grep -q '^Inhibited: yes (org.gnome.SessionManager)$' || fail "--status does not see the inhibitor: $out"
echo "$out" | grep -q '^Locked: yes (logind (LockedHint))$' || fail "--status does not see logind's lock: $out"
rm -f "$state/inhibited" "$state/lockedhint"
"$bin" config IdleDelay=0 >/dev/null 2>&1 && fail "config takes IdleDelay=0"
"$bin" config IdleDelay=7 >/dev/null || fail "config refuses IdleDelay=7"
"$bin" idle --status | grep -q '^The saver starts after: 7 s idle (IdleDelay)$' || fail "--status ignores IdleDelay"
echo "ok: --status names GNOME's idle monitor, the session manager's inhibitor, logind's lock, IdleDelay"

# 2. Not while inhibited; then after the delay; stopped when the session locks; not again while
#    locked; back after the user's return.
touch "$state/inhibited"
xdotool mousemove 10 10
"$bin" idle --after 2 >"$tmp/log" 2>&1 &
launcher=$!
wait_log 'watching org.gnome.Mutter.IdleMonitor; the saver starts after 2 s idle' 100 || fail "the launcher did not start: $(cat "$tmp/log")"
sleep 4
[ "$(starts)" -eq 0 ] || fail "the saver started while inhibited: $(cat "$tmp/log")"
rm -f "$state/inhibited"
wait_log ': the saver starts$' 150 || fail "the saver did not start after the inhibitor went: $(cat "$tmp/log")"
sleep 1
saver=$(saver_pid)
[ -n "$saver" ] && grep -q -- '/s' "/proc/$saver/cmdline" 2>/dev/null || fail "no frostpane /s child of the launcher"
touch "$state/locked"
wait_log 'the session locked: the saver was stopped' 150 || fail "the saver was not stopped when the session locked: $(cat "$tmp/log")"
alive "$saver" && fail "the saver still runs under the lock"
touch "$state/activity"   # the user types the password
sleep 4
[ "$(starts)" -eq 1 ] || fail "the saver started while locked: $(cat "$tmp/log")"
rm -f "$state/locked"; touch "$state/activity"
wait_log ': the saver starts$' 150 2 || fail "the saver did not come back after the unlock: $(cat "$tmp/log")"
echo "ok: not while inhibited, after the delay, stopped on lock, not while locked, back after the return"

# 3. SIGTERM ends the launcher and its saver with status 0.
sleep 1
saver=$(saver_pid)
[ -n "$saver" ] || fail "no saver running before SIGTERM"
kill -TERM "$launcher"
for _ in $(seq 100); do alive "$launcher" || break; sleep 0.1; done
alive "$launcher" && fail "the launcher did not end on SIGTERM"
wait "$launcher"; status=$?
launcher=""
[ "$status" -eq 0 ] || fail "the launcher ended with status $status on SIGTERM"
alive "$saver" && fail "the saver outlived the launcher"
grep -q 'the saver ended\|ends on signal 15' "$tmp/log" || fail "no end in the log: $(cat "$tmp/log")"
echo "ok: SIGTERM ends the launcher and its saver, status 0"

# 4. One launcher per session.
"$bin" idle --after 2 >"$tmp/log" 2>&1 &
launcher=$!
wait_log 'watching' 100 || fail "the launcher did not start again"
out=$("$bin" idle 2>&1); status=$?
[ "$status" -eq 0 ] && echo "$out" | grep -q 'already runs' || fail "a second launcher in the session: $status $out"
kill -TERM "$launcher"; wait "$launcher"; launcher=""
echo "ok: a second launcher in the same session steps aside"

# 5. KDE Plasma: the freedesktop interface, its inhibitors and lock state.
idle_start_standin kde
out=$("$bin" idle --status 2>&1) || fail "--status failed on the KDE stand-ins: $out"
echo "$out" | grep -q '^Idle source: org.freedesktop.ScreenSaver$' || fail "--status: $out"
touch "$state/inhibited" "$state/locked"
out=$("$bin" idle --status 2>&1)
echo "$out" | grep -q '^Inhibited: yes (org.freedesktop.PowerManagement.Inhibit)$' || fail "--status: $out"
echo "$out" | grep -q '^Locked: yes (org.freedesktop.ScreenSaver)$' || fail "--status: $out"
rm -f "$state/inhibited" "$state/locked"
"$bin" idle --after 2 >"$tmp/log" 2>&1 &
launcher=$!
wait_log ': the saver starts$' 150 || fail "no saver on the KDE stand-ins: $(cat "$tmp/log")"
kill -TERM "$launcher"; wait "$launcher"; launcher=""
echo "ok: KDE's org.freedesktop.ScreenSaver as the source, its inhibitors and lock state"

# 6. Nothing to watch: no service on the bus and no display.
idle_stop_standin
out=$(env -u DISPLAY "$bin" idle --status 2>&1); status=$?
[ "$status" -eq 1 ] || fail "--status with nothing to watch exited $status"
for what in org.gnome.Mutter.IdleMonitor org.freedesktop.ScreenSaver 'X screen-saver extension'; do
  echo "$out" | grep -q "$what" || fail "the message does not name $what: $out"
done
out=$(env -u DISPLAY "$bin" idle --after 2 2>&1); status=$?
[ "$status" -eq 1 ] && echo "$out" | grep -q 'offers no idle time' || fail "the launcher with nothing to watch: $status $out"
echo "ok: nothing to watch: a message naming what was looked for, exit 1"
echo PASS
