#!/usr/bin/env bash
# Builds the tests of the code that runs threads (the device link, the
# simulated device, the editor's transfer, the transfer tools and the editor
# starting them) with ThreadSanitizer in build/tsan and runs them. The first race ends its test
# program. scripts/tsan.supp names what is left out: only the uninstrumented
# libraries beneath us, never our own code.
# The tree is optimised as a release is (-O2, asserts off) and warnings fail
# it: some warnings (-Warray-bounds, unused variables kept for asserts) appear
# only there, and the threaded tests run several times faster than unoptimised.
# Line tables are enough for a race's stacks; full debug information would
# make this tree a third slower to build.
#   scripts/tsan.sh            build and run
#   scripts/tsan.sh -R Linkor  only the tests whose name matches (ctest -R)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

tests=(vesk_simdevice_tests Linkor_tests editor_transfer_tests vesk_tools_tests vesk_tools_editor_tests)

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_TSAN=ON -DVESK_WERROR=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
# The build runs programs of its own (the icon drawer, the sample makers), built
# with the sanitizer too: they run under the same suppressions as the tests.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=4 suppressions=$root/scripts/tsan.supp ${TSAN_OPTIONS:-}"
# The tests also read the sample content and start the programs the editor run builds.
cmake --build build/tsan --target "${tests[@]}" vesk_editor_run

# A long test program runs as several shares, named <program>_0, _1, ...
pattern="^($(IFS='|'; echo "${tests[*]}"))(_[0-9]+)?\$"
if [ "${1:-}" = -R ] && [ -n "${2:-}" ]; then
  pattern="$2"
fi
cd build/tsan
ctest --output-on-failure -j"$(nproc)" --timeout 900 -R "$pattern"
