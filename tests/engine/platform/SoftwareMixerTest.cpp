/*
 * Feeds hand-built voices to SoftwareMixer and checks the interleaved stereo samples it writes.
 * Data goes one way: a MixSnapshot of voices and a listener is set, then Mix renders frames from
 * it, and the cursor can be read between the two steps. The mixer keeps state per voice id across
 * snapshots, namely the read position and the current gains, so the order of Play and Mix calls
 * matters within a test. Cases that must not inherit this state build a mixer of their own.
 * Expected values follow from clips that are constant or rise by 0.001 per frame.
 */
#include "engine/platform/SoftwareMixer.h"

#include "engine/math/Quaternion.h"
#include "tests/engine/platform/SyntheticClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using eng::ListenerPose;
using eng::MixSnapshot;
using eng::MixVoice;
using eng::SoftwareMixer;
using eng::Vector3;

constexpr int RATE = 1000; // output and clip rate: one frame is a millisecond
constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

/// Frame i of a mono clip holds i / 1000, so a read position shows in the output.
std::shared_ptr<eng::AudioClip> RampClip(int frames = RATE) {
    return test::SyntheticClip(frames, RATE, 1, [](int i, int) { return static_cast<float>(i) / RATE; });
}

// Fields not set here keep MixVoice's defaults, and the tests lean on them: full volume, pitch 1,
// flat, not paused, not looping, starting at time 0.
MixVoice Voice(std::uint64_t id, std::shared_ptr<const eng::AudioClip> clip) {
    MixVoice v;
    v.id = id;
    v.clip = std::move(clip);
    return v;
}

class SoftwareMixerTest : public ::testing::Test {
protected:
    // Each call replaces the whole snapshot, so a voice that should go on has to be passed again.
    // Reusing its id continues it; a new id starts a new voice.
    void Play(std::vector<MixVoice> voices, ListenerPose listener = {}) {
        MixSnapshot s;
        s.voices = std::move(voices);
        s.listener = listener;
        mixer.SetSnapshot(s);
    }
    /// Mixes `frames` frames; out[2 f] is frame f's left sample, out[2 f + 1] its right one.
    std::vector<float> Mix(int frames) {
        // The buffer starts at 99 so that a sample Mix leaves unwritten, or merely adds to, fails
        // the comparison. Silence has to be written as zeros too.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
        mixer.Mix(out);
        return out;
    }
    static float L(const std::vector<float>& out, int frame) { return out[static_cast<std::size_t>(frame) * 2]; }
    static float R(const std::vector<float>& out, int frame) { return out[static_cast<std::size_t>(frame) * 2 + 1]; }

    // GoogleTest builds a new fixture for each test, so cursors and gains carry over between Play
    // calls but not between tests.
    SoftwareMixer mixer{RATE};
};

// The level is 0.5 * 0.5 = 0.25 from frame 0 on: a new voice starts at its full gain and doesn't
// ramp up from silence.
TEST_F(SoftwareMixerTest, AFlatVoicePlaysAtItsVolumeOnBothChannels) {
    MixVoice v = Voice(1, test::ConstantClip(100, RATE, 0.5f));
    v.volume = 0.5f;
    Play({v});
    const auto out = Mix(10);
    for (int f = 0; f < 10; ++f) {
        EXPECT_FLOAT_EQ(L(out, f), 0.25f) << f;
        EXPECT_FLOAT_EQ(R(out, f), 0.25f) << f;
    }
    Play({});
    EXPECT_EQ(Mix(4), std::vector<float>(8, 0.0f)) << "a voice left out of the snapshot stops";
}

TEST_F(SoftwareMixerTest, PitchResamplesTheClip) {
    struct Case {
        float pitch;
        float perFrame; // clip frames read per output frame; 0 = stands still and is silent
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{2.0f, 2.0f}, Case{0.5f, 0.5f}, Case{0.25f, 0.25f}, Case{0.0f, 0.0f},
                         Case{-1.0f, 0.0f}, Case{NAN_F, 0.0f}}) {
        // All cases use id 1, so a shared mixer would carry the cursor over from the previous
        // pitch.
        SoftwareMixer m(RATE);
        MixVoice v = Voice(1, RampClip());
        v.pitch = c.pitch;
        v.time = 0.1; // starts at frame 100
        MixSnapshot s;
        s.voices = {v};
        m.SetSnapshot(s);
        std::vector<float> out(20, 0.0f);
        m.Mix(out);
        for (int f = 0; f < 10; ++f) {
            // At pitch 0.25, frame 3 reads position 100.75, between samples 0.100 and 0.101, and
            // expects 0.10075. This holds only if the mixer interpolates linearly between clip
            // frames. Negative and NaN pitches are silent instead of playing backwards.
            const float expected = c.perFrame > 0.0f ? (100.0f + c.perFrame * static_cast<float>(f)) / RATE : 0.0f;
            EXPECT_NEAR(out[static_cast<std::size_t>(f) * 2], expected, 1e-6f) << "pitch " << c.pitch << " frame " << f;
        }
        EXPECT_NEAR(*m.CursorSeconds(1), 0.1 + 10.0 * c.perFrame / RATE, 1e-9) << "pitch " << c.pitch;
    }
}

