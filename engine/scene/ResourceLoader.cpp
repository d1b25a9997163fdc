/*
 * Turns names from content files into files under one root folder, reads them within fixed bounds,
 * and caches the templates, prototypes and assets made from them. A name passes a check of its
 * text and then a check of the links along it before it becomes a path. Template checking is
 * recursive: CheckTemplate parses a file through SceneFile::Parse, whose validator calls
 * CheckTemplate again for the templates that file names, and checking_ holds the chain that shows
 * cycles and depth. LoadTemplate builds on that result to make a prototype for one World. The
 * caches are shared by these calls without a lock.
 */
#include "engine/scene/ResourceLoader.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace eng {

using Json = nlohmann::ordered_json;

// The size is compared with the limit before memory is taken for the text. A directory, or
// anything else that is no regular file, counts as Missing.
ReadStatus ReadFileBounded(const std::filesystem::path& file, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return ReadStatus::Missing;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return ReadStatus::Unreadable;
    if (size > MAX_JSON_FILE_BYTES) return ReadStatus::TooLarge;
    std::ifstream in(file, std::ios::binary);
    if (!in) return ReadStatus::Unreadable;
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    // The file may have become shorter since its size was asked. The read then stops early at the
    // end of the file, which does not set bad(), and cutting the text to the bytes read drops the
    // zero padding.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return in.bad() ? ReadStatus::Unreadable : ReadStatus::Ok;
}

namespace {

/// Where the text first opens a container deeper than MAX_JSON_DEPTH, as a byte offset; npos when it never does.
/// Strings are skipped as JSON reads them, so brackets inside them do not count. Scanning first keeps deep
/// values from being built at all (nlohmann's own parser callback would do that too, but it removes each
/// discarded value by a linear search, which makes long arrays quadratic).
std::size_t FindTooDeep(std::string_view text) {
    // Counts the containers open at each byte: with a limit of 200, the 201st one open at once is
    // reported. Mismatched brackets are left to the parser.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string. As the last byte it moves i past the end, where the loop test stops.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// "line L, column C" of the byte at `at`, both from 1.
std::string Where(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return fmt::format("line {}, column {}", line, at - lineStart + 1);
}

} // namespace

std::optional<Json> ParseBoundedJson(std::string_view text, std::string& error) {
    if (text.size() > MAX_JSON_FILE_BYTES) {
        error = fmt::format("larger than {} bytes", MAX_JSON_FILE_BYTES);
        return std::nullopt;
    }
    if (std::size_t at = FindTooDeep(text); at != std::string_view::npos) {
        error = fmt::format("nested deeper than {} levels at {}", MAX_JSON_DEPTH, Where(text, at));
        return std::nullopt;
    }
    try {
        Json json = Json::parse(text.begin(), text.end());
        // The parser takes a NUL byte for the end of the text, so whatever follows one would pass unseen. A NUL
        // inside or before the value is already a parse error; one left now lies after the value.
        if (std::size_t at = text.find('\0'); at != std::string_view::npos) {
            error = fmt::format("unexpected bytes after the JSON value at {} (byte offset {})", Where(text, at), at);
            return std::nullopt;
        }
        return json;
    } catch (const Json::exception& e) {
        // This view points into the exception, so the text has to be copied into `error` before
        // the handler ends.
        std::string_view what = e.what();
        if (auto at = what.find("] "); what.starts_with("[json.exception") && at != std::string_view::npos)
            what.remove_prefix(at + 2);
        error = std::string(what);
    }
    return std::nullopt;
}

ResourceLoader::ResourceLoader(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

ResourceLoader::~ResourceLoader() = default;

bool ResourceLoader::IsValidResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is seen: for "a/" the second round starts at 2,
    // equal to the size, and finds an empty segment. For "a" start becomes 2, past the size of 1,
    // and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ResourceLoader::InsideContent(const std::filesystem::path& file) const {
    // The text of a path says nothing of the links along it: a file or a folder under content/ may be a link to
    // anywhere. Both sides are resolved, every link followed, as far as they exist.
    std::error_code ec;
    // weakly_canonical resolves the part of a path that exists and keeps the rest, so a file that
    // is not there can still pass and be found missing when it is read. If either side cannot be
    // resolved, the file counts as outside.
    const std::filesystem::path root = std::filesystem::weakly_canonical(root_, ec);
    if (ec) return false;
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto t = target.begin();
    // Compares whole path elements, not characters, so a sibling folder content2 does not pass for
    // a root named content.
    for (const std::filesystem::path& part : root) {
        if (part.empty()) continue; // the empty last element of a root written with a trailing "/"
        if (t == target.end() || *t != part) return false;
        ++t;
    }
    return true;
}

std::optional<std::filesystem::path> ResourceLoader::Resolve(std::string_view resourcePath,
                                                             std::string_view extension) const {
    // The text check comes first because joining an absolute path with "/" would discard root_ and
    // "res". The extension is appended as text, so "a.b" with ".json" gives a.b.json.
    if (!IsValidResourcePath(resourcePath)) return std::nullopt;
    std::string rel(resourcePath);
    rel += extension;
    std::filesystem::path file = root_ / "res" / rel;
    if (!InsideContent(file)) return std::nullopt;
    return file;
}

std::optional<std::filesystem::path> ResourceLoader::ScenePath(std::string_view name) const {
    if (!IsValidSceneName(name)) return std::nullopt;
    std::string file(name);
    file += ".json";
    std::filesystem::path path = root_ / "scenes" / file;
    if (!InsideContent(path)) return std::nullopt;
    return path;
}

bool ResourceLoader::IsValidSceneName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    // The explicit length 3 keeps the NUL in the set; without it the literal would end there.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> ResourceLoader::LoadText(std::string_view resourcePath, std::string_view extension) const {
    auto file = Resolve(resourcePath, extension);
    if (!file) return std::nullopt;
    std::string text;
    if (ReadFileBounded(*file, text) != ReadStatus::Ok) return std::nullopt;
    return text;
}

