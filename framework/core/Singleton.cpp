/*
 * Asks the current World on each call and keeps no state.
 */
#include "framework/core/Singleton.h"

namespace Tavrin::Core {

bool ApplicationIsQuitting() {
    const eng::World* world = eng::World::Current();
    return world != nullptr && world->IsQuitting();
}

} // namespace Tavrin::Core
