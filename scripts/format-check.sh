#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of it (.clang-format at the root).
# Usage: scripts/format-check.sh [FILE...]   (default: every C++ file of the code folders git does not ignore)
# The version is pinned: another clang-format major formats some constructs differently.
set -euo pipefail
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
if ! "$format" --version | grep -q 'version 14\.'; then
    echo "format-check: needs clang-format 14, found: $("$format" --version)" >&2
    exit 2
fi
if [ "$#" -gt 0 ]; then
    files=("$@")
else
    cd "$(dirname "$0")/.."
    files=()
    while IFS= read -r f; do
        # Listed but deleted in the working tree: nothing to check.
        [ -f "$f" ] && files+=("$f")
    done < <(git -c core.quotepath=off ls-files --cached --others --exclude-standard -- engine framework game app tests bench fuzz \
        | grep -E '\.(h|hpp|inl|cpp|cc|cxx)$' | sort -u)
fi
"$format" --dry-run --Werror "${files[@]}"
echo "format-check: ${#files[@]} files as .clang-format has them"
