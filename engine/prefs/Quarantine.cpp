/*
 * Moves a store file and its SQLite side files to a free numbered name beside it, using renames
 * alone. A number is chosen only if the main name and all three side names are untaken. The main
 * file goes first, and if that fails nothing has moved. A side file that fails later leaves both
 * movedTo and error set, so callers must check error as well.
 */
#include "engine/prefs/Quarantine.h"

#include <fmt/format.h>

#include <array>
#include <string_view>
#include <system_error>

namespace eng {

namespace {

constexpr std::array<std::string_view, 3> SIBLING_SUFFIXES = {"-wal", "-shm", "-journal"};
// Far more quarantined copies than anyone keeps; only bounds the search.
constexpr int MAX_QUARANTINE_INDEX = 10000;

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path p = path;
    // Appends to the name itself, where operator/ would make a child path: "a.db" with "-wal"
    // gives "a.db-wal".
    p += std::string(suffix);
    return p;
}

// symlink_status so that a dangling link still counts as taken.
bool Taken(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool FreeSlot(const std::filesystem::path& base) {
    if (Taken(base)) return false;
    for (std::string_view suffix : SIBLING_SUFFIXES)
        if (Taken(WithSuffix(base, suffix))) return false;
    return true;
}

} // namespace

QuarantineResult Quarantine(const std::filesystem::path& path) {
    QuarantineResult result;
    std::filesystem::path target;
    for (int n = 1; n <= MAX_QUARANTINE_INDEX && target.empty(); ++n) {
        // If "a.db.corrupt-1" and a lone "a.db.corrupt-2-wal" exist, 3 is picked, so an old
        // journal never ends up beside a newly moved file.
        std::filesystem::path candidate = WithSuffix(path, fmt::format(".corrupt-{}", n));
        if (FreeSlot(candidate)) target = candidate;
    }
    if (target.empty()) {
        result.error = fmt::format("no free name of the form '{}.corrupt-N'", path.string());
        return result;
    }

    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        result.error = fmt::format("could not move '{}' to '{}': {}", path.string(), target.string(), ec.message());
        return result;
    }
    result.movedTo = target;

    // The siblings follow so that the moved copy stays openable with its own journal.
    for (std::string_view suffix : SIBLING_SUFFIXES) {
        std::filesystem::path from = WithSuffix(path, suffix);
        if (!Taken(from)) continue;
        std::filesystem::path to = WithSuffix(target, suffix);
        std::filesystem::rename(from, to, ec);
        // Keeps the first failure but goes on, so the remaining siblings still get moved.
        if (ec && result.error.empty())
            result.error = fmt::format("could not move '{}' to '{}': {}", from.string(), to.string(), ec.message());
    }
    return result;
}

} // namespace eng
