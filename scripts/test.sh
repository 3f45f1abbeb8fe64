#!/usr/bin/env bash
# Installs what is missing (the X server for the window tests included), builds with every
# compiler warning an error, and runs every test through CTest. Extra arguments go to ctest,
# e.g. `scripts/test.sh -L window`.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/deps.sh --test
scripts/build.sh -DBG_WERROR=ON
ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)" "$@"
