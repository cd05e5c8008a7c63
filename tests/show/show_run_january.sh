#!/bin/bash
# The built-in show's days of January (Season days 32-62) run headless from 17:00 without an
# error screen or a message box (see run_days.bash for the days and the length of the run).
# Usage: bash show_run_january.sh <frostpane> <builddir>
set -u
. "$(dirname "$0")/run_days.bash"
run_days "$1" "$2" 32 62
