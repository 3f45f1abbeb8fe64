# shellcheck shell=bash
# Shell pieces shared by the benchmarks that hand recorded games to GNU Backgammon (gnubg) as an
# outside referee. Sourced, never run: `source "$(dirname "$0")/../common/gnubg_games.sh"`.

# Splits a match file into one file per game, each a one-point match, so that gnubg judges every
# game on its own: split_games MATCH_FILE OUT_DIR writes OUT_DIR/game-0001.mat, game-0002.mat...
# (numbered from 1 on each call).
split_games() {
  local file=$1 out=$2
  awk -v out="$out" '
    /^;/ { header = header $0 "\n"; next }
    /point match/ { next }
    /^ Game [0-9]+/ { n++; f = sprintf("%s/game-%04d.mat", out, n); printf "%s\n 1 point match\n\n Game 1\n", header > f; next }
    n > 0 { print >> f }
  ' "$file"
}

# Has gnubg play one-point games against itself, both players gnubg evaluating chequer play at
# PLIES plies, one fresh `gnubg -t` per game seeded SEED*1000+i (so that no two seeds share a
# game), JOBS at a time: gnubg_self_play GNUBG OUT_DIR GAMES SEED JOBS PLIES writes
# OUT_DIR/gnubg-0001.mat, gnubg-0002.mat... as gnubg exports them (its own moves, its own
# record), each with what the session said in FILE.play.
gnubg_self_play() {
  local gnubg=$1 out=$2 games=$3 seed=$4 jobs=$5 plies=$6
  mkdir -p "$out"
  seq 1 "$games" | xargs -P "$jobs" -I{} sh -c '
    f="$3/gnubg-$(printf %04d "$1").mat"
    {
      printf "set display off\nset seed %s\n" "$(( $4 * 1000 + $1 ))"
      for p in 0 1; do printf "set player %s gnubg\nset player %s chequerplay evaluation plies %s\n" "$p" "$p" "$5"; done
      printf "new match 1\nexport match mat %s\n" "$f"
    } | "$2" -t -q > "$f.play" 2>&1 || true
  ' _ {} "$gnubg" "$out" "$seed" "$plies"
}

# Has gnubg analyse each of the given match files, a fresh `gnubg -t` per file, JOBS at a time,
# with its default analysis (2 plies), and show the match statistics: analyse_games GNUBG JOBS
# FILE... writes FILE.out (the statistics) and FILE.err (what gnubg said on import).
analyse_games() {
  local gnubg=$1 jobs=$2
  shift 2
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c '
    printf "import mat %s\nanalyse match\nshow statistics match\n" "$1" | "$2" -t -q > "$1.out" 2> "$1.err" || true
  ' _ {} "$gnubg"
}

# The chequer play of each analysed file (analyse_games' FILE.out), one line per player:
# "unforced error verybad", the error total in EMG as a positive number. judged_moves FILE...
judged_moves() {
  local f
  for f in "$@"; do
    awk '
      /^Chequerplay statistics/ { cheq = 1 }
      /^Luck statistics/ { cheq = 0 }
      cheq && /^Unforced moves/ { u1 = $3; u2 = $4 }
      cheq && /^Moves marked very bad/ { v1 = $5; v2 = $6 }
      # "Error total EMG (MWC)   -0.257 (-12.837%)   -0.130 ( -6.518%)": the percentages in
      # brackets may hold a space, so they are dropped before the two totals are read.
      cheq && /^Error total EMG/ { line = $0; sub(/^Error total EMG \([^)]*\)/, "", line); gsub(/\([^)]*\)/, " ", line); split(line, v, " "); e1 = v[1]; e2 = v[2] }
      function abs(x) { return x < 0 ? -x : x }
      END { if (u1 != "") { print u1, abs(e1), v1; print u2, abs(e2), v2 } }
    ' "$f.out"
  done
}

# What gnubg said while importing the given files (their FILE.err), each line once with its
# count, on standard error.
import_warnings() {
  local f
  for f in "$@"; do cat "$f.err"; done | grep -v '^$' | sort | uniq -c | sed 's/^/  gnubg says: /' >&2 || true
}
