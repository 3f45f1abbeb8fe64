#!/usr/bin/env bash
# The strong player in the real game: seeded whole games of --autoplay through the scenes and
# controls, and its decision time. Run from anywhere after scripts/build.sh.
#
#   GAMES=1000 bench/strong/run.sh
#
# Prints, each with its 95 % (Wilson) interval and a PASS/FAIL against the target:
#  - strong (side one) against casual (the computer): strong wins at least 95 %;
#  - casual (side one) against strong (the computer): strong wins at least 95 %;
#  - strong against strong: each side wins 45 to 55 %;
# then World class's decision time over every roll of GAMES games against itself, on one core
# (p50, p99, max; target p99 at most 150 ms), and the longest frame of the computer's turns as
# the game runs them (the plan made on a worker during the half-second wait; FRAME_GAMES games,
# 10 by default, each move half a second of real time; target: none over 20 ms).
# bench/strong/judge.sh asks GNU Backgammon for each level's error rate.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
games=${GAMES:-1000}
seed=${SEED:-1}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# wins of side one in the summary line ("PLAYER_1":n)
side_one_wins() { sed -E 's/.*"PLAYER_1":([0-9]+).*/\1/; t; s/.*/0/' <<<"$1"; }

report() {  # label wins games low high
  awk -v label="$1" -v w="$2" -v n="$3" -v lo="$4" -v hi="$5" 'BEGIN {
    z = 1.96; p = w / n
    mid = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    verdict = (100 * p >= lo && 100 * p <= hi) ? "PASS" : "FAIL"
    printf "%s: %d of %d games, %.1f %% (95 %% interval %.1f to %.1f %%), target %g to %g %%: %s\n",
           label, w, n, 100 * p, 100 * (mid - half), 100 * (mid + half), lo, hi, verdict
  }'
}

play() {  # player opponent -> summary line
  taskset -c 0 "$build/backgammon" --fast --step 0.1 --autoplay "$games" --mode ai --seed "$seed" \
    --player "$1" --opponent "$2" --data-dir "$data/$1-$2" | tail -n 1
}

line=$(play strong casual); w=$(side_one_wins "$line")
report "strong (side one) against casual" "$w" "$games" 95 100
line=$(play casual strong); w=$(side_one_wins "$line")
report "strong (the computer) against casual" "$((games - w))" "$games" 95 100
line=$(play strong strong); w=$(side_one_wins "$line")
report "strong against strong, side one" "$w" "$games" 45 55
report "strong against strong, side two" "$((games - w))" "$games" 45 55
taskset -c 0 "$build/bench/strong/bench_strong" time "$games" "$seed" worldclass || true
taskset -c 0 "$build/bench/strong/bench_strong" frames "${FRAME_GAMES:-10}" "$seed" || true