std::optional<Json> ResourceLoader::LoadJson(std::string_view resourcePath, Log& log) const {
    auto file = Resolve(resourcePath, ".json");
    if (!file) {
        // Resolve gives the same empty result for bad text and for a link that leads out, so the
        // text is checked again to choose the message.
        if (IsValidResourcePath(resourcePath))
            log.Error("Resource path '{}' leads outside the content folder", resourcePath);
        else
            log.Error("Resource path '{}' is not valid", resourcePath);
        return std::nullopt;
    }
    std::string text;
    switch (ReadFileBounded(*file, text)) {
    case ReadStatus::Ok:
        break;
    // A missing file logs nothing, unlike the failures below, so the caller decides whether that
    // matters.
    case ReadStatus::Missing:
        return std::nullopt;
    case ReadStatus::TooLarge:
        log.Error("{}: larger than {} bytes", file->generic_string(), MAX_JSON_FILE_BYTES);
        return std::nullopt;
    case ReadStatus::Unreadable:
        log.Error("{}: cannot be read", file->generic_string());
        return std::nullopt;
    }
    std::string error;
    auto json = ParseBoundedJson(text, error);
    if (!json) log.Error("{}: not JSON: {}", file->generic_string(), error);
    return json;
}

ResourceLoader::TemplateCheck ResourceLoader::CheckTemplate(std::string_view path, std::vector<LoadError>& errors) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
        return {it->second.file, it->second.problem};
    }
    auto file = Resolve(path, ".json");
    if (!file) {
        if (IsValidResourcePath(path)) return {nullptr, fmt::format("'{}' leads outside the content folder", path)};
        return {nullptr, fmt::format("'{}' is not a valid resource path", path)};
    }
    // With checking_ holding a and b, a request for a finds i = 0 and reports "template cycle: a
    // -> b -> a".
    for (std::size_t i = 0; i < checking_.size(); ++i) {
        if (checking_[i] != path) continue;
        std::string chain;
        for (std::size_t k = i; k < checking_.size(); ++k)
            chain += checking_[k] + " -> ";
        return {nullptr, fmt::format("template cycle: {}{}", chain, path)};
    }
    // Counts the templates still being parsed above this one, which bounds the recursion. A cached
    // template returns before this point, so the validator also checks depth from TemplateDepth.
    if (checking_.size() >= static_cast<std::size_t>(MAX_TEMPLATE_DEPTH))
        return {nullptr, fmt::format("templates nested deeper than {} levels", MAX_TEMPLATE_DEPTH)};

    std::string text;
    std::string display = file->generic_string();
    ReadStatus status = ReadFileBounded(*file, text);
    // This result and the refusals above leave no cache entry, so a file created later is found by
    // the next call.
    if (status == ReadStatus::Missing) return {nullptr, fmt::format("no template file {}", display)};

    TemplateEntry entry;
    if (status == ReadStatus::Ok) {
        // The path is on the stack just while its own file is parsed, since that parse can call
        // back into this method.
        checking_.emplace_back(path);
        auto parsed = SceneFile::Parse(text, display, *this, entry.errors, SceneFileKind::Template);
        checking_.pop_back();
        if (parsed) entry.file = std::make_shared<const SceneFile>(std::move(*parsed));
    } else {
        entry.errors.push_back({display, "",
                                status == ReadStatus::TooLarge
                                    ? fmt::format("larger than {} bytes", MAX_JSON_FILE_BYTES)
                                    : std::string("cannot be read")});
    }
    if (!entry.file) entry.problem = fmt::format("template '{}' is invalid", path);
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    auto& cached = templates_[std::string(path)] = std::move(entry);
    return {cached.file, cached.problem};
}

