#!/usr/bin/env bash
# Idle benchmark: builds the game, bare_idle and the driver, then measures the game's CPU in
# each of its still and nearly still states under a private Xvfb, with SDL's software renderer,
# against the bare program. Prints cores, ratios and PASS/FAIL.
#
#   bench/idle/run.sh [--seconds 5] [--settle 4]       (BUILD_DIR=build by default)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build_dir=${BUILD_DIR:-build}

scripts/deps.sh --bench
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBG_BENCH=ON > /dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target backgammon bare_idle bench_idle

export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER-software}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy}
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build_dir/bench/idle/bench_idle" \
  --game "$build_dir/backgammon" --bare "$build_dir/bench/idle/bare_idle" "$@"
