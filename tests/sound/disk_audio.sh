#!/usr/bin/env bash
# Wave sounds through the real SDL audio path: `frostpane /s` on the discrete files, with SDL's
# disk audio driver standing in for a sound card, plays a wave at once and its samples land in the
# disk driver's file; a wave file that is missing is silence and the saver goes on.
# Runs on a private Xvfb display; skipped when Xvfb or xdotool is missing.
set -u
bin=$(realpath "${1:?frostpane}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xvfb.sh"
require_programs Xvfb xdotool xdpyinfo python3

work=$(mktemp -d)
saver=""
cleanup() {
  [ -n "$saver" ] && kill "$saver" 2>/dev/null
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
xvfb_start
export LSAN_OPTIONS="suppressions=$here/../xvfb/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Settings of our own with the sound switched on.
export XDG_CONFIG_HOME="$work/config"
"$bin" config SoundEnabled=1 >/dev/null || fail "frostpane config SoundEnabled=1 failed"

"$bin" export "$work/show" >/dev/null || fail "frostpane export failed"
wave="$work/show/images/wav/chime.wav"
[ -f "$wave" ] || fail "the export has no $wave"
# A scene that plays, once each at its start: a wave that does not exist, then the chime (the
# newest sound is stepped first, so the missing one comes first).
cat >"$work/show/Script.txt" <<'EOF'
size 800 600 0x203040
fadepat fadpat 320 320
prepare 1
sound chime i 0 1 1 0 -2
sound nosuch i 0 1 1 0 -2
end
EOF

# Whether the disk driver's file $2 holds the whole sound of wave $1.
cat >"$work/holds.py" <<'EOF'
import array, math, sys, wave
w = wave.open(sys.argv[1])
rate, channels, width, frames = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
assert width == 2, "the exported waves are 16-bit"
own = array.array("h")
own.frombytes(w.readframes(frames))
ownLoud = [i for i, v in enumerate(own) if abs(v) / 32768.0 > 0.01]
# The wave's sound from its first to its last audible sample: what must come out, all of it.
seconds = (ownLoud[-1] - ownLoud[0] + 1) / channels / rate
raw = open(sys.argv[2], "rb").read()
best = None
for code, scale in (("h", 32768.0), ("f", 1.0)):
    a = array.array(code)
    a.frombytes(raw[: len(raw) - len(raw) % a.itemsize])
    loud = [i for i, v in enumerate(a) if math.isfinite(v) and abs(v) / scale > 0.01]
    if not loud:
        continue
    for outChannels in (1, 2):
        for outRate in (rate, 44100, 48000):
            span = (loud[-1] - loud[0] + 1) / outChannels / outRate
            if abs(span - seconds) < 0.03 * seconds:
                best = (code, outChannels, outRate, span)
                break
        if best: break
    if best: break
if best is None:
    print("FAIL: %d bytes of audio, none of them the whole %.2f s sound" % (len(raw), seconds))
    sys.exit(1)
print("ok: %d bytes, %.2f s of sound (wave %.2f s) as %s x%d at %d Hz" % (len(raw), best[3], seconds, best[0], best[1], best[2]))
EOF
out="$work/speaker.raw"
# The disk driver writes at the pace of a sound card, so the file grows with the run, not faster.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out"
unset SDL_DISKAUDIODELAY
export ZVTScreenFiles=1
xdotool mousemove 400 300
"$bin" "/s$work/show/" >"$work/stdout" 2>"$work/stderr" &
saver=$!
window_or_end() { xdotool search --name Frostpane >/dev/null 2>&1 || ! alive "$saver"; }
wait_for 60 window_or_end
alive "$saver" || { cat "$work/stderr"; fail "frostpane /s ended by itself"; }
xdotool search --name Frostpane >/dev/null 2>&1 || { cat "$work/stderr"; fail "frostpane /s showed no window in 60 s"; }
# Until the whole chime has come out (at a sound card's pace, after however long the start took
# here), and a little longer for the missing wave's silence.
wait_for 60 python3 "$work/holds.py" "$wave" "$out" >/dev/null 2>&1
sleep 0.5
alive "$saver" || { cat "$work/stderr"; fail "frostpane /s ended by itself"; }
xdotool key a
status=255
for _ in $(seq 300); do
  if ! alive "$saver"; then wait "$saver"; status=$?; break; fi
  sleep 0.1
done
saver_pid=$saver
saver=""
[ $status -eq 0 ] || { tail -20 "$work/stderr"; fail "the saver did not end cleanly on a key (status $status, pid $saver_pid)"; }

[ -s "$out" ] || fail "the disk audio driver wrote nothing to $out"

# The device's format is what SDL opened it with: the disk driver keeps the asked-for format, and
# the saver's stderr does not say it, so the file is measured against the wave's own samples in
# the formats the saver may have picked: 16-bit signed or 32-bit float, mono or stereo.
python3 "$work/holds.py" "$wave" "$out" || fail "the disk audio file does not hold the wave"
echo "ok: the missing wave was silence, the chime sounded, the saver ended cleanly on a key"
echo "PASS"
