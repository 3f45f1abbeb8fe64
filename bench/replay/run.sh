#!/usr/bin/env bash
# A large recording loaded and played back frame by frame (without the game): the peak memory
# against the file's size, the longest frame's reading, PASS/FAIL.
#
#   bench/replay/run.sh [--frames N] [--events N]      (BUILD_DIR=build by default)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBG_BENCH=ON > /dev/null
cmake --build "$build_dir" --parallel 4 --target bench_replay > /dev/null
exec taskset -c 0 "$build_dir/bench/replay/bench_replay" "$@"
