#!/usr/bin/env bash
# Everything the computer's levels are measured by, side by side in one run. Run from anywhere
# after scripts/build.sh; needs Debian's gnubg (scripts/deps.sh --bench).
#
#   JOBS=4 bench/strong/run.sh
#
# One table row per level, Beginner to World class, and one for gnubg itself at 0 plies:
#  - the judge's error rate (mEMG per move) and moves marked very bad: GNU Backgammon's 2-ply
#    analysis of JUDGE_GAMES (40) seeded games of the level against itself, as judge.sh does
#    (under the game's own rules, or RULES=standard); gnubg 0-ply's own self-play games on the
#    same judge; the level's target band and whether it is met;
#  - the decision time, p50 / p99 / max in ms over every roll of the level's games against
#    itself (bench_strong time), each decision made on one thread and so on one core: GAMES
#    (1000) games at World class, LEVEL_GAMES (200) at the weaker levels, which are cheaper to
#    measure and far from the target; target p99 at most 150 ms.
# Then World class in the real game loop (bench_strong_loop: FRAME_GAMES games, 10, or the
# games that end within FRAME_SECONDS, 300): the longest frame of the computer's turns and the
# frames over 20 ms, and the wait before each of its moves; and the cube figures of
# bench/match/cube_judge.sh (CUBE_MATCHES 7-point matches, 20) as it prints them, or
# "cube: not measured" without it. Last an overall PASS or FAIL (exit status 1 on FAIL).
#
# The steps run one after another, each on up to JOBS cores, so that no step's timing shares
# the machine with another's. About 30 minutes with JOBS=4. The win rates against the casual
# player are bench/strong/winrate.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
build=${BUILD_DIR:-build}
jobs=${JOBS:-4}
seed=${SEED:-1}
judge_games=${JUDGE_GAMES:-40}
games=${GAMES:-1000}
level_games=${LEVEL_GAMES:-200}
frame_games=${FRAME_GAMES:-10}
frame_seconds=${FRAME_SECONDS:-300}
cube_matches=${CUBE_MATCHES:-20}
levels=(beginner intermediate advanced expert worldclass)
for tool in backgammon bench/strong/bench_strong bench/strong/bench_strong_loop; do
  [[ -x "$build/$tool" ]] || { echo "run.sh: $build/$tool not built" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
started=$SECONDS

# 1. The judge, all levels and gnubg 0-ply in one run of judge.sh.
JOBS=$jobs "$here/judge.sh" "$build" "$judge_games" "$seed" "${levels[@]}" gnubg-0ply > "$work/judge" 2> "$work/judge.err"

# 2. The decision times ("... p50 A ms, p99 B ms, max C ms ...").
for level in "${levels[@]}"; do
  n=$([[ $level == worldclass ]] && echo "$games" || echo "$level_games")
  "$build/bench/strong/bench_strong" time "$n" "$seed" "$level" "$jobs" "${RULES:-simplified}" > "$work/time-$level" || true
done

# 3. World class in the real game loop.
"$build/bench/strong/bench_strong_loop" --games "$frame_games" --seconds "$frame_seconds" --seed "$seed" \
  ${RULES:+--rules "$RULES"} > "$work/loop" 2> "$work/loop.err" || true

# 4. The cube.
if [[ -x bench/match/cube_judge.sh ]]; then
  JOBS=$jobs bench/match/cube_judge.sh "$build" "$cube_matches" "$seed" 2> "$work/cube.err" | grep '^cube: ' > "$work/cube" || true
  [[ -s "$work/cube" ]] || echo "cube: cube_judge.sh printed no figures ($(tail -n 1 "$work/cube.err"))" > "$work/cube"
else
  echo "cube: not measured" > "$work/cube"
fi

# The table.
rules_name=${RULES:-"the game's own"}
echo "bench/strong, seed $seed, JOBS $jobs, $rules_name rules"
printf "%-12s %9s %8s  %-26s %-5s  %-27s %7s %6s %-5s\n" level mEMG/move "very bad" "target (mEMG/move)" judge \
  "decision ms p50 / p99 / max" "CPU p99" games time
fail=0
for level in "${levels[@]}" gnubg-0ply; do
  read -r rate verybad < <(awk -v l="$level" '$1 == l { print $2, $6 }' "$work/judge")
  case $level in
    beginner) lo=25 hi=35 most=-1 ;;
    intermediate) lo=12 hi=18 most=-1 ;;
    advanced) lo=8 hi=12 most=-1 ;;
    expert) lo=4 hi=8 most=-1 ;;
    worldclass) lo=0 hi=2.5 most=2 ;;
    *) lo="" ;;
  esac
  if [[ -z ${rate:-} ]]; then
    band=${lo:+"$lo to $hi"} verdict=FAIL rate=- verybad=-
  elif [[ -z $lo ]]; then
    band="(reference)" verdict=-
  else
    band=$([[ $most -ge 0 ]] && echo "<= $hi, <= $most very bad" || echo "$lo to $hi")
    verdict=$(awk -v r="$rate" -v v="$verybad" -v lo="$lo" -v hi="$hi" -v m="$most" \
      'BEGIN { print (r >= lo && r <= hi && (m < 0 || v <= m)) ? "PASS" : "FAIL" }')
  fi
  [[ $verdict != FAIL ]] || fail=1
  times="-" cpu="" n="" tverdict="-"
  if [[ -s "$work/time-$level" ]]; then
    times=$(sed -nE '1s/.* over [0-9]+ rolls of ([0-9]+) games: p50 ([0-9.]+) ms, p99 ([0-9.]+) ms, max ([0-9.]+) ms.*/\2 \3 \4/p' "$work/time-$level" |
      awk '{ printf "%7.2f / %7.2f / %7.2f", $1, $2, $3 }')
    cpu=$(sed -nE '1s/.*CPU time p99 ([0-9.]+) ms.*/\1/p' "$work/time-$level")
    n=$(sed -nE '1s/.* rolls of ([0-9]+) games.*/\1/p' "$work/time-$level")
    tverdict=$(awk -v p="$(cut -d/ -f2 <<<"$times")" 'BEGIN { print (p + 0 <= 150) ? "PASS" : "FAIL" }')
  elif [[ $level != gnubg-0ply ]]; then
    tverdict=FAIL
  fi
  [[ $tverdict != FAIL ]] || fail=1
  name=$([[ $level == gnubg-0ply ]] && echo "gnubg 0-ply" || echo "$level")
  printf "%-12s %9s %8s  %-26s %-5s  %-27s %7s %6s %-5s\n" "$name" "$rate" "$verybad" "$band" "$verdict" "$times" "$cpu" "$n" "$tverdict"
done
echo "judge: gnubg's 2-ply analysis of $judge_games seeded self-play games a row, one-point matches; gnubg 0-ply's games are its own, standard rules"
echo "decision time: real time of every roll of each level's games against itself, a decision on one thread (one core), $jobs threads at once, and the thread's CPU time; World class over $games games, the weaker levels over $level_games; target p99 <= 150 ms"
sed 's/^ */judge: /' "$work/judge.err" | grep -v '^judge: $' || true
if [[ -s "$work/loop" ]]; then
  cat "$work/loop"
  grep -q FAIL "$work/loop" && fail=1
else
  echo "real game loop: bench_strong_loop printed nothing ($(tail -n 1 "$work/loop.err"))"
  fail=1
fi
cat "$work/cube"
grep -q 'FAIL' "$work/cube" && fail=1
echo "overall: $([[ $fail -eq 0 ]] && echo PASS || echo FAIL) ($(( (SECONDS - started) / 60 )) min)"
exit $fail