std::shared_ptr<SceneObject> ResourceLoader::LoadTemplate(std::string_view path, World& world) {
    if (auto it = prototypes_.find(path); it != prototypes_.end()) {
        const auto& p = it->second.prototype;
        // A World that was destroyed leaves its objects without components, so a stale entry shows even when a
        // new World happens to live at the same address.
        if (it->second.world == &world && !p->IsDestroyed() && !p->Components().empty()) return p;
    }
    std::vector<LoadError> errors;
    TemplateCheck check = CheckTemplate(path, errors);
    if (!check.file) {
        for (const LoadError& e : errors)
            world.GetLog().Error(e.ToString());
        world.GetLog().Error("Template '{}' couldn't be loaded: {}", path, check.problem);
        return nullptr;
    }
    // BuildPrototype returns a reference; shared_from_this makes the cache a co-owner of the
    // object. The assignment below replaces a stale entry for the same path.
    std::shared_ptr<SceneObject> proto = check.file->BuildPrototype(world).shared_from_this();
    prototypes_[std::string(path)] = PrototypeEntry{&world, proto};
    return proto;
}

void ResourceLoader::RegisterAssetLoader(std::string type, AssetLoader loader) {
    assetLoaders_[std::move(type)] = std::move(loader);
}

bool ResourceLoader::HasAssetLoader(std::string_view type) const {
    return assetLoaders_.find(type) != assetLoaders_.end();
}

std::shared_ptr<Asset> ResourceLoader::LoadAsset(std::string_view type, std::string_view path) {
    // The newline keeps type and path apart in the key: without it "ab" + "c" and "a" + "bc" would
    // be one entry.
    std::string key(type);
    key += '\n';
    key += path;
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    if (!IsValidResourcePath(path)) return nullptr;
    auto loader = assetLoaders_.find(type);
    if (loader == assetLoaders_.end()) return nullptr;
    std::shared_ptr<Asset> asset = loader->second(*this, path);
    if (!asset) return nullptr;
    // A path the loader has set itself is kept.
    if (asset->path.empty()) asset->path = std::string(path);
    assets_.emplace(std::move(key), asset);
    return asset;
}

// Registered asset loaders stay. Objects that callers still hold through a shared pointer live on,
// but the next request makes new ones.
void ResourceLoader::ClearCaches() {
    templates_.clear();
    prototypes_.clear();
    assets_.clear();
}

} // namespace eng
