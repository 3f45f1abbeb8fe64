#!/usr/bin/env bash
# Repeats the training runs that made the compiled-in nets (src/game/evaluator_net_weights.cpp),
# each on the previous one's output, rebuilding the training tool in between so that it starts
# from the nets just written:
#
#   1. temporal-difference self-play, 800000 games, rate 0.1, the contact net widened from the
#      earlier 48 hidden units to 96 (the race net keeps 48), seed 1;
#   2. one roll's look ahead as the target, 50000 games, rate 0.05, seed 3.
#
# The earlier nets these started from were trained the same way (the first run of
# bench_strong_train, from small random weights). THREADS (default 4) share the nets without
# locks, so a run with more than one thread is not repeated bit for bit; its strength is.
# About half an hour on four free cores. Then rebuild and judge with bench/strong/judge.sh.
#
# Tried on top of these and not kept: a third run towards one roll's look ahead (rate 0.03,
# seed 5, three threads, some 13 minutes for 10000 games) won 48 and 49 % of its 1000-game
# checks against the nets it started from, no better within their noise.
#
#   bench/strong/train.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
threads=${THREADS:-4}
weights=src/game/evaluator_net_weights.cpp
cmake --build "$build" --target bench_strong_train
"$build/bench/strong/bench_strong_train" 800000 "$threads" "$weights" 0.1 96 48 1 td
cmake --build "$build" --target bench_strong_train
"$build/bench/strong/bench_strong_train" 50000 "$threads" "$weights" 0.05 96 48 3 lookahead
