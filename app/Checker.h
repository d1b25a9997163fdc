#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

namespace eng {
class ResourceLoader;
}

namespace app {

/// `sniper --check`: validates each path (a folder: every .json file below it, in name order). A file whose top
/// level has "objects" is checked as a scene, or as a template when it lies under the content's res/ folder;
/// any other .json only as JSON. Prints each error on its own line to `out` (control characters in names and
/// messages escaped, so each stays one line); with none, "N files OK". Returns
/// the exit code: 1 when anything is wrong (a path that does not exist included), else 0.
int RunCheck(const std::vector<std::filesystem::path>& paths, eng::ResourceLoader& resources, std::ostream& out,
             std::ostream& err);

} // namespace app
