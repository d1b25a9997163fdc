/*
 * Validates JSON content files and reports what is wrong with them. RunCheck expands the given
 * paths into one flat list, passes each file to CheckOne and does the printing and counting;
 * CheckOne returns its errors as a list, empty when the file passes. One bad path or file does not
 * stop the rest, and the total number of errors settles the exit code.
 */
#include "app/Checker.h"

#include "engine/core/Log.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

/// Whether `file` lies under `folder` (both made absolute and normal, without touching links).
bool IsUnder(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path d = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return false;
    // Compares whole path components, so res2/a.json is not under res. For /c/res/a.json and
    // /c/res the mismatch comes at a.json with the folder used up, which means the file is inside.
    auto [fi, di] = std::mismatch(f.begin(), f.end(), d.begin(), d.end());
    return di == d.end();
}

std::vector<eng::LoadError> CheckOne(const fs::path& file, eng::ResourceLoader& resources) {
    const std::string name = file.string();
    std::error_code ec;
    // The size is checked before reading, so an oversized file is refused without being loaded
    // into memory.
    const auto size = fs::file_size(file, ec);
    if (ec) return {{name, "", "cannot read: " + ec.message()}};
    if (size > eng::MAX_JSON_FILE_BYTES)
        return {{name, "", fmt::format("larger than {} bytes", eng::MAX_JSON_FILE_BYTES)}};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return {{name, "", "cannot read"}};

    std::string parseError;
    auto json = eng::ParseBoundedJson(text.str(), parseError);
    if (!json) return {{name, "", "not JSON: " + parseError}};
    if (!json->is_object() || !json->contains("objects")) return {};
    const auto kind =
        IsUnder(file, resources.ContentRoot() / "res") ? eng::SceneFileKind::Template : eng::SceneFileKind::Scene;
    return eng::CheckFile(file, resources, kind);
}

} // namespace

int RunCheck(const std::vector<fs::path>& paths, eng::ResourceLoader& resources, std::ostream& out, std::ostream& err) {
    std::vector<fs::path> files;
    std::size_t errors = 0;
    for (const fs::path& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> found;
            for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->path().extension() == ".json" && it->is_regular_file(ec)) found.push_back(it->path());
            // A walk that breaks off counts as one error, yet the files found before that are
            // still checked.
            if (ec) {
                out << eng::EscapeControls(fmt::format("{}: cannot list: {}", p.string(), ec.message())) << '\n';
                ++errors;
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(p, ec)) {
            // A file named directly is checked whatever its extension; one reached through two
            // arguments is checked and counted twice.
            files.push_back(p);
        } else {
            out << eng::EscapeControls(fmt::format("{}: no such file or folder", p.string())) << '\n';
            ++errors;
        }
    }
    std::size_t badFiles = 0;
    for (const fs::path& f : files) {
        const auto found = CheckOne(f, resources);
        for (const eng::LoadError& e : found)
            out << eng::EscapeControls(e.ToString()) << '\n';
        errors += found.size();
        badFiles += found.empty() ? 0 : 1;
    }
    if (errors == 0) {
        out << files.size() << " files OK\n";
        return 0;
    }
    // Bad paths count as errors but not as files: a missing path plus three errors in one of five
    // files gives "4 error(s) in 1 of 5 file(s)".
    err << fmt::format("sniper: {} error(s) in {} of {} file(s)", errors, badFiles, files.size()) << '\n';
    return 1;
}

} // namespace app
