#!/usr/bin/env bash
# Which run mode a command line reaches in the real program: the desktop options come out first,
# and everything else follows the switch table ("-s..." is the saver, "--" alone the
# configuration dialog). Run without a display, the saver and the test mode say that a window
# cannot be opened, the configuration dialog that it needs a desktop (status 0), the password
# change that no display is available and the terminal way to set the password (status 1); a
# usage error exits 2.
set -u
bin=$(realpath "${1:?frostpane}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work HOME=$work
unset DISPLAY WAYLAND_DISPLAY XSCREENSAVER_WINDOW ZVTScreenFiles
fail=0

mode_of() {  # mode_of ARGS...: saver, dialog, password, usage or "other (status, text)"
  local out rc
  out=$("$bin" "$@" 2>&1 </dev/null); rc=$?
  if [ $rc -eq 1 ] && grep -q '^frostpane: no display is available for the password dialog' <<<"$out" &&
     grep -qx 'At a terminal, frostpane config --password sets the password.' <<<"$out"; then echo password
  elif [ $rc -eq 1 ] && grep -q 'a window cannot be opened' <<<"$out"; then echo saver
  elif [ $rc -eq 0 ] && grep -q 'configuration dialog needs a desktop' <<<"$out"; then echo dialog
  elif [ $rc -eq 2 ]; then echo usage
  else echo "other ($rc, $(head -1 <<<"$out"))"; fi
}

while IFS='|' read -r expected args; do
  [ -z "$expected" ] && continue
  # shellcheck disable=SC2086
  got=$(mode_of $args)
  [ "$got" = "$expected" ] || { echo "FAIL: frostpane $args: $got, expected $expected"; fail=1; }
done <<'CASES'
saver|/s
saver|-s
saver|-sfoo
saver|-S
saver|-set
saver|-scale
saver|-sett SoundEnabled=1
saver|-scalex 2
saver|-scale 1 -sfoo
saver|-set SoundEnabled=1 /s
dialog|-scale 1
dialog|-scale=1
dialog|-set SoundEnabled=1
dialog|--set=SoundEnabled=1
dialog|--
dialog|/c
dialog|-fps
password|/a
password|-a
password|/A
password|/a 1234
password|-a 0x1c00004
password|-scale 2 /a
usage|--scale
usage|--set
usage|-scale 9
usage|--frobnicate
usage|--s
CASES
# A display named but not there is no display either; the password change stored nothing.
got=$(DISPLAY=:65001 mode_of /a)
[ "$got" = password ] || { echo "FAIL: frostpane /a with an unreachable DISPLAY: $got, expected password"; fail=1; }
[ -z "$(find "$work" -type f)" ] || { echo "FAIL: the refused password change wrote: $(find "$work" -type f)"; fail=1; }
exit $fail
