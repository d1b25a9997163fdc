#!/usr/bin/env bash
# Builds the release preset and runs every benchmark; each prints its peers side by side and the
# ratios as counters. Extra arguments go to every benchmark (e.g. --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)"
for b in build/release/bench/bench_*; do
    echo "== ${b##*/}"
    "$b" "$@"
done
