#!/usr/bin/env bash
# Checks with GNU Backgammon, as an outside referee, that games played under the standard
# rules (--rules standard) are standard backgammon.
#
#   bench/rules/gnubg_rules.sh [BUILD_DIR] [GAMES] [SEED]
#
# Plays GAMES seeded standard-rules games through the real game with --autoplay, a quarter in
# each pairing of the casual and the strong player (casual-casual and casual-strong against the
# computer, strong-casual and strong-strong with two players on one screen), and imports each
# game of the match files they record into `gnubg -t` as a one-point match. Prints:
#   - the "Invalid move" warnings gnubg gives while importing (target 0);
#   - the plays that are not among gnubg's own legal plays for their position and roll (target
#     0): gnubg's import accepts any play it can carry out, a play that leaves a die unused
#     when both could be played included, so each play is also looked up in gnubg's list of
#     legal plays (legal_plays.py, run inside gnubg);
#   - for comparison the same two figures for GAMES/4 games under the game's own simplified
#     rules, which allow plays the standard rules do not (INFO, no target).
# Exit status 1 when a target is missed. gnubg is only run as a program; nothing of it is used
# by the game. Needs Debian's gnubg (scripts/deps.sh --bench). About a minute for 200 games.
set -euo pipefail

build=${1:-build}
games=${2:-200}
seed=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
gnubg=$(command -v gnubg || echo /usr/games/gnubg)
[[ -x "$gnubg" ]] || { echo "gnubg_rules.sh: gnubg not found (apt-get install gnubg)" >&2; exit 1; }
[[ -x "$build/backgammon" ]] || { echo "gnubg_rules.sh: $build/backgammon not built" >&2; exit 1; }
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

# play NAME RULES MODE PLAYER OPPONENT COUNT
play() {
  local name=$1 rules=$2 mode=$3 player=$4 opponent=$5 count=$6
  mkdir -p "$work/$name/games"
  "$build/backgammon" --fast --step 0.1 --autoplay "$count" --mode "$mode" --seed "$seed" --rules "$rules" \
    --player "$player" --opponent "$opponent" --data-dir "$work/$name" > /dev/null
  for f in "$work/$name"/records/*.mat; do split_games "$f" "$work/$name/games"; done
}

# Imports every game of the given folders; prints "invalid N plays P illegal M".
judge() {
  for d in "$@"; do ls "$d"/games/*.mat; done | xargs -P "$jobs" -I{} sh -c '
    printf "import mat %s\nload python %s\n" "$1" "$3" | "$2" -t -q > "$1.out" 2>&1 || true
  ' _ {} "$gnubg" "$here/legal_plays.py"
  local invalid plays illegal
  invalid=$(for d in "$@"; do cat "$d"/games/*.mat.out; done | grep -c "Invalid move" || true)
  plays=$(for d in "$@"; do cat "$d"/games/*.mat.out; done | awk '/^plays / { n += $2 } END { print n + 0 }')
  illegal=$(for d in "$@"; do cat "$d"/games/*.mat.out; done | awk '/^plays / { n += $4 } END { print n + 0 }')
  echo "$invalid $plays $illegal"
}

quarter=$(( (games + 3) / 4 ))
play cc standard ai casual casual "$quarter"
play cs standard ai casual strong "$quarter"
play sc standard multi strong casual "$quarter"
play ss standard multi strong strong "$quarter"
play simple simplified ai casual casual "$quarter"

read -r invalid plays illegal < <(judge "$work/cc" "$work/cs" "$work/sc" "$work/ss")
read -r s_invalid s_plays s_illegal < <(judge "$work/simple")
imported=$(ls "$work"/{cc,cs,sc,ss}/games/*.mat | wc -l)

verdict() { if [[ $1 -eq 0 ]]; then echo PASS; else echo FAIL; fi; }
status=0
[[ $invalid -eq 0 && $illegal -eq 0 ]] || status=1
echo "standard rules, $imported games ($plays plays, seed $seed):"
echo "  invalid moves gnubg reports on import: $invalid (target 0) $(verdict "$invalid")"
echo "  plays not among gnubg's legal plays:   $illegal (target 0) $(verdict "$illegal")"
if [[ $status -ne 0 ]]; then
  grep -h "^ILLEGAL\|Invalid move" "$work"/{cc,cs,sc,ss}/games/*.mat.out | head -5 | sed 's/^/  e.g. /'
fi
echo "simplified rules, $(ls "$work"/simple/games/*.mat | wc -l) games ($s_plays plays), for comparison:"
echo "  invalid moves gnubg reports on import: $s_invalid INFO"
echo "  plays not among gnubg's legal plays:   $s_illegal INFO"
grep -h "^ILLEGAL" "$work"/simple/games/*.mat.out | head -2 | sed 's/^/  e.g. /' || true
exit $status
