#pragma once

#include "framework/scripting/TargetSceneObject.h"

#include "framework/localization/LocString.h"

#include "framework/core/IAction.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Tavrin::Messages {

/// Shows `message` as a floating label at `offset` above the `target` object for `time` real seconds, with an
/// optional voice clip; the action itself waits `time` seconds of game time. A target that resolves to nothing
/// shows nothing and the action goes on at once.
class ActionFloatingMessage : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    eng::AssetRef<eng::AudioClip> audioClip;
    Localization::LocString message;
    eng::Color color = eng::Color::white;
    /// Seconds the label shows (real time) and the action waits (game time).
    float time = 2.0f;
    Core::TargetSceneObject target;
    eng::Vector3 offset{0.0f, 2.0f, 0.0f};

    /// Done at once when the target has no transform; otherwise the resumable form runs.
    bool InstantExecute(eng::SceneObject* invoker, Core::ActionArray& actions, int index) override;
    eng::Routine Execute(eng::SceneObject* invoker, Core::ActionArray& actions, int index) override;
    /// Ends the wait. Never cleared: every later run of this action ends its wait at once too.
    void Stop() override { forceStop = true; }

    template <class V> void Fields(V& v) {
        v("audioClip", audioClip);
        v("message", message);
        v("color", color);
        v("time", time);
        v("target", target);
        v("offset", offset);
    }

    /// Set by Stop; the running wait reads it.
    bool forceStop = false;
};

} // namespace Tavrin::Messages
