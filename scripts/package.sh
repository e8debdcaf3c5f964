#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and makes the
# Debian package of the whole suite from it: build/release/vesk_<version>_<arch>.deb,
# installed with "apt install ./build/release/vesk_*.deb". When lintian is
# installed, it checks the package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
# What the package holds: the programs, their libraries, the sample content and the icons.
cmake --build build/release -j4 --target vesk_editor_run
cd build/release
rm -f vesk_*.deb
cpack -G DEB
deb=$(ls vesk_*.deb)
if command -v lintian >/dev/null; then
  lintian "$deb"
fi
echo "Het pakket is build/release/$deb; installeren met: apt install ./build/release/$deb"
