#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

/// Holds the game paused while its object is shown: a screen that waits for the player's answer (the ammunition
/// offer), so that nothing happens behind it meanwhile.
class PauseWhileShown : public eng::Behavior {
public:
    template <class V> void Fields(V&) {}

    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool holding_ = false;
};
