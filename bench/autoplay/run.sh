#!/usr/bin/env bash
# Throughput of autoplay (whole games per second on one core, no drawing) and the cost of a
# rendered frame in the middle of a game. Run from the repository root after scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
games=${GAMES:-200}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for mode in ai multi; do
  line=$(taskset -c 0 "$build/backgammon" --headless --fast --autoplay "$games" --mode "$mode" --seed 11 \
           --data-dir "$data/$mode" | tail -n 1)
  gps=$(sed -E 's/.*"games_per_second":([0-9.eE+-]+).*/\1/' <<<"$line")
  verdict=$(awk -v g="$gps" 'BEGIN { print (g >= 25) ? "PASS" : "FAIL" }')
  echo "autoplay $mode: $games games, $gps games/s on one core (target >= 25): $verdict"
done
taskset -c 0 "$build/bench/autoplay/bench_frame" --window 1280x720
