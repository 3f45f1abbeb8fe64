#!/usr/bin/env bash
# Preference writes per frame through the real SQLite store: while autoplay plays against the
# computer, and while a game waits for its first roll and the main menu waits (nothing pressed).
# Prints the counts, the ratios to the targets and PASS/FAIL.
#
#   bench/prefs/run.sh [--games N] [--idle-frames N]      (BUILD_DIR=build by default)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBG_BENCH=ON > /dev/null
cmake --build "$build_dir" --parallel 4 --target bench_prefs > /dev/null
exec taskset -c 0 "$build_dir/bench/prefs/bench_prefs" "$@"
