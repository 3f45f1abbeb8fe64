#!/usr/bin/env bash
# Judges the strong player's chequer play with GNU Backgammon as an outside referee.
#
#   bench/strong/judge.sh [BUILD_DIR] [GAMES] [SEED]
#
# Plays GAMES seeded strong-against-strong games and GAMES casual-against-strong games with
# --autoplay, which records them as match files; imports each game into `gnubg -t` as a
# one-point match (no cube, no gammons: this game knows only the winner), analyses it and reads
# the chequer-play error total and the unforced moves of every player from `show statistics
# match`. Prints the error rate of the strong and the casual player in mEMG per move (an
# unforced move is one turn's play) and any warning gnubg gave while importing.
#
# gnubg is only run as a program here; nothing of it is used by the game. It judges by the
# standard rules, so a turn this game's rules allow but the standard rules do not (a value left
# unused, a high value bearing off from a low point) is judged as played. Needs Debian's gnubg
# (scripts/deps.sh --bench installs it). Takes a few minutes for 100 games.
set -euo pipefail
# split_games, shared with the other gnubg benchmarks.
source "$(cd "$(dirname "$0")" && pwd)/../common/gnubg_games.sh"

build=${1:-build}
games=${2:-100}
seed=${3:-1}
gnubg=$(command -v gnubg || echo /usr/games/gnubg)
[[ -x "$gnubg" ]] || { echo "judge.sh: gnubg not found (apt-get install gnubg)" >&2; exit 1; }
[[ -x "$build/backgammon" ]] || { echo "judge.sh: $build/backgammon not built" >&2; exit 1; }
jobs=${JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() {
  local name=$1 player=$2 opponent=$3
  mkdir -p "$work/$name/games"
  "$build/backgammon" --fast --step 0.1 --autoplay "$games" --mode ai --seed "$seed" --player "$player" \
    --opponent "$opponent" --data-dir "$work/$name" > /dev/null
  split_games "$(ls "$work/$name"/records/*.mat | head -1)" "$work/$name/games"
}

# Analyses the games of one directory; prints "name unforced error" per player and game, and
# the warnings.
judge() {
  local dir=$1
  ls "$dir"/games/*.mat | xargs -P "$jobs" -I{} sh -c '
    printf "import mat %s\nanalyse match\nshow statistics match\n" "$1" | "$2" -t -q > "$1.out" 2> "$1.err" || true
  ' _ {} "$gnubg"
  for out in "$dir"/games/*.mat.out; do
    awk '
      /^Player / { p1 = $2; p2 = $3 }
      /^Chequerplay statistics/ { cheq = 1 }
      /^Luck statistics/ { cheq = 0 }
      cheq && /^Unforced moves/ { u1 = $3; u2 = $4 }
      # "Error total EMG (MWC)   -0.257 (-12.837%)   -0.130 ( -6.518%)": the percentages in
      # brackets may hold a space, so they are dropped before the two totals are read.
      cheq && /^Error total EMG/ { line = $0; sub(/^Error total EMG \([^)]*\)/, "", line); gsub(/\([^)]*\)/, " ", line); split(line, v, " "); e1 = v[1]; e2 = v[2] }
      END { if (p1 != "") { print p1, u1, e1; print p2, u2, e2 } }
    ' "$out"
  done
  cat "$dir"/games/*.mat.err | grep -v '^$' | sort | uniq -c | sed 's/^/  gnubg says: /' >&2 || true
}

play strong strong strong
play casual casual strong

summary=$( { judge "$work/strong"; judge "$work/casual"; } )
echo "$summary" | awk -v games="$games" '
  { kind = ($1 ~ /^Strong/) ? "strong" : "casual"; u[kind] += $2; e[kind] += ($3 < 0 ? -$3 : $3) }
  END {
    for (k in u) if (u[k] > 0) printf "%s player: %.1f mEMG per move over %d unforced moves\n", k, 1000 * e[k] / u[k], u[k]
    printf "(%d strong-vs-strong and %d casual-vs-strong games; target for the strong player: at most 18, aim under 12)\n", games, games
  }' | sort
