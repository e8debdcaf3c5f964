#!/usr/bin/env bash
set -euo pipefail
# Starts the editor on a private X display, double-clicks the empty cell of
# the sample set's first sheet to open its drawing window, draws a rectangle
# and an ellipse with the toolbar's tools and saves a screenshot.
#   bash tests/artefacts/drawing-window-shot.sh OUT.png build/test/bin/VeskColor SET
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
xdotool mousemove 430 352 click 1; sleep 0.5
xdotool mousemove 430 352 click --repeat 2 --delay 80 1; sleep 1.5
xdotool mousemove 258 52 click 1; sleep 0.5
xdotool mousemove 157 261 mousedown 1 mousemove 250 350 mousemove 366 470 mouseup 1; sleep 0.5
xdotool mousemove 308 52 click 1; sleep 0.5
xdotool mousemove 300 230 mousedown 1 mousemove 400 300 mousemove 520 380 mouseup 1; sleep 1
import -window root "$out"
