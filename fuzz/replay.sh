#!/usr/bin/env bash
# Builds the scene-loader fuzz target with clang in a build folder of its own, runs it over the seed corpus,
# then fuzzes for a short, reproducible while (fixed seed, bounded runs and time).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
build="${FUZZ_BUILD_DIR:-$repo/build/fuzz}"

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRIN_FUZZ=ON -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=OFF
cmake --build "$build" --target scene_loader_fuzz

cd "$repo"
fuzzer="$build/fuzz/scene_loader_fuzz"
"$fuzzer" fuzz/corpus/scene_loader/*

# Fuzz from a copy, so new inputs do not land in the checked-in corpus.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/scene_loader/* "$work/"
"$fuzzer" -runs=2000 -seed=1 -max_total_time=20 "$work"
