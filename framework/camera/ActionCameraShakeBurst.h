#pragma once

#include "framework/scripting/TargetSceneObject.h"

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Adds a timed shake to the main camera's controller; finishes at once.
class ActionCameraShakeBurst : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Seconds.
    float duration = 1.0f;
    float roughness = 10.0f;
    float magnitude = 0.5f;
    bool shakePosition = true;
    bool shakeRotation = true;
    /// Whether the shake fades with the camera's distance from `origin`.
    bool setOrigin = false;
    Core::TargetSceneObject origin{Core::TargetSceneObject::Target::Camera};
    /// Distance from the origin at which the shake has faded out.
    float radius = 10.0f;

    template <class V> void Fields(V& v) {
        v("duration", duration);
        v("roughness", roughness);
        v("magnitude", magnitude);
        v("shakePosition", shakePosition);
        v("shakeRotation", shakeRotation);
        v("setOrigin", setOrigin);
        v("origin", origin);
        v("radius", radius);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
