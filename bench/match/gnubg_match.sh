#!/usr/bin/env bash
# Checks with GNU Backgammon, as an outside referee, that the match files of match play with the
# doubling cube are matches it reads in full: every game, every cube action, every score.
#
#   bench/match/gnubg_match.sh [BUILD_DIR] [MATCHES] [SEED]
#
# Plays MATCHES seeded 7-point matches under the standard rules through the real game with
# --autoplay --match 7, half casual against the casual computer, half strong against strong with
# two players on one screen, and has `gnubg -t` import each match file, analyse it (0-ply, quick)
# and show its statistics. Prints:
#   - the warnings gnubg gives while importing (lines that speak of an invalid move, an error, a
#     failure or something unknown; target 0);
#   - the matches whose final score gnubg shows differs from the one autoplay reported (target 0):
#     a lost pass, a doubled value or a gammon read wrongly shows there;
#   - the matches whose analysis has cube decisions with at least one double (target: all of
#     them), and the doubles, takes and passes gnubg counts against those of the records.
# Exit status 1 when a target is missed. gnubg is only run as a program; nothing of it is used
# by the game. Needs Debian's gnubg (scripts/deps.sh --bench).
set -euo pipefail

build=${1:-build}
matches=${2:-20}
seed=${3:-1}
gnubg=$(command -v gnubg || echo /usr/games/gnubg)
[[ -x "$gnubg" ]] || { echo "gnubg_match.sh: gnubg not found (apt-get install gnubg)" >&2; exit 1; }
[[ -x "$build/backgammon" ]] || { echo "gnubg_match.sh: $build/backgammon not built" >&2; exit 1; }
jobs=${JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# play NAME MODE PLAYER OPPONENT COUNT
play() {
  local name=$1 mode=$2 player=$3 opponent=$4 count=$5
  mkdir -p "$work/$name"
  "$build/backgammon" --fast --step 0.1 --autoplay "$count" --match 7 --mode "$mode" --seed "$seed" \
    --rules standard --player "$player" --opponent "$opponent" --data-dir "$work/$name" > "$work/$name/autoplay.out"
}

half=$(( (matches + 1) / 2 ))
play casual ai casual casual "$half"
play strong multi strong strong "$(( matches - half ))"

# One gnubg per match file: import, analyse, statistics, score.
ls "$work"/*/records/*.mat | xargs -P "$jobs" -I{} sh -c '
  printf "set analysis chequerplay evaluation plies 0\nset analysis cubedecision evaluation plies 0\nimport mat %s\nanalyse match\nshow statistics match\nshow score\n" "$1" |
    "$2" -t -q > "$1.out" 2>&1 || true
' _ {} "$gnubg"

files=$(ls "$work"/*/records/*.mat | wc -l)
# (the statistics have "Error" lines of their own: figures, not complaints)
pattern="invalid|illegal|unknown|cannot|could not|fail|warning"
warnings=$(cat "$work"/*/records/*.mat.out | grep -viE "^Error (total|rate)" | grep -ciE "$pattern" || true)
# Final scores: autoplay's match lines against gnubg's "show score", file by file, in the order
# the files were written.
wrong=0
with_cube=0
for name in casual strong; do
  mapfile -t reported < <(grep '^{"match":[0-9]*,"length"' "$work/$name/autoplay.out" | sed 's/.*"score":\[\([0-9]*\),\([0-9]*\)\].*/\1 \2/')
  i=0
  for f in $(ls -tr "$work/$name"/records/*.mat); do
    got=$(grep -o "is: .*(match to" "$f.out" | sed 's/is: [^ ]* \([0-9]*\), [^ ]* \([0-9]*\) (match to/\1 \2/' | tail -1)
    if [[ "$got" != "${reported[$i]:-}" ]]; then
      wrong=$((wrong + 1))
      echo "  score differs in $(basename "$f"): gnubg '$got', autoplay '${reported[$i]:-none}'"
    fi
    doubles=$(awk '/^Doubles / { print $2 + $3 }' "$f.out" | tail -1)
    [[ ${doubles:-0} -gt 0 ]] && with_cube=$((with_cube + 1))
    i=$((i + 1))
  done
done
sum() { cat "$work"/*/records/*.mat.out | awk -v k="$1" '$1 == k && NF == 3 { n += $2 + $3 } END { print n + 0 }'; }
g_doubles=$(sum Doubles)
g_takes=$(sum Takes)
g_passes=$(sum Passes)
r_doubles=$(cat "$work"/*/records/*.mat | grep -o "Doubles =>" | wc -l)
r_takes=$(cat "$work"/*/records/*.mat | grep -o " Takes" | wc -l)
r_passes=$(cat "$work"/*/records/*.mat | grep -o " Drops" | wc -l)
games=$(cat "$work"/*/records/*.mat | grep -c "^ Game " || true)

verdict() { if [[ $1 -eq 0 ]]; then echo PASS; else echo FAIL; fi; }
status=0
[[ $warnings -eq 0 && $wrong -eq 0 && $with_cube -eq $files && $files -eq $matches ]] || status=1
echo "7-point matches with the cube, standard rules, seed $seed: $files match files, $games games"
echo "  warnings gnubg gives on import:         $warnings (target 0) $(verdict "$warnings")"
echo "  final scores gnubg reads differently:   $wrong (target 0) $(verdict "$wrong")"
echo "  matches with doubles in gnubg's cube statistics: $with_cube of $files $(verdict $((files - with_cube)))"
echo "  cube actions, gnubg / records: doubles $g_doubles / $r_doubles, takes $g_takes / $r_takes, passes $g_passes / $r_passes INFO"
if [[ $warnings -ne 0 ]]; then
  cat "$work"/*/records/*.mat.out | grep -viE "^Error (total|rate)" | grep -iE "$pattern" | head -5 | sed 's/^/  e.g. /'
fi
exit $status
