#!/usr/bin/env bash
# Records the regression runs that tests/app/replay_test.cpp replays in CI, and writes what each
# replay must reproduce: NAME.bgrec (the recording), NAME.prefs.json (`backgammon prefs` after
# it) and NAME.png (its last frame). Run it again when the game changes on purpose (its rules,
# its look, its scenes), look at the new pictures, and commit the three files of each run:
#   tests/app/recordings/make.sh [BUILD_DIR]      (default build/)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../../../build}" && pwd)
game=$build/backgammon
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# record NAME PACE ARGS...: PACE is --fast, or --headless to pace the run to real time.
record() {
  local name=$1 pace=$2
  shift 2
  rm -rf "$work/$name"
  "$game" "$pace" --data-dir "$work/$name" --record "$here/$name.bgrec" --screenshot "$here/$name.png" "$@" > /dev/null
  "$game" prefs --data-dir "$work/$name" > "$here/$name.prefs.json"
  echo "$name: $(stat -c %s "$here/$name.bgrec") bytes, $(grep -c '^f ' "$here/$name.bgrec") frames"
}

# A two-player game played through the controls, in a small frame.
record two-player-game --fast --autoplay 1 --mode multi --seed 4 --step 0.25 --window 480x270
# From the splash through consent and the menus into a game against the computer, the strong
# player on side one.
record menus-and-a-game-against-the-computer --fast --autoplay 1 --scene 0 --mode ai --seed 9 --step 0.1 \
  --player strong --window 400x300
# The demo promotion feed served on 127.0.0.1 (the recording keeps its replies, so the replay
# needs no server): the splash, then the main menu with its consent prompt and the banner. Each
# game's full-screen pictures are replaced by its banner's, which keeps the recording small.
# Paced to real time, so that the replies arrive while the run goes on.
"$build/make_feed" "$work/feed" http://127.0.0.1:8391 > /dev/null
for banner in "$work"/feed/*_banner_*.png; do
  cp "$banner" "${banner/_banner_/_}"
done
(cd "$work/feed" && exec python3 -m http.server 8391 --bind 127.0.0.1 > /dev/null 2>&1) &
server=$!
for _ in $(seq 50); do curl -sf http://127.0.0.1:8391/main.plist > /dev/null && break; sleep 0.1; done
record promotion-feed --headless --feed http://127.0.0.1:8391/main.plist --scene 0 --run-for 20 --seed 2 \
  --window 480x270
