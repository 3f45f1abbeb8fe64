#!/usr/bin/env bash
# The mode-selection screen's frame while its pages are dragged, and the change from it into a
# drawn game board, on the off-screen software renderer at 1280x720 (one core). Prints the
# figures, their ratios to the targets and PASS/FAIL.
#
#   bench/menus/run.sh [--frames N] [--changes N]      (BUILD_DIR=build by default)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBG_BENCH=ON > /dev/null
cmake --build "$build_dir" --parallel 6 --target bench_menus
exec taskset -c 0 "$build_dir/bench/menus/bench_menus" --window 1280x720 "$@"
