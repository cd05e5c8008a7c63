#!/usr/bin/env bash
# Which run mode a command line reaches in the real program: the desktop options come out first,
# and everything else follows the switch table ("-s..." is the saver, "--" alone the
# configuration dialog). Run without a display, the saver and the test mode say that a window
# cannot be opened, the dialog modes that the dialog needs a desktop; a usage error exits 2.
set -u
bin=$(realpath "${1:?frostpane}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work HOME=$work
unset DISPLAY WAYLAND_DISPLAY XSCREENSAVER_WINDOW ZVTScreenFiles
fail=0

mode_of() {  # mode_of ARGS...: saver, dialog, usage or "other (status, text)"
  local out rc
  out=$("$bin" "$@" 2>&1 </dev/null); rc=$?
  if [ $rc -eq 1 ] && grep -q 'a window cannot be opened' <<<"$out"; then echo saver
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
usage|--scale
usage|--set
usage|-scale 9
usage|--frobnicate
usage|--s
CASES
exit $fail
