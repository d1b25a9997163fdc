#pragma once

#include "framework/core/Easing.h"
#include "framework/core/IAction.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tavrin::Core {

/// The level's establishing shot ends on the player: glides `objToMove` (the intro camera) onto its parent's
/// position and rotation over `vDuration` seconds of game time, eased, then switches on the parent's direct child
/// "Player Sight" and switches `objToMove` off. Resumable: the list waits for the glide, then goes on with the
/// next action. Nothing moves while the time scale is 0.
class MoveIntroCamToParent : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// The object that glides; its parent is the destination and must have a child "Player Sight".
    eng::Ref<eng::SceneObject> objToMove;
    Easing::EaseType easing = Easing::EaseType::QuadInOut;
    /// Seconds of game time; 0 or less jumps at once.
    float vDuration = 5.0f;

    eng::Routine Execute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("objToMove", objToMove);
        v("easing", easing);
        v("vDuration", vDuration);
    }
};

} // namespace Tavrin::Core
