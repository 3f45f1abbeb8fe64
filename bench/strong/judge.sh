#!/usr/bin/env bash
# Judges the computer's chequer play with GNU Backgammon as an outside referee.
#
#   bench/strong/judge.sh [BUILD_DIR] [GAMES] [SEED] [LEVEL ...]
#
# For each LEVEL (casual, beginner, intermediate, advanced, expert, worldclass; default
# worldclass) plays GAMES seeded games of that level against itself with --autoplay (under the
# rules RULES=simplified|standard, the game's own by default), which
# records them as match files; imports each game into `gnubg -t` as a one-point match (no cube,
# no gammons: this game knows only the winner), analyses it (gnubg's default analysis: 2-ply)
# and reads the chequer-play error total, the unforced moves and the moves marked very bad of
# both players from `show statistics match`. Prints per level the error rate in mEMG per move
# (an unforced move is one turn's play), the very bad moves and any warning gnubg gave while
# importing.
#
# gnubg is only run as a program here; nothing of it is used by the game. It judges by the
# standard rules, so a turn this game's rules allow but the standard rules do not (a value left
# unused, a high value bearing off from a low point) is judged as played. Needs Debian's gnubg
# (scripts/deps.sh --bench installs it). Takes about four seconds of CPU per game.
set -euo pipefail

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

# Splits a match file into one file per game, each a one-point match.
split_games() {
  local file=$1 out=$2
  awk -v out="$out" '
    /^;/ { header = header $0 "\n"; next }
    /point match/ { next }
    /^ Game [0-9]+/ { n++; f = sprintf("%s/game-%04d.mat", out, n); printf "%s\n 1 point match\n\n Game 1\n", header > f; next }
    n > 0 { print >> f }
  ' "$file"
}

play() {
  local level=$1
  mkdir -p "$work/$level/games"
  "$build/backgammon" --fast --step 0.1 --autoplay "$games" --mode ai --seed "$seed" --player "$level" \
    --opponent "$level" --data-dir "$work/$level" ${RULES:+--rules "$RULES"} > /dev/null
  split_games "$(ls "$work/$level"/records/*.mat | head -1)" "$work/$level/games"
}

# Analyses the games of one directory; prints "unforced error verybad" per player and game,
# and the warnings on stderr.
judge() {
  local dir=$1
  ls "$dir"/games/*.mat | xargs -P "$jobs" -I{} sh -c '
    printf "import mat %s\nanalyse match\nshow statistics match\n" "$1" | "$2" -t -q > "$1.out" 2> "$1.err" || true
  ' _ {} "$gnubg"
  for out in "$dir"/games/*.mat.out; do
    awk '
      /^Chequerplay statistics/ { cheq = 1 }
      /^Luck statistics/ { cheq = 0 }
      cheq && /^Unforced moves/ { u1 = $3; u2 = $4 }
      cheq && /^Moves marked very bad/ { v1 = $5; v2 = $6 }
      # "Error total EMG (MWC)   -0.257 (-12.837%)   -0.130 ( -6.518%)": the percentages in
      # brackets may hold a space, so they are dropped before the two totals are read.
      cheq && /^Error total EMG/ { line = $0; sub(/^Error total EMG \([^)]*\)/, "", line); gsub(/\([^)]*\)/, " ", line); split(line, v, " "); e1 = v[1]; e2 = v[2] }
      END { if (u1 != "") { print u1, e1, v1; print u2, e2, v2 } }
    ' "$out"
  done
  cat "$dir"/games/*.mat.err | grep -v '^$' | sort | uniq -c | sed 's/^/  gnubg says: /' >&2 || true
}

for level in "${levels[@]}"; do
  play "$level"
  judge "$work/$level" | awk -v level="$level" -v games="$games" '
    { u += $1; e += ($2 < 0 ? -$2 : $2); v += $3 }
    END { printf "%-12s %6.2f mEMG per move, %3d very bad, over %d unforced moves of %d self-play games\n", level, (u ? 1000 * e / u : 0), v, u, games }'
done
