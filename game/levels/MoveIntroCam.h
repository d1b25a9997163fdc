#pragma once

#include "framework/core/Easing.h"
#include "framework/core/IAction.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tavrin::Core {

/// The intro glide with a trace in the log: glides `objToMove` onto its parent's position and rotation over 5
/// seconds of game time, eased, then switches `objToMove` off ("Player Sight" is left alone). It logs the start
/// and end positions once, then "obj to move" and the object's name in every frame of the glide. Resumable: the
/// list waits for the glide.
class MoveIntroCam : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Seconds the glide takes.
    static constexpr float DURATION = 5.0f;

    /// The object that glides; its parent is the destination.
    eng::Ref<eng::SceneObject> objToMove;
    Easing::EaseType easing = Easing::EaseType::QuadInOut;

    eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("objToMove", objToMove);
        v("easing", easing);
    }
};

} // namespace Tavrin::Core
