#!/usr/bin/env bash
# The dice panel's reading of the records folder: a folder of many games and a 1 GiB sparse match
# file, read a slice per frame. Prints the longest slice, the frames it took, the memory, the
# ratios to the targets and PASS/FAIL.
#
#   bench/records/run.sh [--games N] [--files N]      (BUILD_DIR=build by default)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBG_BENCH=ON > /dev/null
cmake --build "$build_dir" --parallel 4 --target bench_records > /dev/null
exec taskset -c 0 "$build_dir/bench/records/bench_records" "$@"
