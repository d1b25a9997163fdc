#include "engine/scene/EngineTypes.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

void RegisterEngineTypes() {
    // The core types (Component, Behavior, Transform) register with the registry itself; engine subsystems
    // that add component types register them here.
    (void)TypeRegistry::Instance();
}

} // namespace eng
