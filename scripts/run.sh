#!/usr/bin/env bash
# Builds the game, then starts build/backgammon with the given arguments.
# The build's output goes to standard error, so that `scripts/run.sh prefs` prints clean JSON.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/build.sh >&2
exec build/backgammon "$@"
