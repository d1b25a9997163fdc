#include "framework/audio/RegisterAudioTypes.h"

#include "framework/audio/AudioManager.h"
#include "framework/core/RegisterEventTypes.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterAudioTypes() {
    RegisterEventTypes(); // the save/load manager the audio manager registers with
    eng::TypeRegistry::Instance().Register<Audio::AudioManager, eng::Behavior>("AudioManager", "Tavrin.Audio");
}

} // namespace Tavrin
