#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ResourceLoader;
class Scene;
class SceneObject;
class World;

/// One fault of a scene or template file: the file, a JSON pointer into it ("" for the whole file) and what
/// is wrong there.
struct LoadError {
    std::string file;
    std::string pointer;
    std::string message;
    /// "FILE: POINTER: message", or "FILE: message" for the whole file.
    std::string ToString() const;
};

/// What a file holds: a scene (any number of roots) or a template (exactly one root).
enum class SceneFileKind { Scene, Template };

/// Hierarchies of objects may nest this deep.
inline constexpr int MAX_HIERARCHY_DEPTH = 64;

/// A validated scene or template file, kept as a plan that builds without further checks. Copies share the
/// plan. The ResourceLoader it was parsed with must outlive it (templates are built through it).
class SceneFile {
public:
    /// Parses and validates a scene or template file; errors name `displayPath`. Every error is collected;
    /// on any error returns nullopt. Touches no World (assets are loaded and templates parsed, not built).
    static std::optional<SceneFile> Parse(std::string_view text, std::string displayPath, ResourceLoader& res,
                                          std::vector<LoadError>& errors, SceneFileKind kind = SceneFileKind::Scene);
    /// Reads `file` (at most MAX_JSON_FILE_BYTES) and parses it, naming it by its path as given.
    static std::optional<SceneFile> Load(const std::filesystem::path& file, ResourceLoader& res,
                                         std::vector<LoadError>& errors, SceneFileKind kind = SceneFileKind::Scene);

    /// Builds the objects into `scene` (roots in file order) with activation held, then activates each root, so
    /// hooks run once every object, field and reference is in place. Returns the roots.
    std::vector<SceneObject*> Instantiate(World& world, Scene& scene) const;
    /// Builds the file's (first) root as a detached prototype; its hooks never run.
    SceneObject& BuildPrototype(World& world) const;

    /// The name errors of this file carry.
    const std::string& DisplayPath() const;
    /// Objects in the file, children included.
    std::size_t ObjectCount() const;
    /// Objects that are roots of the file (no parent).
    std::size_t RootCount() const;
    /// Longest chain of templates naming templates below this file (0 for none).
    int TemplateDepth() const;

    struct Plan;

private:
    explicit SceneFile(std::shared_ptr<const Plan> plan) : plan_(std::move(plan)) {}
    /// Builds the objects (of the first root only, when asked) with activation held by the caller; `scene`
    /// null makes detached objects.
    std::vector<SceneObject*> Build(World& world, Scene* scene, bool firstRootOnly) const;

    std::shared_ptr<const Plan> plan_;
};

/// Validates a file for `sniper --check`: prints nothing, returns every error (none for a good file).
std::vector<LoadError> CheckFile(const std::filesystem::path& file, ResourceLoader& res,
                                 SceneFileKind kind = SceneFileKind::Scene);

} // namespace eng
