#!/usr/bin/env bash
# The soak: long autoplay runs of both play modes, with the strong and the casual player mixed,
# against a promotion feed server on 127.0.0.1 that answers badly at random
# (bench/soak/bad_feed_server.py). Not part of CI: it takes the better part of an hour.
#
#   bench/soak/run.sh [--games N] [--short N] [--jobs N] [--step S]      (BUILD_DIR=build)
#
#  - each long run plays --games (20000) games headless and --fast at the real frame step; the
#    server answers the feed documents well (read once, at start-up) and the pictures badly at
#    random, so the banner meets bad answers all run long;
#  - --short (30) runs of a few games each read the documents themselves from a server that
#    answers everything badly at random, so every step of the feed chain meets bad answers.
# Checks, each with a PASS/FAIL line: every run exits with status 0 having played all its games
# (autoplay checks the game's invariants every frame and fails the run on the first broken one),
# its preferences store reads back, and the resident memory after the last game is within 5 MiB
# of that after game 100 (BG_AUTOPLAY_RSS makes autoplay report it). Exit status 1 if any fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=${BUILD_DIR:-build}
games=20000
short=30
jobs=3
step=0.0166667
while (($#)); do
  case $1 in
    --games) games=$2; shift 2 ;;
    --short) short=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --step) step=$2; shift 2 ;;
    *) echo "usage: $0 [--games N] [--short N] [--jobs N] [--step S]" >&2; exit 2 ;;
  esac
done
# The memory baseline: game 100, or the first game of a run too short to reach it.
base_game=$((games >= 200 ? 100 : 1))
max_growth_kib=$((5 * 1024))

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" --parallel 4 --target backgammon make_feed bg_data > /dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/bg-soak.XXXXXX")
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# The programs as built now, so that building again while the soak runs changes nothing in it
# (the music beside the game, as it finds it next to itself).
mkdir -p "$work/bin"
cp "$build/backgammon" "$build/make_feed" "$work/bin/"
cp -r "$build/share" "$work/bin/share"
build=$work/bin

# Starts a server on a free port with a demo feed made for it; sets feed_url to its main feed.
start_server() {  # name documents
  local name=$1 documents=$2
  python3 bench/soak/bad_feed_server.py --dir "$work/$name-feed" --documents "$documents" --seed 7 \
    --stats "$work/$name.stats" > "$work/$name.port" &
  servers+=($!)
  for _ in $(seq 100); do [[ -s $work/$name.port ]] && break; sleep 0.1; done
  local port
  port=$(awk '{print $2}' "$work/$name.port")
  "$build/make_feed" "$work/$name-feed" "http://127.0.0.1:$port" > /dev/null
  feed_url="http://127.0.0.1:$port/main.plist"
}
start_server long good
long_feed=$feed_url
start_server short random
short_feed=$feed_url

failures=0
verdict() {  # ok text
  if [[ $1 == 1 ]]; then echo "PASS $2"; else echo "FAIL $2"; failures=$((failures + 1)); fi
}

# name mode player opponent
long_runs=(
  "ai-strong-casual ai strong casual"
  "ai-casual-strong ai casual strong"
  "multi-strong-casual multi strong casual"
)

long_run() {  # name mode player opponent
  local name=$1 mode=$2 player=$3 opponent=$4 dir=$work/$1
  mkdir -p "$dir"
  local cmd=("$build/backgammon" --fast --autoplay "$games" --mode "$mode" --player "$player" --opponent "$opponent"
             --seed 1 --step "$step" --feed "$long_feed" --data-dir "$dir/data")
  echo "BG_AUTOPLAY_RSS=$base_game,1000,5000,10000,15000 ${cmd[*]}" > "$dir/command"
  local start=$SECONDS status=0
  BG_AUTOPLAY_RSS=$base_game,1000,5000,10000,15000 "${cmd[@]}" > "$dir/out" 2> "$dir/err" || status=$?
  echo "$status $((SECONDS - start))" > "$dir/status"
}

