/*
 * Plays two clips through one audio source, so starting the death sound necessarily ends the
 * groan.
 */
#include "game/enemies/ZombieBehaviour.h"

#include "game/common/ConfigurationError.h"

void ZombieBehaviour::OnFirstFrame() {
    eng::AudioSource& source = Require(audioSource.Get(), *this, "ZombieBehaviour", "no audioSource");
    source.clip = idleSound;
    source.loop = true;
    source.Play();
}

void ZombieBehaviour::PlayDeadSound() {
    eng::AudioSource& source = Require(audioSource.Get(), *this, "ZombieBehaviour", "no audioSource");
    // OnFirstFrame left the source looping; without this the death sound would repeat.
    source.loop = false;
    source.Stop();
    source.clip = deadSound;
    source.Play();
}
