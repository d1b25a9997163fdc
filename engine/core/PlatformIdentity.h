#pragma once

#include "engine/core/World.h"

namespace eng {

/// What the run's device is, for the code paths that differ by platform. A World service its owner sets (the
/// application from its options, tests to take either branch); a World without one runs as neither, a desktop.
struct PlatformIdentity {
    bool isIOS = false;    ///< the handset system whose advertising ids and placements differ from the others'
    bool isMobile = false; ///< a handset (touch screen, no keyboard)

    /// The World's identity, or the default one when it has none.
    static PlatformIdentity Of(const World& world) {
        const PlatformIdentity* set = world.GetService<PlatformIdentity>();
        return set ? *set : PlatformIdentity{};
    }
};

} // namespace eng
