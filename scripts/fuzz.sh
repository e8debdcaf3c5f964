#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ (see fuzz/README.md).
#   scripts/fuzz.sh list                   names of the targets
#   scripts/fuzz.sh [targets|all] [secs]   fuzzes the targets (one name, or several
#                                          joined by commas), two at a time, one
#                                          process each (default: all, 600 s each)
#   scripts/fuzz.sh seeds                  writes the seed inputs into fuzz/corpus/
# New inputs are kept in build/fuzz/work/<target>; after a run those that add
# coverage are merged into fuzz/corpus/<target>. A finding is written to
# build/fuzz/findings/<target>/; copy it into fuzz/regressions/<target>/ with
# the fix, so that CI replays it from then on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
cd "$root"

need=(clang-19 libclang-rt-19-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  bash scripts/setup.sh
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 -DVESK_FUZZ=ON
fi

targets() { for f in fuzz/targets/*.cpp; do basename "$f" .cpp; done; }

what="${1:-all}"
secs="${2:-600}"

if [ "$what" = list ]; then
  targets
  exit 0
fi

if [ "$what" = seeds ]; then
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON >/dev/null
  cmake --build build/test -j4 --target fuzz_make_seeds
  ASAN_OPTIONS=detect_leaks=0 build/test/bin/fuzz_make_seeds fuzz/corpus
  exit 0
fi

run_one() {
  local t="$1"
  local work="$build/work/$t" findings="$build/findings/$t/"
  mkdir -p "$work" "$findings" "fuzz/corpus/$t"
  echo "== $t: $secs s"
  # One process, leaks and memory blow-ups count as findings. A picture of
  # the shapes target (at most 1 KB, played onto a cell and a page) must cost
  # what it shows: one that takes seconds is a finding too.
  local timeout=10
  [ "$t" = shapes ] && timeout=5
  "$build/bin/fuzz_$t" -max_total_time="$secs" -rss_limit_mb=2048 -malloc_limit_mb=300 \
    -timeout="$timeout" -print_final_stats=1 -artifact_prefix="$findings" \
    "$work" "fuzz/corpus/$t" >"$build/$t.log" 2>&1 || { echo "!! $t: finding, see $build/$t.log"; return 1; }
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$build/$t.log" | sed "s/^/   $t /"
  grep -E "cov: [0-9]+" "$build/$t.log" | tail -1 | sed "s/^/   $t /"
  # Keep only the inputs that add coverage, so that the committed corpus stays small.
  # Every input of the drawing target draws a whole picture twice: it keeps the
  # inputs that reach new edges only, so that its replay in CI stays within seconds.
  local merge=(-set_cover_merge=1)
  [ "$t" = draw ] || [ "$t" = shapes ] && merge=(-merge=1 -use_counters=0)
  local merged="$build/merged/$t"
  rm -rf "$merged" && mkdir -p "$merged"
  "$build/bin/fuzz_$t" "${merge[@]}" "$merged" "fuzz/corpus/$t" "$work" >"$build/$t.merge.log" 2>&1
  if [ -n "$(ls -A "$merged")" ]; then
    rm -rf "fuzz/corpus/$t" && mv "$merged" "fuzz/corpus/$t"
  fi
  echo "   $t corpus: $(ls "fuzz/corpus/$t" | wc -l) files, $(du -sk "fuzz/corpus/$t" | cut -f1) KiB"
}

if [ "$what" = all ]; then
  list=($(targets))
else
  IFS=, read -r -a list <<<"$what"
fi
# Built once, before any runs, so that two runs never build at the same time.
cmake --build "$build" -j4 --target "${list[@]/#/fuzz_}" >/dev/null

status=0
for ((i = 0; i < ${#list[@]}; i += 2)); do
  pids=()
  for t in "${list[@]:i:2}"; do
    run_one "$t" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
done
exit $status
