#!/usr/bin/env bash
# Throughput of autoplay (whole games per second on one core, no drawing) and the cost of a
# rendered frame in the middle of a game. Run from the repository root after scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
games=${GAMES:-200}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Game rules do not depend on the frame step; the default 1/60 s step and a coarse 0.25 s step
# are both reported (a whole game is some 25 000 frames at 1/60 s).
for step in 0.0166667 0.25; do
  for mode in ai multi; do
    line=$(taskset -c 0 "$build/backgammon" --headless --fast --autoplay "$games" --mode "$mode" --seed 11 \
             --step "$step" --data-dir "$data/$mode-$step" | tail -n 1)
    gps=$(sed -E 's/.*"games_per_second":([0-9.eE+-]+).*/\1/' <<<"$line")
    verdict=$(awk -v g="$gps" 'BEGIN { print (g >= 25) ? "PASS" : "FAIL" }')
    echo "autoplay $mode, step $step s: $games games, $gps games/s on one core (target >= 25): $verdict"
  done
done
taskset -c 0 "$build/bench/autoplay/bench_frame" --window 1280x720
