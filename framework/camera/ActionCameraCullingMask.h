#pragma once

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// The camera hook's camera draws only the layers of `cullingMask`; finishes at once.
class ActionCameraCullingMask : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Bit n for layer n; every layer by default.
    int cullingMask = -1;

    template <class V> void Fields(V& v) { v("cullingMask", cullingMask); }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera
