#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the
# editor VeskColor on the sample sheet set that the build writes. Arguments
# are passed to VeskColor instead (a set's base name).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target vesk_editor_run

if [ ! -x build/release/bin/VeskColor ]; then
  echo "Alles is gebouwd, maar de editor VeskColor is niet gemaakt."
  echo "Draai de tests met: bash scripts/test.sh"
  exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Er is geen beeldscherm: DISPLAY en WAYLAND_DISPLAY zijn niet gezet, dus VeskColor kan niet worden getoond."
  echo "Alles is gebouwd. Draai de tests (ook die de editor zonder beeldscherm starten) met: bash scripts/test.sh"
  exit 0
fi

if [ "$#" -gt 0 ]; then
  exec build/release/bin/VeskColor "$@"
fi

# The sample set: the first sheet file the build wrote, without its extension.
first=$(find build/release/samples -type f -iname '*.k01' 2>/dev/null | sort | head -n 1 || true)
if [ -z "$first" ]; then
  echo "De voorbeeldbladen zijn niet gevonden; VeskColor start zonder bladen."
  exec build/release/bin/VeskColor
fi
echo "VeskColor start met de voorbeeldbladen ${first%.*}"
exec build/release/bin/VeskColor "${first%.*}"
