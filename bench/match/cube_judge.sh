#!/usr/bin/env bash
# Judges the World class player's match play, its cube decisions above all, with GNU Backgammon
# (gnubg) as an outside referee, side by side with gnubg's own 0-ply player on the same judge.
#
#   bench/match/cube_judge.sh [BUILD_DIR] [MATCHES] [SEED]
#
# 1. Plays MATCHES (20) seeded 7-point matches of World class against itself under the standard
#    rules through the real game (--autoplay, two players on one screen), and has `gnubg -t`
#    import each match file and analyse it at 2 plies (chequer play and cube).
# 2. Has gnubg play MATCHES 7-point matches against itself, both players at 0 plies for chequer
#    play and cube, seeded (`set seed SEED*1000+i`), saves each and analyses it in a fresh gnubg
#    the same way.
# From each analysis' `show statistics match`, both players summed over the matches:
#   - the cube decisions' error total and the "close or actual" decisions: mEMG per close
#     decision (target <= 10);
#   - the overall error total over the unforced moves and the close cube decisions, gnubg's own
#     "Overall statistics" rate: mEMG per move (target: ours within 1.5x of gnubg 0-ply's).
# One line per player with its figures as name/value pairs, then one per target, for other
# scripts to grep:
#   cube: worldclass matches 20 analysed 20 close 239 cube_error_emg 11.134 cube_memg_per_close
#         46.59 moves 3288 overall_error_emg 42.669 overall_memg_per_move 12.10   (one line)
#   cube: gnubg-0ply matches 20 ...
#   cube: verdict cube_memg_per_close ... PASS|FAIL
#   cube: verdict overall_ratio ... PASS|FAIL
# Exit status 1 when a target is missed. gnubg is only run as a program; nothing of it is used
# by the game. OURS_ONLY=1 plays and judges World class alone (its line only, status 0);
# KEEP_DIR=DIR keeps the match files and the analyses. Needs Debian's gnubg (scripts/deps.sh
# --bench). JOBS (4) gnubg processes at a time.
set -euo pipefail

build=${1:-build}
matches=${2:-20}
seed=${3:-1}
gnubg=$(command -v gnubg || echo /usr/games/gnubg)
[[ -x "$gnubg" ]] || { echo "cube_judge.sh: gnubg not found (apt-get install gnubg)" >&2; exit 1; }
[[ -x "$build/backgammon" ]] || { echo "cube_judge.sh: $build/backgammon not built" >&2; exit 1; }
jobs=${JOBS:-4}
work=$(mktemp -d)
# KEEP_DIR=DIR keeps the match files and gnubg's analyses there.
trap '[[ -n "${KEEP_DIR:-}" ]] && mkdir -p "$KEEP_DIR" && cp -r "$work"/. "$KEEP_DIR"/; rm -rf "$work"' EXIT

# The analysis both sides get: 2 plies, chequer play and cube.
analysis="set analysis chequerplay evaluation plies 2
set analysis cubedecision evaluation plies 2"

# Ours: World class against itself.
mkdir -p "$work/ours"
"$build/backgammon" --fast --step 0.1 --autoplay "$matches" --match 7 --mode multi --seed "$seed" \
  --rules standard --player worldclass --opponent worldclass --data-dir "$work/ours" > "$work/ours/autoplay.out"

# gnubg 0-ply against itself, one process per match (OURS_ONLY=1: skipped, to try a change).
mkdir -p "$work/gnubg"
[[ -n "${OURS_ONLY:-}" ]] || seq 1 "$matches" | xargs -P "$jobs" -I{} sh -c '
  f="$3/gnubg/match-$(printf %03d "$1").sgf"
  printf "set seed %s\nset player 0 gnubg\nset player 1 gnubg\n" "$(( $4 * 1000 + $1 ))" > "$f.play"
  for p in 0 1; do
    printf "set player %s chequerplay evaluation plies 0\nset player %s cubedecision evaluation plies 0\n" "$p" "$p" >> "$f.play"
  done
  printf "set display off\nnew match 7\nsave match %s\n" "$f" >> "$f.play"
  "$2" -t -q < "$f.play" > "$f.play.out" 2>&1 || true
' _ {} "$gnubg" "$work" "$seed"

# The analyses, a fresh gnubg for each file.
{
  for f in "$work"/ours/records/*.mat; do echo "import mat|$f"; done
  for f in "$work"/gnubg/*.sgf; do if [[ -e "$f" ]]; then echo "load match|$f"; fi; done
} | xargs -P "$jobs" -I{} sh -c '
  load=${1%%|*}
  f=${1#*|}
  printf "%s %s\n%s\nanalyse match\nshow statistics match\n" "$load" "$f" "$3" | "$2" -t -q > "$f.out" 2>&1 || true
' _ {} "$gnubg" "$analysis"

# Sums one side's statistics: close decisions, cube error, unforced moves, overall error.
figures() {  # figures NAME FILES...
  local name=$1
  shift
  cat "$@" | awk -v name="$name" -v files="$#" '
    function abs(x) { return x < 0 ? -x : x }
    # "Error total EMG (MWC)   -0.549 ( -9.320%)   -0.240 ( -4.233%)": the two players totals.
    function totals(   s, n, a) { s = $0; sub(/.*\(MWC\)/, "", s); gsub(/\([^)]*\)/, "", s); n = split(s, a, " "); return abs(a[1]) + abs(a[2]) }
    /^Chequerplay statistics/ { part = "chequer" }
    /^Cube statistics/ { part = "cube" }
    /^Overall statistics/ { part = "overall" }
    /^Unforced moves/ { moves += $3 + $4 }
    /^Close or actual cube decisions/ { decisions += $5 + $6 }
    /^Error total EMG/ && part == "cube" { cube += totals() }
    /^Error total EMG/ && part == "overall" { overall += totals(); analysed++ }
    END {
      perClose = decisions > 0 ? 1000 * cube / decisions : 0
      perMove = moves + decisions > 0 ? 1000 * overall / (moves + decisions) : 0
      printf "cube: %s matches %d analysed %d close %d cube_error_emg %.3f cube_memg_per_close %.2f moves %d overall_error_emg %.3f overall_memg_per_move %.2f\n",
        name, files, analysed, decisions, cube, perClose, moves, overall, perMove
    }'
}
ours=$(figures worldclass "$work"/ours/records/*.mat.out)
if [[ -n "${OURS_ONLY:-}" ]]; then
  echo "$ours"
  exit 0
fi
theirs=$(figures gnubg-0ply "$work"/gnubg/*.sgf.out)
echo "$ours"
echo "$theirs"
field() { echo "$1" | awk -v k="$2" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }'; }
ourClose=$(field "$ours" cube_memg_per_close)
ourRate=$(field "$ours" overall_memg_per_move)
gnuClose=$(field "$theirs" cube_memg_per_close)
gnuRate=$(field "$theirs" overall_memg_per_move)
ratio=$(awk -v a="$ourRate" -v b="$gnuRate" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
closeOk=$(awk -v a="$ourClose" 'BEGIN { print (a <= 10) ? "PASS" : "FAIL" }')
rateOk=$(awk -v r="$ratio" 'BEGIN { print (r > 0 && r <= 1.5) ? "PASS" : "FAIL" }')
echo "cube: verdict cube_memg_per_close $ourClose (gnubg-0ply $gnuClose, target <= 10) $closeOk"
echo "cube: verdict overall_ratio $ratio (worldclass $ourRate / gnubg-0ply $gnuRate, target <= 1.5) $rateOk"
[[ $closeOk == PASS && $rateOk == PASS ]]
