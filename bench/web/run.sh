#!/usr/bin/env bash
# The browser build's benchmark (not a test: it prints figures and ratios, and says which of
# the targets they meet). In headless Chromium with the phone's metrics, against the site in
# build-web/site/ and a bare SDL2 page built with the same libraries and flags:
#   - navigation to the first drawn frame on a cold cache, from a loopback server (target 1.5 s);
#   - the 99th percentile of the work in one animation frame during a game that is drawn
#     (target 8 ms);
#   - the main thread's CPU while the game waits for a roll (target 0.1 of a core).
#
#   bench/web/run.sh [RUNS]      (default 5 cold starts each)
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
"$repo/scripts/deps.sh" --web-test
[[ -f "$repo/build-web/site/backgammon.wasm" ]] || "$repo/scripts/web.sh" --build-only
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
prefix=$(sed -n 's/^BG_WEB_PREFIX:PATH=//p' "$repo/build-web/CMakeCache.txt")
bare=$repo/build-web/bench-bare
mkdir -p "$bare"
if [[ ! -f "$bare/bare.wasm" || "$repo/bench/web/bare_sdl.c" -nt "$bare/bare.wasm" ]]; then
  # The game's own link flags, so that only what the page does differs.
  emcc -O3 "$repo/bench/web/bare_sdl.c" -o "$bare/bare.js" -I"$prefix/include/SDL2" "$prefix/lib/libSDL2.a" \
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
fi
cp "$repo/bench/web/bare.html" "$bare/index.html"
exec /usr/bin/python3 "$repo/bench/web/bench.py" "$repo/build-web/site" "$bare" "$runs"
