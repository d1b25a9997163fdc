#!/usr/bin/env bash
# Sets up the machine, builds one preset (default: release) and runs the whole test suite.
# Usage: scripts/test.sh [debug|release|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
scripts/setup.sh
cmake --preset "$preset" -DTAVRIN_WERROR=ON >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)"
ctest --preset "$preset" --parallel "$(nproc)"