TEST_F(SoftwareMixerTest, LoopsWrapAndOtherVoicesEndAtTheClipsEnd) {
    MixVoice once = Voice(1, test::ConstantClip(100, RATE, 0.25f));
    MixVoice looped = Voice(2, test::ConstantClip(100, RATE, 0.5f));
    looped.loop = true;
    looped.spatialBlend = 1.0f; // heard from the left only
    looped.position = {-1.0f, 0.0f, 0.0f};
    Play({once, looped});
    const auto out = Mix(250);
    // The looped voice is silent on the right, so the right channel shows the other voice alone.
    // The left holds 0.25 + 0.5 = 0.75 through frame 99, then 0.5. Frames 99/100 and 199/200
    // straddle the clip's end and the second wrap.
    for (int f : {0, 99, 100, 199, 200, 249}) {
        EXPECT_FLOAT_EQ(R(out, f), f < 100 ? 0.25f : 0.0f) << f;
        EXPECT_FLOAT_EQ(L(out, f), f < 100 ? 0.75f : 0.5f) << f;
    }
    EXPECT_EQ(mixer.SoundingVoices(), 1u);
    // 250 frames are two and a half passes of the 100-frame clip, which leaves the cursor at frame
    // 50.
    EXPECT_NEAR(*mixer.CursorSeconds(2), 0.05, 1e-9);
}

TEST_F(SoftwareMixerTest, APausedVoiceHoldsItsPlace) {
    MixVoice v = Voice(1, RampClip());
    Play({v});
    Mix(10);
    v.paused = true;
    // Ten frames have been mixed, so this time agrees with the mixer's cursor and the pause is the
    // only change.
    v.time = 0.01;
    Play({v});
    EXPECT_EQ(Mix(50), std::vector<float>(100, 0.0f));
    EXPECT_NEAR(*mixer.CursorSeconds(1), 0.01, 1e-9);
    v.paused = false;
    Play({v});
    const auto out = Mix(2);
    EXPECT_NEAR(L(out, 0), 0.010f, 1e-6f);
    EXPECT_NEAR(L(out, 1), 0.011f, 1e-6f);
}

