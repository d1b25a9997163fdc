#pragma once

#include <filesystem>
#include <string>

namespace eng {

/// Outcome of moving a damaged store aside.
struct QuarantineResult {
    /// Where the store file now is; empty when it could not be moved and is still in place.
    std::filesystem::path movedTo;
    /// Empty when the file and all its siblings were moved; otherwise what went wrong.
    std::string error;
};

/// Moves the SQLite file `path` (a file or anything else found there) and its -wal, -shm and -journal siblings
/// to `<path>.corrupt-N`, with the first N from 1 for which none of those names exists. Nothing is deleted or
/// overwritten. A fresh store may be created at `path` only when `error` is empty: a stale -wal left behind
/// would be replayed into it.
[[nodiscard]] QuarantineResult Quarantine(const std::filesystem::path& path);

} // namespace eng
