#!/usr/bin/env bash
# Builds the scene-loader fuzz target with clang in a build folder of its own, runs it over the seed corpus and
# the content's current scenes and templates, then fuzzes for about a minute, reproducibly (fixed seed), with a
# time limit per input so that a hang fails the run like a crash. FUZZ_SECONDS changes the budget.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
build="${FUZZ_BUILD_DIR:-$repo/build/fuzz}"
seconds="${FUZZ_SECONDS:-60}"

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRIN_FUZZ=ON -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=OFF
cmake --build "$build" --target scene_loader_fuzz

cd "$repo"
fuzzer="$build/fuzz/scene_loader_fuzz"

# Fuzz from a copy, so new inputs do not land in the checked-in corpus.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/scene_loader/* "$work/"
for f in content/scenes/*.json; do cp "$f" "$work/content_scene_$(basename "$f")"; done
for f in content/res/templates/*.json; do cp "$f" "$work/content_template_$(basename "$f")"; done

"$fuzzer" -timeout=10 "$work"/*
"$fuzzer" -seed=1 -timeout=10 -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" "$work" \
    || { for a in "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-*; do
             [ -e "$a" ] && { echo "fuzz: failing input $a:"; base64 "$a"; }; done; exit 1; }
