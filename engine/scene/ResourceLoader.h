#pragma once

#include "engine/scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Asset;
class Log;
class SceneObject;
class World;

/// Files larger than this are refused rather than read (scene, template and JSON resource files).
inline constexpr std::size_t MAX_JSON_FILE_BYTES = 16u * 1024u * 1024u;
/// JSON nested deeper than this is refused while parsing, before deep values are built.
inline constexpr int MAX_JSON_DEPTH = 200;

/// Outcome of reading a whole file.
enum class ReadStatus { Ok, Missing, TooLarge, Unreadable };
/// Reads `file` into `out` when it exists and has at most MAX_JSON_FILE_BYTES.
ReadStatus ReadFileBounded(const std::filesystem::path& file, std::string& out);

/// Parses JSON text of at most MAX_JSON_FILE_BYTES and MAX_JSON_DEPTH levels, members in file order. Anything but
/// white space after the value is an error. On failure returns nullopt and sets `error` ("parse error at line 3,
/// column 7: ...").
std::optional<nlohmann::ordered_json> ParseBoundedJson(std::string_view text, std::string& error);

/// Finds and caches what content files name: resources under `<root>/res/` (templates, JSON data, assets) and
/// scenes under `<root>/scenes/`. Paths built from data never leave those folders by their text, nor the content
/// folder by the links along them: a link inside the content folder may point anywhere inside it, not outside.
/// Owned by the application (or a test) and registered on the World as a service by its owner.
class ResourceLoader {
public:
    /// Makes a loaded asset from a resource path, or returns null when there is no such asset.
    using AssetLoader = std::function<std::shared_ptr<Asset>(ResourceLoader&, std::string_view path)>;

    /// Over `contentRoot` (relative paths are taken from the working directory).
    explicit ResourceLoader(std::filesystem::path contentRoot = "content");
    ~ResourceLoader();
    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;

    const std::filesystem::path& ContentRoot() const { return root_; }

    /// Whether `path` is a usable resource path: not empty, relative, "/"-separated, without backslashes,
    /// NUL, empty, "." or ".." segments.
    static bool IsValidResourcePath(std::string_view path);
    /// Whether `name` is a usable scene name: not empty, without separators, NUL, "." alone or "..".
    static bool IsValidSceneName(std::string_view name);
    /// `<root>/res/<path><extension>`, or nullopt for a path that IsValidResourcePath refuses or that, links
    /// followed, leads outside the content folder.
    std::optional<std::filesystem::path> Resolve(std::string_view resourcePath, std::string_view extension) const;
    /// `<root>/scenes/<name>.json`, or nullopt for a name that IsValidSceneName refuses or a file that, links
    /// followed, lies outside the content folder.
    std::optional<std::filesystem::path> ScenePath(std::string_view name) const;

    /// The text of a resource file; nullopt when the path is refused, the file is missing or too large.
    std::optional<std::string> LoadText(std::string_view resourcePath, std::string_view extension) const;
    /// A JSON resource (`<path>.json`). A missing resource gives none; a malformed one gives none and logs an
    /// error naming the file.
    std::optional<nlohmann::ordered_json> LoadJson(std::string_view resourcePath, Log& log) const;

    /// What checking a template file found: the parsed file, or null with `problem` saying why, for the field
    /// that names it.
    struct TemplateCheck {
        std::shared_ptr<const SceneFile> file;
        std::string problem;
    };
    /// Parses and validates the template `<root>/res/<path>.json` once; later calls return the cached result.
    /// The file's own errors are appended to `errors` on every call. Cycles of templates naming each other and
    /// chains deeper than MAX_TEMPLATE_DEPTH are refused.
    TemplateCheck CheckTemplate(std::string_view path, std::vector<LoadError>& errors);
    /// The prototype of a template: a detached object of `world` built once and cached, kept alive by the cache
    /// and the returned pointer. Null (errors logged in the World's log) for a missing or invalid template.
    /// The cache serves one World at a time; asking with another World rebuilds the prototype.
    std::shared_ptr<SceneObject> LoadTemplate(std::string_view path, World& world);

    /// Registers the loader of an asset type by name ("AudioClip"), replacing an earlier one.
    void RegisterAssetLoader(std::string type, AssetLoader loader);
    bool HasAssetLoader(std::string_view type) const;
    /// An asset by type and resource path, loaded once and cached; null for an unknown type, a refused path or
    /// a missing asset (not cached, so it may appear later).
    std::shared_ptr<Asset> LoadAsset(std::string_view type, std::string_view path);

    /// Forgets every cached template, prototype and asset.
    void ClearCaches();

    /// Templates naming templates may nest this deep.
    static constexpr int MAX_TEMPLATE_DEPTH = 16;

private:
    /// Whether `file`, every link along it followed, lies inside the content folder (links followed too).
    bool InsideContent(const std::filesystem::path& file) const;

    struct TemplateEntry {
        std::shared_ptr<const SceneFile> file;
        std::vector<LoadError> errors;
        std::string problem;
    };
    struct PrototypeEntry {
        World* world = nullptr;
        std::shared_ptr<SceneObject> prototype;
    };

    std::filesystem::path root_;
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::vector<std::string> checking_; // templates being parsed, outermost first
    std::map<std::string, PrototypeEntry, std::less<>> prototypes_;
    std::map<std::string, AssetLoader, std::less<>> assetLoaders_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
};

} // namespace eng
