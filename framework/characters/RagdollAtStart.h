#pragma once

#include "engine/core/Component.h"

namespace eng {
class FieldRanges;
} // namespace eng

namespace Tavrin::Characters {

/// Lets the Character on its object go limp `delay` seconds of game time after its first frame, as a shot would:
/// for scenes that show a ragdoll without the shooting around it.
class RagdollAtStart : public eng::Behavior {
public:
    /// Game seconds from the first frame to the fall.
    float delay = 0.0f;
    /// Whether the character stands up again once it has come to rest.
    bool autoStandUp = false;

    template <class V> void Fields(V& v) {
        v("delay", delay);
        v("autoStandUp", autoStandUp);
    }
    static void Ranges(eng::FieldRanges& r);

    void OnFirstFrame() override;
    void OnUpdate() override;

    /// Whether the fall has happened.
    bool Fired() const { return fired_; }

private:
    double start_ = 0.0;
    bool fired_ = false;
};

} // namespace Tavrin::Characters
