#!/usr/bin/env bash
# Faults a desktop really has, survived by the real program: a settings file that is a folder,
# unreadable, 10 MB of junk, in a read-only folder or on a full file system; `config` killed at
# random moments; outputs that cannot be written; stop signals during `render`.
# Everything under a temporary XDG_CONFIG_HOME. The full and read-only file systems are small
# tmpfs mounts, made only where the test may mount (as root); skipped with a message otherwise.
# Usage: bash faults.sh <frostpane> <builddir>
set -u
bin=$(realpath "${1:?frostpane}")
tmp=$(mktemp -d)
mounts=()
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
export XDG_CONFIG_HOME="$tmp/config"
ini="$XDG_CONFIG_HOME/Morvane/frostpane.ini"
mkdir -p "$(dirname "$ini")"

# No temporary file of a write is left next to $1.
no_temporaries() { ! ls -a "$(dirname "$1")" | grep -q -- "^$(basename "$1")\.tmp-"; }

# --- the settings file ---------------------------------------------------------------------------

# A folder in its place: listed as unreadable, not as defaults; a write fails naming the file.
mkdir "$ini"
out=$("$bin" config 2>&1); rc=$?
[ $rc -ne 0 ] || fail "config listed a folder as settings: $out"
[[ $out == *"$ini"*unreadable* || $out == *"$ini: is a folder"* ]] || fail "folder: $out"
[[ $out != *"(default)"* ]] || fail "folder listed as defaults: $out"
out=$("$bin" config SoundEnabled=1 2>&1) && fail "a write over a folder succeeded: $out"
[[ $out == *"could not write $ini"* ]] || fail "folder write message: $out"
rmdir "$ini"
echo "ok: a settings file that is a folder"

# 10 MB of junk: unreadable, and never rewritten (nothing of it is lost).
head -c 10000000 /dev/urandom > "$ini"
sum=$(md5sum < "$ini")
out=$("$bin" config 2>&1) && fail "config listed 10 MB of junk: $out"
[[ $out == *"$ini: too large"* ]] || fail "junk: $out"
"$bin" config SoundEnabled=1 >/dev/null 2>&1 && fail "a write over 10 MB of junk succeeded"
[ "$(md5sum < "$ini")" = "$sum" ] || fail "the junk file was changed"
rm -f "$ini"
echo "ok: 10 MB of junk"

# Unreadable by its owner (tried as an unprivileged user when root, as root reads everything).
"$bin" config SoundEnabled=1 >/dev/null || fail "plain write"
chmod 000 "$ini"
if [ "$(id -u)" -eq 0 ]; then
  # The build tree may sit in a folder only root can enter (mktemp -d): nobody runs a copy.
  asnobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  nbin="$bin"
  if command -v setpriv >/dev/null && ! "${asnobody[@]}" test -x "$bin"; then
    nbin="$tmp/frostpane-copy"; cp "$bin" "$nbin" && chmod 755 "$nbin"
  fi
  if command -v setpriv >/dev/null && chown nobody "$tmp" "$XDG_CONFIG_HOME" "$(dirname "$ini")" "$ini" \
      && "${asnobody[@]}" test -x "$nbin"; then
    out=$("${asnobody[@]}" env XDG_CONFIG_HOME="$XDG_CONFIG_HOME" "$nbin" config 2>&1)
    rc=$?
    chown -R root "$tmp"
  else
    rc=skip
  fi
else
  out=$("$bin" config 2>&1); rc=$?
fi
if [ "$rc" = skip ]; then
  echo "SKIP: an unreadable settings file (no unprivileged user to try it as)"
else
  [ "$rc" -ne 0 ] || fail "an unreadable settings file was listed: $out"
  [[ $out == *"$ini: unreadable (Permission denied)"* ]] || fail "unreadable: $out"
  echo "ok: an unreadable settings file is reported as unreadable"
fi
chmod 600 "$ini"

