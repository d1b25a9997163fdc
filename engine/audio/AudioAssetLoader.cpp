/*
 * Turns a resource path into a decoded clip: the text is read through the loader, parsed as WAV,
 * then stamped with its path. Registration hooks this function up under the clip asset type.
 */
#include "engine/audio/AudioAssetLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"

#include <string>

namespace eng {

namespace {

std::shared_ptr<Asset> LoadClip(ResourceLoader& loader, std::string_view path) {
    // An unreadable resource ends here without a log entry from this function; the error below is
    // for decoding failures.
    std::optional<std::string> bytes = loader.LoadText(path, ".wav");
    if (!bytes) return nullptr;
    const std::size_t slash = path.rfind('/');
    // A path without a slash is used whole as the name.
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    std::string error;
    std::shared_ptr<AudioClip> clip = AudioClip::FromWav(*bytes, std::move(name), error);
    if (!clip) {
        // The loader has no log of its own; the run it serves does.
        if (World* world = World::Current()) {
            auto file = loader.Resolve(path, ".wav");
            world->GetLog().Error("{}: {}", file ? file->generic_string() : std::string(path), error);
        }
        return nullptr;
    }
    clip->path = std::string(path);
    return clip;
}

} // namespace

void RegisterAudioAssetLoader(ResourceLoader& loader) {
    loader.RegisterAssetLoader(std::string(AudioClip::ASSET_TYPE), LoadClip);
}

} // namespace eng
