#pragma once

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Sets the smoothing times of the main camera's controller; finishes at once.
class ActionCameraDamping : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Seconds, for the position and for the view direction.
    float dampingTranslation = 0.1f;
    float dampingRotation = 0.1f;

    template <class V> void Fields(V& v) {
        v("dampingTranslation", dampingTranslation);
        v("dampingRotation", dampingRotation);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