echo "soak: $games games per long run, frame step $step s, $jobs at a time; $short short runs"
echo "feed servers: $long_feed (documents good, pictures bad at random), $short_feed (everything at random)"
# Up to --jobs long runs at a time, in the background while the short runs play.
run_long_runs() {
  local running=0 spec
  for spec in "${long_runs[@]}"; do
    # shellcheck disable=SC2086
    long_run $spec &
    running=$((running + 1))
    if ((running >= jobs)); then wait -n || true; running=$((running - 1)); fi
  done
  wait
}
run_long_runs &
long_pid=$!

# The short runs, one after the other, while the long ones play.
short_failed=0
short_detail=""
for i in $(seq "$short"); do
  mode=$([[ $((i % 2)) == 0 ]] && echo ai || echo multi)
  player=$([[ $((i % 3)) == 0 ]] && echo strong || echo casual)
  opponent=$([[ $((i % 4)) -lt 2 ]] && echo strong || echo casual)
  dir=$work/short-$i
  status=0
  timeout 300 "$build/backgammon" --fast --autoplay 3 --mode "$mode" --player "$player" --opponent "$opponent" \
    --seed "$i" --step 0.1 --feed "$short_feed" --data-dir "$dir" > "$dir.out" 2> "$dir.err" || status=$?
  if ((status != 0)) || ! grep -q '^{"games":3,' "$dir.out"; then
    short_failed=$((short_failed + 1))
    short_detail+=" run $i (--mode $mode --player $player --opponent $opponent --seed $i) status $status: $(tail -n 1 "$dir.err");"
  fi
done
wait "$long_pid" || true

echo
for spec in "${long_runs[@]}"; do
  read -r name mode player opponent <<< "$spec"
  dir=$work/$name
  read -r status seconds < "$dir/status"
  echo "== $name: $(cat "$dir/command")"
  summary=$(grep '^{"games":' "$dir/out" | tail -n 1 || true)
  echo "   $summary (${seconds} s)"
  grep '^autoplay: resident memory' "$dir/err" | sed 's/^/   /' || true
  if ((status != 0)); then grep -v '^autoplay: resident memory' "$dir/err" | tail -n 5 | sed 's/^/   stderr: /'; fi
  played=$(sed -nE 's/^\{"games":([0-9]+).*/\1/p' <<< "$summary")
  played=${played:-0}
  verdict "$([[ $status == 0 && $played == "$games" ]] && echo 1 || echo 0)" \
    "$name: exit status $status, $played of $games games, no broken invariant"
  prefs_ok=0
  "$build/backgammon" prefs --data-dir "$dir/data" > "$dir/prefs" 2>&1 && grep -q '"PLAYER_1' "$dir/prefs" && prefs_ok=1
  verdict "$prefs_ok" "$name: the preferences store reads back ($(head -c 120 "$dir/prefs")...)"
  rss_at() { sed -nE "s/^autoplay: resident memory after game $1: ([0-9]+) KiB.*/\1/p" "$dir/err" | tail -n 1; }
  base=$(rss_at "$base_game")
  last=$(rss_at "$played")
  if [[ -n $base && -n $last ]]; then
    growth=$((last - base))
    ratio=$(awk -v g="$growth" -v t="$max_growth_kib" 'BEGIN { printf "%.2f", g / t }')
    verdict "$((growth <= max_growth_kib ? 1 : 0))" \
      "$name: resident memory after game $played $last KiB, after game $base_game $base KiB: $((growth)) KiB more, ${ratio}x of the 5 MiB allowed"
  else
    verdict 0 "$name: no resident memory reported at games $base_game and $played"
  fi
done
echo "== $short short runs: backgammon --fast --autoplay 3 --step 0.1 --feed $short_feed, modes and players mixed"
verdict "$((short_failed == 0 ? 1 : 0))" "short runs against a server answering everything badly: $short_failed of $short failed${short_detail}"

for name in long short; do
  kill -TERM "${servers[0]}" 2> /dev/null || true
  servers=("${servers[@]:1}")
done
sleep 1
for name in long short; do
  echo "answers of the $name-run server: $(tr '\n' ' ' < "$work/$name.stats" 2> /dev/null || echo none)"
done
echo
if ((failures)); then echo "soak: FAIL ($failures checks failed)"; exit 1; fi
echo "soak: PASS"