# --- full and read-only file systems --------------------------------------------------------------
small="$tmp/small"
mkdir -p "$small"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k,mode=0700 tmpfs "$small" 2>/dev/null; then
  mounts+=("$small")
  export XDG_CONFIG_HOME="$small/config"
  sini="$XDG_CONFIG_HOME/Morvane/frostpane.ini"
  "$bin" config SoundEnabled=1 TrueSaverDelay=77 >/dev/null || fail "write on the small file system"
  before=$(cat "$sini")
  head -c 1000000 /dev/zero > "$small/filler" 2>/dev/null  # fills it
  out=$("$bin" config SoundEnabled=0 2>&1) && fail "a write on a full file system succeeded"
  [[ $out == *"could not write $sini"*"No space left on device"* ]] || fail "full: $out"
  [ "$(cat "$sini")" = "$before" ] || fail "the settings file changed on a full file system"
  no_temporaries "$sini" || fail "a temporary settings file was left on the full file system"

  out=$("$bin" render --screen 320x200 --ticks 3 --out "$small/frame.png" 2>&1); rc=$?
  [ $rc -eq 1 ] || fail "render --out on a full file system: status $rc ($out)"
  [[ $out == *"cannot write $small/frame.png: No space left on device"* ]] || fail "render full: $out"
  [ ! -e "$small/frame.png" ] || fail "a cut PNG was left under its name"
  no_temporaries "$small/frame.png" || fail "render left a temporary file"

  out=$("$bin" render --screen 320x200 --ticks 3 --trace "$small/trace.jsonl" 2>&1); rc=$?
  [ $rc -eq 1 ] || fail "render --trace on a full file system: status $rc ($out)"
  [[ $out == *"cannot write $small/trace.jsonl: No space left on device"* ]] || fail "trace full: $out"
  [ ! -e "$small/trace.jsonl" ] || fail "a cut trace was left under its name"

  out=$("$bin" render --screen 320x200 --ticks 20 --every 2 --clip --out "$small/clip.png" 2>&1); rc=$?
  [ $rc -eq 1 ] || fail "render --clip on a full file system: status $rc ($out)"
  [[ $out == *"cannot write $small/clip.png: No space left on device"* ]] || fail "clip full: $out"
  [ ! -e "$small/clip.png" ] || fail "a cut clip was left under its name"
  no_temporaries "$small/clip.png" || fail "render --clip left a temporary file"

  out=$("$bin" export "$small/show" 2>&1) && fail "export on a full file system succeeded"
  [[ $out == *"cannot write $small/show/"*"No space left on device"* ]] || fail "export full: $out"
  rm -f "$small/filler"
  echo "ok: a full file system fails every write with its reason, leaving no cut file"

  # A read-only folder.
  mount -o remount,ro "$small" || fail "remount read-only"
  out=$("$bin" config SoundEnabled=0 2>&1) && fail "a write in a read-only folder succeeded"
  [[ $out == *"could not write "*"Read-only file system"* ]] || fail "read-only: $out"
  [ "$(cat "$sini")" = "$before" ] || fail "the settings file changed in a read-only folder"
  out=$("$bin" config 2>&1) || fail "a read-only settings file could not be listed: $out"
  [[ $out == *"TrueSaverDelay=77"* ]] || fail "read-only list: $out"
  echo "ok: a settings file in a read-only folder"
  umount "$small" && mounts=()
  export XDG_CONFIG_HOME="$tmp/config"
else
  echo "SKIP: full and read-only file systems (a tmpfs cannot be mounted here)"
fi

# A device that is always full.
if [ -w /dev/full ]; then
  out=$("$bin" render --screen 320x200 --ticks 3 --out /dev/full 2>&1); rc=$?
  [ $rc -eq 1 ] || fail "render --out /dev/full: status $rc ($out)"
  [[ $out == *"cannot write /dev/full: No space left on device"* ]] || fail "/dev/full: $out"
  out=$("$bin" render --screen 320x200 --ticks 3 --trace - 2>&1 >/dev/full); rc=$?
  [ $rc -eq 1 ] || fail "render --trace - to a full standard output: status $rc ($out)"
  echo "ok: /dev/full"
fi

# --- config killed at random moments --------------------------------------------------------------
# Each run sets both values to its number in one write; whatever moment the kill comes at, the
# file holds a whole earlier or later run: never empty, never one value without the other.
"$bin" config SoundEnabled=0 TrueSaverDelay=0 >/dev/null || fail "first write"
runs=${FP_FAULT_KILLS:-300}
for i in $(seq "$runs"); do
  "$bin" config SoundEnabled="$i" TrueSaverDelay="$i" >/dev/null 2>&1 &
  pid=$!
  sleep "0.00$((RANDOM % 10))$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  a=$(sed -n 's/^SoundEnabled=//p' "$ini")
  b=$(sed -n 's/^TrueSaverDelay=//p' "$ini")
  [ -n "$a" ] && [ "$a" = "$b" ] || fail "after kill $i the file holds SoundEnabled=$a TrueSaverDelay=$b: $(cat "$ini")"
done
"$bin" config SoundEnabled=1 TrueSaverDelay=300 >/dev/null || fail "write after the kills"
no_temporaries "$ini" || fail "temporary files of killed writes were left: $(ls -a "$(dirname "$ini")")"
echo "ok: $runs killed writes, each all or none, and no temporary file left"

# --- stop signals during render -------------------------------------------------------------------
for sig in TERM INT HUP; do
  rm -rf "$tmp/out"; mkdir -p "$tmp/out"
  "$bin" render --screen 320x200 --ticks 10000000 --trace "$tmp/out/trace.jsonl" --out "$tmp/out/last.png" \
    >/dev/null 2>"$tmp/err" &
  pid=$!
  for _ in $(seq 100); do ls -a "$tmp/out" | grep -q tmp- && break; sleep 0.05; done
  sleep 0.3
  kill -"$sig" "$pid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "render did not end on SIG$sig"; }
  wait "$pid"; rc=$?
  [ $rc -ge 129 ] && [ $rc -le 143 ] || fail "render on SIG$sig: status $rc ($(cat "$tmp/err"))"
  grep -q "stopped by signal" "$tmp/err" || fail "render on SIG$sig: $(cat "$tmp/err")"
  [ -z "$(ls -A "$tmp/out")" ] || fail "render on SIG$sig left $(ls -A "$tmp/out")"
done
echo "ok: SIGTERM, SIGINT and SIGHUP end a render cleanly"
echo "faults: all passed"
