#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Marks the transform sound is heard from (usually the camera's object). With several enabled, the one enabled
/// last is used.
class AudioListener final : public Behavior {
public:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace eng
