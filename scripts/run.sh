#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the
# editor on the bundled sample sheet set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release
if [ ! -x build/release/bin/VeskColor ]; then
  echo "Alles is gebouwd, maar de editor VeskColor bestaat nog niet."
  echo "Draai de tests met: bash scripts/test.sh"
  exit 0
fi
exec build/release/bin/VeskColor "$@"
