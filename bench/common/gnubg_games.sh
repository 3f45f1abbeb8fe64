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
