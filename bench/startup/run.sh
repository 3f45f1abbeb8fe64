#!/usr/bin/env bash
# Start-up benchmark: builds the game, bare_sdl and the driver, then times both programs under a
# private Xvfb with the software and the default renderer. Prints medians, ratios and PASS/FAIL.
#
#   bench/startup/run.sh [--runs N]        (BUILD_DIR=build by default)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build_dir=${BUILD_DIR:-build}

scripts/deps.sh --bench
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBG_BENCH=ON > /dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target backgammon bare_sdl bench_startup

exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build_dir/bench/startup/bench_startup" \
  --game "$build_dir/backgammon" --bare "$build_dir/bench/startup/bare_sdl" "$@"
