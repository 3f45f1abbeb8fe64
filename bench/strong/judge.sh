#!/usr/bin/env bash
# Judges the computer's chequer play with GNU Backgammon as an outside referee.
#
#   bench/strong/judge.sh [BUILD_DIR] [GAMES] [SEED] [LEVEL ...]
#
# For each LEVEL (casual, beginner, intermediate, advanced, expert, worldclass; default
# worldclass) plays GAMES seeded games of that level against itself with --autoplay (under the
# rules RULES=simplified|standard, the game's own by default), which records them as match
# files, and splits them into one-point matches, one game each (no cube, no gammons: this game
# knows only the winner). The LEVEL gnubg-0ply is gnubg itself: it plays GAMES seeded one-point
# games against itself in `gnubg -t`, both players at 0 plies (its fastest level), and exports
# each. Every game is then imported into a fresh `gnubg -t`, analysed the same way (gnubg's
# default analysis: 2 plies) and its chequer-play error total, unforced moves and moves marked
# very bad of both players read from `show statistics match`. Prints one line per level:
#
#   worldclass     4.40 mEMG per move,   2 very bad, over 3012 unforced moves of 40 self-play games
#
# (the error rate is the error total over the unforced moves, an unforced move being one
# turn's play) and any warning gnubg gave while importing, on standard error. The levels are
# played JOBS at a time and the games analysed JOBS at a time.
#
# gnubg is only run as a program here; nothing of it is used by the game. It judges by the
# standard rules, so a turn this game's rules allow but the standard rules do not (a value left
# unused, a high value bearing off from a low point) is judged as played; gnubg's own games are
# standard backgammon whatever RULES says. Needs Debian's gnubg (scripts/deps.sh --bench
# installs it). Takes about four seconds of CPU per game.
set -euo pipefail
# split_games, gnubg_self_play, analyse_games, judged_moves, import_warnings: shared with the
# other gnubg benchmarks.
source "$(cd "$(dirname "$0")" && pwd)/../common/gnubg_games.sh"

build=${1:-build}
games=${2:-40}
seed=${3:-1}
shift $(( $# < 3 ? $# : 3 ))
levels=("$@")
[[ ${#levels[@]} -gt 0 ]] || levels=(worldclass)
gnubg=$(command -v gnubg || echo /usr/games/gnubg)
[[ -x "$gnubg" ]] || { echo "judge.sh: gnubg not found (apt-get install gnubg)" >&2; exit 1; }
[[ -x "$build/backgammon" ]] || { echo "judge.sh: $build/backgammon not built" >&2; exit 1; }
jobs=${JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# play LEVEL: its games, one file each, in $work/LEVEL/games.
play() {
  local level=$1
  mkdir -p "$work/$level/games"
  if [[ $level == gnubg-0ply ]]; then
    gnubg_self_play "$gnubg" "$work/$level/games" "$games" "$seed" 1 0
    return
  fi
  "$build/backgammon" --fast --step 0.1 --autoplay "$games" --mode ai --seed "$seed" --player "$level" \
    --opponent "$level" --data-dir "$work/$level" ${RULES:+--rules "$RULES"} > /dev/null
  split_games "$(ls "$work/$level"/records/*.mat | head -1)" "$work/$level/games"
}

# Each level is one process (gnubg's games one after another), JOBS of them at a time.
for level in "${levels[@]}"; do
  (play "$level" || touch "$work/$level.failed") &
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
done
wait
for level in "${levels[@]}"; do
  [[ ! -e "$work/$level.failed" ]] || { echo "judge.sh: the games of $level could not be played" >&2; exit 1; }
done

mapfile -t files < <(for level in "${levels[@]}"; do ls "$work/$level"/games/*.mat; done)
analyse_games "$gnubg" "$jobs" "${files[@]}"
import_warnings "${files[@]}"
for level in "${levels[@]}"; do
  judged_moves "$work/$level"/games/*.mat | awk -v level="$level" -v games="$games" '
    { u += $1; e += $2; v += $3 }
    END { printf "%-12s %6.2f mEMG per move, %3d very bad, over %d unforced moves of %d self-play games\n", level, (u ? 1000 * e / u : 0), v, u, games }'
done
