/*
 * Checks two controls that act on all voices at once, the system's mute and the world's pause, by
 * reading the voice list after each step. Both change what the mixer is handed while the source's
 * own fields and playing state stay as they were, so lifting either one restores playback without
 * a new Play.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

class AudioSystemTest : public test::WorldFixture {
protected:
    eng::AudioSystem audio{W()};
};

TEST_F(AudioSystemTest, MutingSilencesEveryVoiceButLetsItPlayOn) {
    eng::SceneObject& o = W().CreateObject("Radio");
    auto& source = o.AddComponent<eng::AudioSource>();
    // 1000 samples at 100 Hz last 10 s, far longer than the few frames run here.
    source.clip.asset = eng::AudioClip::Make("tune", 1000, 100, 1);
    source.volume = 0.8f;
    source.Play();
    Frames(1);

    audio.SetMuted(true);
    Frames(1);
    ASSERT_EQ(audio.Voices().size(), 1u);
    EXPECT_EQ(audio.Voices()[0].volume, 0.0f);
    const double mutedAt = audio.Voices()[0].time;
    Frames(1);
    EXPECT_GT(audio.Voices()[0].time, mutedAt) << "the voice goes on while silent";
    EXPECT_EQ(source.volume, 0.8f);
    EXPECT_FALSE(source.mute);

    audio.SetMuted(false);
    Frames(1);
    EXPECT_FLOAT_EQ(audio.Voices()[0].volume, 0.8f);
}

TEST_F(AudioSystemTest, APausedWorldHandsEveryVoiceOverHeldWhereItWas) {
    eng::SceneObject& o = W().CreateObject("Radio");
    auto& source = o.AddComponent<eng::AudioSource>();
    source.clip.asset = eng::AudioClip::Make("tune", 1000, 100, 1);
    source.Play();
    Frames(3);
    ASSERT_EQ(audio.Voices().size(), 1u);
    const double at = audio.Voices()[0].time;

    W().SetPaused(true);
    Frames(5);
    ASSERT_EQ(audio.Voices().size(), 1u);
    EXPECT_TRUE(audio.Voices()[0].paused) << "a mixer holds its place";
    // The voice stays listed at the very same time instead of being dropped, so playback continues
    // from there.
    EXPECT_EQ(audio.Voices()[0].time, at);
    EXPECT_TRUE(source.IsPlaying()) << "the source itself is left alone";

    W().SetPaused(false);
    Frames(1);
    EXPECT_FALSE(audio.Voices()[0].paused);
    EXPECT_GT(audio.Voices()[0].time, at);
}

} // namespace
