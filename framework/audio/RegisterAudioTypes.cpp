#include "framework/audio/RegisterAudioTypes.h"

#include "framework/audio/AudioManager.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterAudioTypes() {
    eng::TypeRegistry::Instance().Register<Audio::AudioManager, eng::Behavior>("AudioManager", "Tavrin.Audio");
}

} // namespace Tavrin
