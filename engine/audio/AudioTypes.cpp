/*
 * Registers both audio components through the shared TypeRegistry instance, naming Behavior for
 * each and using the class name as scene name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void RegisterAudioTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<AudioSource, Behavior>("AudioSource", "");
    registry.Register<AudioListener, Behavior>("AudioListener", "");
}

} // namespace eng
