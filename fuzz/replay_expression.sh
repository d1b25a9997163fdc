#!/usr/bin/env bash
# Builds the expression-evaluator fuzz target with clang in the fuzz build folder, runs it over its seed corpus and
# over texts nested 10^5 deep (which the target requires to fail with the depth message), then fuzzes for about
# half a minute, reproducibly (fixed seed), with a time limit per input. EXPRESSION_FUZZ_SECONDS changes the
# budget.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
build="${FUZZ_BUILD_DIR:-$repo/build/fuzz}"
seconds="${EXPRESSION_FUZZ_SECONDS:-30}"

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRIN_FUZZ=ON -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=OFF
cmake --build "$build" --target expression_evaluator_fuzz

cd "$repo"
fuzzer="$build/fuzz/expression_evaluator_fuzz"

# Fuzz from a copy, so new inputs do not land in the checked-in corpus.
work="$(mktemp -d)"
deep="$(mktemp -d)"
trap 'rm -rf "$work" "$deep"' EXIT
cp fuzz/corpus/expression_evaluator/* "$work/"
# repeat TEXT: TEXT 10^5 times.
repeat() { local out; printf -v out '%*s' 100000 ''; printf '%s' "${out// /$1}"; }
{ repeat '('; printf 1; repeat ')'; } >"$deep/parentheses.txt"
repeat '(' >"$deep/unclosed.txt"
{ repeat '-'; printf 4; } >"$deep/minus_signs.txt"
{ repeat '(-+'; printf 4; } >"$deep/mixed.txt"

"$fuzzer" -timeout=10 "$work"/* "$deep"/*
"$fuzzer" -seed=1 -timeout=10 -max_len=4096 -dict=fuzz/expression_evaluator.dict -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$work/" "$work" \
    || { for a in "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-*; do
             [ -e "$a" ] && { echo "fuzz: failing input $a:"; base64 "$a"; }; done; exit 1; }
