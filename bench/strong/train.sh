#!/usr/bin/env bash
# Repeats the training runs that made the compiled-in nets (src/game/evaluator_net_weights.cpp),
# each on the previous one's output, rebuilding the training tool in between so that it starts
# from the nets just written:
#
#   1. temporal-difference self-play, 800000 games, rate 0.1, the contact net widened from the
#      earlier 48 hidden units to 96 (the race net keeps 48), seed 1;
#   2. one roll's look ahead as the target, 50000 games, rate 0.05, seed 3;
#   3. eight inputs added (the rearmost checker's escapes, the pips to break contact, entering
#      against a closed board, the wall in front of the rearmost checker, for each side): the
#      nets of step 2 widened with no weight on them (widen_inputs.py, the same judgement), then
#      temporal-difference self-play, 500000 games, rate 0.05, seed 21 (stopped there by hand
#      from a run of 1000000; its win rate against the start no longer moved);
#   4. fitted to two rolls' look ahead: the positions of 3000 games and the ends not played,
#      scored by the nets two rolls ahead, 12 passes at rate 0.03, seed 12;
#   5. the same again on the nets of step 4: 10 passes at rate 0.02, seed 13.
#
# Steps 4 and 5 are what took the nets past plain self-play, by the judge (bench/strong/judge.sh,
# 200 games, and World class over five runs of 40): Expert 6.88 mEMG per move before step 3,
# 6.50 after it, 5.84 after 4 and 5.40 after 5; World class 4.46, 4.29 (after 4) and 3.89.
# The earlier nets these started from were trained the same way (the first run of
# bench_strong_train, from small random weights). THREADS (default 4) share the nets without
# locks in the self-play steps, so those are not repeated bit for bit; their strength is. The
# fitted steps give the same nets whatever THREADS is. About an hour and a half on twelve free
# cores. Then rebuild, judge with bench/strong/judge.sh, and measure the cube's calibration
# again (bench_cube_calibration; kStandardCalibration in src/game/cube_decider.cpp).
#
# Tried and not kept: a third run towards one roll's look ahead (rate 0.03, seed 5, three threads,
# some 13 minutes for 10000 games) won 48 and 49 % of its 1000-game checks against the nets it
# started from, no better within their noise.
#
#   bench/strong/train.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
threads=${THREADS:-4}
weights=src/game/evaluator_net_weights.cpp
# Steps 1 and 2 ran on the source of the commit below, whose nets had 208 inputs (its own
# train.sh repeats them); from there on:
git show 88e44c6:src/game/evaluator_net_weights.cpp > "$weights"
python3 bench/strong/widen_inputs.py "$weights" "$weights" 208 216
cmake --build "$build" --target bench_strong_train
"$build/bench/strong/bench_strong_train" 500000 "$threads" "$weights" 0.05 96 48 21 td
cmake --build "$build" --target bench_strong_train
"$build/bench/strong/bench_strong_train" 3000 "$threads" "$weights" 0.03 96 48 12 fit 12 2
cmake --build "$build" --target bench_strong_train
"$build/bench/strong/bench_strong_train" 3000 "$threads" "$weights" 0.02 96 48 13 fit 10 2
