#include "framework/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace Tavrin::Audio {

void AudioManager::PlaySound2D(const std::shared_ptr<eng::AudioClip>& audioClip, float fadeIn, float volume,
                               std::string_view mixer) {
    if (sound2DSources.empty()) return; // an adopted manager that never built its pool
    // The index starts at 0 and moves before use, so the first sound goes to source 1.
    ++sound2DIndex;
    if (sound2DIndex >= static_cast<std::int32_t>(sound2DSources.size())) sound2DIndex = 0;
    sound2DSources[static_cast<std::size_t>(sound2DIndex)].Play(audioClip, fadeIn, volume, mixer);
}

void AudioManager::SetGlobalVolume(std::int32_t index, float volume) {
    if (index >= 0 && index < static_cast<std::int32_t>(GLOBAL_VOLUMES.size()))
        GLOBAL_VOLUMES[static_cast<std::size_t>(index)] = volume;
}

float AudioManager::GetGlobalVolume(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(GLOBAL_VOLUMES.size())) return 0.0f;
    return GLOBAL_VOLUMES[static_cast<std::size_t>(index)];
}

void AudioManager::OnCreate() {
    Singleton::OnCreate();
    eng::World& world = GetWorld();
    sound2DSources.clear();
    sound2DSources.reserve(MAX_SOUND_SOURCES);
    // Built with activation held, so the pool is not reported object by object, then switched on as a whole.
    eng::ActivationHold hold(world);
    for (std::int32_t i = 0; i < MAX_SOUND_SOURCES; ++i) {
        eng::SceneObject& child = world.CreateObject(fmt::format("sound2D_{}", i), Object().GetScene());
        child.GetTransform().SetParent(&GetTransform(), false);
        auto& source = child.AddComponent<eng::AudioSource>();
        source.playOnAwake = false;
        source.loop = false;
        sound2DSources.emplace_back(&source, INDEX_VOLUME_SOUND);
    }
    hold.Release();
    world.Activate(Object());
}

void AudioManager::OnUpdate() {
    for (AudioBuffer& buffer : sound2DSources)
        buffer.Update();
}

void AudioManager::ResetVolumes() {
    GLOBAL_VOLUMES = {1.0f, 1.0f, 1.0f, 1.0f};
}

} // namespace Tavrin::Audio
