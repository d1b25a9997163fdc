#pragma once

#include "framework/localization/LocString.h"

#include "framework/core/IAction.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace Tavrin::Messages {

/// Shows `message` in the screen's message panel for `time` seconds of game time (longer in slow motion,
/// endless while game time stands still), with an optional voice clip, then hides it and goes on.
class ActionSimpleMessageShow : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    /// Played as a voice while the message shows; may be empty.
    eng::AssetRef<eng::AudioClip> audioClip;
    Localization::LocString message;
    eng::Color color = eng::Color::white;
    /// Seconds of game time.
    float time = 2.0f;

    eng::Routine Execute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
    /// Ends the wait. Never cleared: every later run of this action ends its wait at once too.
    void Stop() override { forceStop = true; }

    template <class V> void Fields(V& v) {
        v("audioClip", audioClip);
        v("message", message);
        v("color", color);
        v("time", time);
    }

    /// Set by Stop; the running wait reads it.
    bool forceStop = false;
};

} // namespace Tavrin::Messages
