#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (with AddressSanitizer
# and UndefinedBehaviorSanitizer, the test sources too) and runs every test. A
# compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Line tables are all a sanitizer's report needs; full debug information
# would make the build slower.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON -DVESK_WERROR=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build build/test
cd build/test
# Every test program runs its cases in a new random order each time, so that a
# case that needs another one before it shows at once; the seed is printed with
# a failure's output (GTEST_RANDOM_SEED replays it).
export GTEST_SHUFFLE="${GTEST_SHUFFLE:-1}"
# Twice as many tests as cores, and two more: the real-input tests spend more
# than half their time waiting for an X server, a window manager and the
# program they drive.
ctest --output-on-failure -j"$(( 2 * $(nproc) + 2 ))" --timeout 300
