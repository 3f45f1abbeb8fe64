#!/usr/bin/env bash
# The strong player's win rates in the real game: seeded whole games of --autoplay through the
# scenes and controls, each pairing on one core. Run from anywhere after scripts/build.sh.
#
#   GAMES=1000 bench/strong/winrate.sh
#
# Prints, each with its 95 % (Wilson) interval and a PASS/FAIL against the target:
#  - strong (side one) against casual (the computer): strong wins at least 95 %;
#  - casual (side one) against strong (the computer): strong wins at least 95 %;
#  - strong against strong: each side wins 45 to 55 %.
# The three pairings run at once, on cores 0, 1 and 2 (CORES="0 1 2"). bench/strong/run.sh
# prints the judge's figures, the decision times and the frames.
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

play() {  # core player opponent -> summary line
  local core=$1
  shift
  taskset -c "$core" "$build/backgammon" --fast --step 0.1 --autoplay "$games" --mode ai --seed "$seed" \
    --player "$1" --opponent "$2" --data-dir "$data/$1-$2" | tail -n 1
}

read -r -a cores <<<"${CORES:-0 1 2}"
play "${cores[0]}" strong casual > "$data/sc" &
play "${cores[1 % ${#cores[@]}]}" casual strong > "$data/cs" &
play "${cores[2 % ${#cores[@]}]}" strong strong > "$data/ss" &
wait
w=$(side_one_wins "$(cat "$data/sc")")
report "strong (side one) against casual" "$w" "$games" 95 100
w=$(side_one_wins "$(cat "$data/cs")")
report "strong (the computer) against casual" "$((games - w))" "$games" 95 100
w=$(side_one_wins "$(cat "$data/ss")")
report "strong against strong, side one" "$w" "$games" 45 55
report "strong against strong, side two" "$((games - w))" "$games" 45 55
