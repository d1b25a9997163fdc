#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

/// A zombie's voice: a groan looping from its first frame, replaced by the death sound when it is killed.
class ZombieBehaviour : public eng::Behavior {
public:
    /// Groan played in a loop while the zombie is alive.
    eng::AssetRef<eng::AudioClip> idleSound;
    /// Played once when it is killed.
    eng::AssetRef<eng::AudioClip> deadSound;
    /// The zombie's own source that plays both.
    eng::Ref<eng::AudioSource> audioSource;

    template <class V> void Fields(V& v) {
        v("idleSound", idleSound);
        v("deadSound", deadSound);
        v("audioSource", audioSource);
    }

    /// Stops whatever the source plays (a paused groan too) and plays the death sound once.
    void PlayDeadSound();

    /// Starts the groan loop.
    void OnFirstFrame() override;
};
