#!/usr/bin/env bash
# Starts the simulated device on a pseudo-terminal and enters it in the serial
# port list as COM 7, holding the transfer tools' sample word lists, pages and
# speech, so that Parvex and Tramlo (and the editor) can be tried by hand
# without a device. Then, in another terminal:
#   cd build/release/samples/tools-voorbeeld && ../../bin/Parvex
#   cd build/release/samples/tools-voorbeeld && ../../bin/Tramlo
# Options go to the device: --com N, --soort C|V|c, --versie 3.12.
# Ctrl+C stops the device and takes the port out of the list again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target vesk_simdevice_run Parvex Tramlo vesk_tool_samples
exec build/release/bin/vesk_simdevice --map build/release/samples/tools-voorbeeld "$@"
