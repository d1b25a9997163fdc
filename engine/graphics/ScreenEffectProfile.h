#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/ScreenEffectSettings.h"

#include <vector>

namespace eng {

/// A set of screen-effect settings that applies to every camera with a ScreenEffectStack while the profile is
/// active and enabled (switch its object off and on to fade nothing in or out: it applies whole or not at all).
/// Profiles are layered by `priority`, lower first, then in hierarchy order: for each parameter the last one that
/// overrides it gives the value.
class ScreenEffectProfile : public Behavior {
public:
    std::vector<Ref<ScreenEffectSettings>> settings;
    float priority = 0.0f;

    template <class V> void Fields(V& v) {
        v("settings", settings);
        v("priority", priority);
    }
};

} // namespace eng
