#!/usr/bin/env bash
set -euo pipefail
# Starts the editor on a private X display, selects a cell, opens its context
# menu with the right mouse button and saves a screenshot.
#   bash tests/artefacts/context-menu-shot.sh OUT.png build/test/bin/VeskColor SET
out=$1; shift
disp=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X${disp}-lock" ]; do disp=$((disp + 1)); done
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
trap 'kill $ppid $wpid $xpid 2>/dev/null || true' EXIT
export DISPLAY=":$disp"
sleep 1
openbox >/dev/null 2>&1 & wpid=$!
unset QT_QPA_PLATFORM
"$@" >"${out%.png}.log" 2>&1 & ppid=$!
sleep 7
xdotool mousemove 200 200 click 1; sleep 0.5
xdotool mousemove 200 200 click 3; sleep 1
import -window root "$out"
