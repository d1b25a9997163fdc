#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it. Extra arguments go to the game
# (see `sniper --help`); without a display it runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)" --target sniper
exec build/release/app/sniper "$@"
