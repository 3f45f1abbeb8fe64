#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything in build/ (game, tests, benches).
# Arguments go to the configure step, e.g. `scripts/build.sh -DBG_WERROR=ON`; CMake keeps them in
# build/ for later builds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build --parallel "$(nproc)"