TEST_F(SoftwareMixerTest, PositionedVoicesPanAlongTheListenersRightAndFadeWithDistance) {
    // minDistance 1, maxDistance 11: full level up to 1, half at 6, silent from 11.
    struct Case {
        const char* what;
        Vector3 source;
        ListenerPose listener;
        float blend, volume, left, right;
    };
    ListenerPose atOrigin{true, Vector3::zero, eng::Quaternion::identity};
    // A quarter turn about up takes the listener's right from +x to -z, so a source at +x is
    // straight ahead and one at -z is fully right.
    ListenerPose facingRight{true, Vector3::zero, eng::Quaternion::AngleAxis(90.0f, Vector3::up)};
    ListenerPose movedRight{true, {10.0f, 0.0f, 0.0f}, eng::Quaternion::identity};
    // Panning only lowers the far side: for "ahead right" the source lies 0.6 along the listener's
    // right, so left is 1 - 0.6 = 0.4 and right stays 1. Without a listener, distance 2 gives 1 -
    // (2 - 1) / (11 - 1) = 0.9. Blend mixes the flat and positioned gains: at 0.5, left is 0.5 * 1
    // + 0.5 * 0 = 0.5.
    const Case cases[] = {
        {"ahead", {0, 0, 1}, atOrigin, 1.0f, 1.0f, 1.0f, 1.0f},
        {"right", {1, 0, 0}, atOrigin, 1.0f, 1.0f, 0.0f, 1.0f},
        {"left", {-1, 0, 0}, atOrigin, 1.0f, 1.0f, 1.0f, 0.0f},
        {"ahead right", {0.6f, 0, 0.8f}, atOrigin, 1.0f, 1.0f, 0.4f, 1.0f},
        {"at the listener", {0, 0, 0}, atOrigin, 1.0f, 1.0f, 1.0f, 1.0f},
        {"halfway to the far end", {0, 0, 6}, atOrigin, 1.0f, 1.0f, 0.5f, 0.5f},
        {"at maxDistance", {0, 0, 11}, atOrigin, 1.0f, 1.0f, 0.0f, 0.0f},
        {"beyond maxDistance", {0, 0, 50}, atOrigin, 1.0f, 1.0f, 0.0f, 0.0f},
        {"+x, listener facing +x", {1, 0, 0}, facingRight, 1.0f, 1.0f, 1.0f, 1.0f},
        {"-z, listener facing +x", {0, 0, -1}, facingRight, 1.0f, 1.0f, 0.0f, 1.0f},
        {"right of a moved listener", {11, 0, 0}, movedRight, 1.0f, 1.0f, 0.0f, 1.0f},
        {"no listener: heard from the origin", {2, 0, 0}, ListenerPose{}, 1.0f, 1.0f, 0.0f, 0.9f},
        {"half blended", {1, 0, 0}, atOrigin, 0.5f, 1.0f, 0.5f, 1.0f},
        {"flat ignores position", {-50, 0, 0}, atOrigin, 0.0f, 1.0f, 1.0f, 1.0f},
        {"volume scales both parts", {1, 0, 0}, atOrigin, 0.5f, 0.5f, 0.25f, 0.5f},
        {"blend above 1 counts as 1", {1, 0, 0}, atOrigin, 7.0f, 1.0f, 0.0f, 1.0f},
        {"NaN blend counts as 0", {1, 0, 0}, atOrigin, NAN_F, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Just the first frame is checked, so a mixer kept from the previous case would still be
        // ramping away from that case's gains.
        SoftwareMixer m(RATE);
        MixVoice v = Voice(1, test::ConstantClip(100, RATE, 1.0f));
        v.spatialBlend = c.blend;
        v.volume = c.volume;
        v.minDistance = 1.0f;
        v.maxDistance = 11.0f;
        v.position = c.source;
        MixSnapshot s;
        s.voices = {v};
        s.listener = c.listener;
        m.SetSnapshot(s);
        std::vector<float> out(2, 0.0f);
        m.Mix(out);
        EXPECT_NEAR(out[0], c.left, 1e-5f) << c.what;
        EXPECT_NEAR(out[1], c.right, 1e-5f) << c.what;
    }
}

// The arguments are distance, min and max. Within min the level is full even when there is no fade
// range, while NaN or an infinite max gives silence, so no NaN reaches the output.
TEST_F(SoftwareMixerTest, DistanceAttenuationEdges) {
    EXPECT_FLOAT_EQ(SoftwareMixer::DistanceAttenuation(3.0f, 5.0f, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(SoftwareMixer::DistanceAttenuation(5.5f, 5.0f, 5.0f), 0.0f) << "no fade range: cut at min";
    EXPECT_FLOAT_EQ(SoftwareMixer::DistanceAttenuation(6.0f, 5.0f, 2.0f), 0.0f) << "max below min";
    EXPECT_FLOAT_EQ(SoftwareMixer::DistanceAttenuation(NAN_F, 1.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(SoftwareMixer::DistanceAttenuation(5.0f, NAN_F, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(SoftwareMixer::DistanceAttenuation(5.0f, 1.0f, std::numeric_limits<float>::infinity()), 0.0f);
}

TEST_F(SoftwareMixerTest, StereoClipsKeepTheirChannelsFlatAndPlayTheirMonoMixPositioned) {
    auto leftOnly = test::SyntheticClip(100, RATE, 2, [](int, int c) { return c == 0 ? 0.8f : 0.0f; });
    MixVoice flat = Voice(1, leftOnly);
    Play({flat});
    auto out = Mix(1);
    EXPECT_FLOAT_EQ(L(out, 0), 0.8f);
    EXPECT_FLOAT_EQ(R(out, 0), 0.0f);

    MixVoice positioned = Voice(2, leftOnly);
    positioned.spatialBlend = 1.0f;
    positioned.position = {1.0f, 0.0f, 0.0f}; // to the right: the left channel's sound comes out on the right
    Play({positioned});
    out = Mix(1);
    EXPECT_FLOAT_EQ(L(out, 0), 0.0f);
    // The mono mix is the average of the channels, (0.8 + 0) / 2 = 0.4, not their sum.
    EXPECT_FLOAT_EQ(R(out, 0), 0.4f);
}

TEST_F(SoftwareMixerTest, VoicesKeepTheirOwnCursorUnlessTheEngineMovedFar) {
    MixVoice v = Voice(1, RampClip());
    Play({v});
    Mix(100);
    v.time = 0.05; // the engine lags the device a little: keep playing on
    Play({v});
    EXPECT_NEAR(*mixer.CursorSeconds(1), 0.1, 1e-9);
    // The gap is now 0.5 s, against the 0.05 s tolerated above. The cursor moves in SetSnapshot
    // itself, before anything is mixed.
    v.time = 0.6; // the clip was moved: follow it
    Play({v});
    EXPECT_NEAR(*mixer.CursorSeconds(1), 0.6, 1e-9);
    EXPECT_NEAR(L(Mix(1), 0), 0.6f, 1e-6f);

    MixVoice restarted = Voice(2, v.clip); // a new id is a new voice: it starts at its own time
    restarted.time = 0.2;
    Play({restarted});
    EXPECT_FALSE(mixer.CursorSeconds(1));
    EXPECT_NEAR(L(Mix(1), 0), 0.2f, 1e-6f);

    MixVoice looped = Voice(3, RampClip());
    looped.loop = true;
    looped.time = 0.95;
    Play({looped});
    Mix(70);            // wraps to 0.02
    looped.time = 0.99; // 0.03 s away around the loop, not 0.97
    Play({looped});
    // Measured straight, 0.02 and 0.99 would look like a jump and pull the cursor to 0.99.
    EXPECT_NEAR(*mixer.CursorSeconds(3), 0.02, 1e-9);
}

TEST_F(SoftwareMixerTest, GainChangesRampInsteadOfJumping) {
    MixVoice v = Voice(1, test::ConstantClip(1000, RATE, 1.0f));
    Play({v});
    Mix(10);
    v.volume = 0.0f;
    v.time = 0.01;
    Play({v});
    const auto out = Mix(SoftwareMixer::RAMP_FRAMES * 2);
    // The ramp starts from the old gain at frame 0, is halfway at RAMP_FRAMES / 2 and reaches the
    // new gain exactly at frame RAMP_FRAMES.
    EXPECT_FLOAT_EQ(L(out, 0), 1.0f);
    EXPECT_NEAR(L(out, SoftwareMixer::RAMP_FRAMES / 2), 0.5f, 1e-6f);
    for (int f = 1; f < SoftwareMixer::RAMP_FRAMES; ++f)
        ASSERT_LT(L(out, f), L(out, f - 1)) << f;
    EXPECT_FLOAT_EQ(L(out, SoftwareMixer::RAMP_FRAMES), 0.0f);
}

TEST_F(SoftwareMixerTest, TheSumIsClampedToFullScale) {
    std::vector<MixVoice> loud;
    for (std::uint64_t id = 1; id <= 3; ++id)
        loud.push_back(Voice(id, test::ConstantClip(1000, RATE, id == 3 ? -0.8f : 0.8f)));
    // Voice 3 is heard on the right alone, so left sums to 1.6 and clamps to 1, while right is 0.8
    // + 0.8 - 0.8 = 0.8. Clamping after each added voice would give 0.2 there, so the clamp has to
    // come after the whole sum.
    loud[2].spatialBlend = 1.0f;
    loud[2].position = {1.0f, 0.0f, 0.0f};
    Play(loud);
    const auto out = Mix(1);
    EXPECT_FLOAT_EQ(L(out, 0), 1.0f);
    EXPECT_NEAR(R(out, 0), 0.8f, 1e-6f);
    loud[0].volume = loud[1].volume = 0.0f;
    loud[2].volume = 2.0f; // not clamped by the engine here: the mixer still never leaves full scale
    Play(loud);
    // Frame RAMP_FRAMES is the first with the new gains in full: -0.8 * 2 = -1.6, clamped to -1.
    EXPECT_FLOAT_EQ(R(Mix(SoftwareMixer::RAMP_FRAMES + 1), SoftwareMixer::RAMP_FRAMES), -1.0f);
}

} // namespace
