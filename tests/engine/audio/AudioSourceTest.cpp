/*
 * Drives AudioSource through a world stepped frame by frame and compares its own state with what
 * the audio system hands to its back-end. Calls such as Play, Pause and Stop raise voice events at
 * once, while Frames lets the system advance playing time, end finished voices and refresh the
 * voice list. The recording back-end turns events into lines of frame number, kind, clip and
 * object path, so "31 stop beep Speaker" checks timing and order together. Clip lengths fall
 * between frame boundaries where exact counts matter, which keeps rounding from moving an end by a
 * frame.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using eng::AudioClip;
using eng::AudioSource;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A silent clip of `seconds` (at 100 Hz, so lengths are exact to the hundredth).
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    // Rounded rather than truncated, because 0.51f times 100 may fall just under 51 and would then
    // lose a sample.
    return AudioClip::Make(name, static_cast<int>(std::lround(seconds * 100.0f)), 100, 1);
}

class AudioSourceTest : public test::WorldFixture {
protected:
    // The base fixture is built first, so its world exists when the system attaches to it, and the
    // system is destroyed before that world.
    AudioSourceTest() : audio(W()) {}

    // Works only while the recording back-end is installed; after a test swaps in another type,
    // the reference cast throws std::bad_cast.
    eng::NullAudioBackend& Rec() { return dynamic_cast<eng::NullAudioBackend&>(audio.Backend()); }

    /// A source on a new object, with its fields set before it is first enabled (as a scene load does).
    AudioSource& Source(const char* object, std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        eng::SceneObject& o = W().CreateObject(object);
        // On an active object, AddComponent would enable the source while its clip is still null,
        // and playOnAwake would have nothing to play.
        o.SetActive(false);
        auto& s = o.AddComponent<AudioSource>();
        s.clip.asset = std::move(clip);
        s.playOnAwake = playOnAwake;
        o.SetActive(true);
        return s;
    }

    /// Frames run until the source stops playing; -1 when it still plays after `limit`.
    int FramesUntilStopped(const AudioSource& s, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!s.IsPlaying()) return i;
        }
        return -1;
    }

    eng::AudioSystem audio;
};

// 0.51 s at 1/60 s frames: still playing after 30 frames (0.5 s), over in the 31st.
TEST_F(AudioSourceTest, NonLoopingClipStopsAtItsEndAndKeepsTheClip) {
    auto beep = Clip("beep", 0.51f);
    AudioSource& s = Source("Speaker", beep);
    s.Play();
    Frames(30);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.5f, 1e-5f);
    Frames(1);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.clip.asset, beep);
    // Reaching the end rewinds the time to 0 instead of leaving it at the clip's length.
    EXPECT_EQ(s.Time(), 0.0f);
    EXPECT_THAT(Rec().EventLines(), ElementsAre("0 play beep Speaker", "31 stop beep Speaker"));
    // Further frames must not report the stop a second time.
    Frames(10);
    EXPECT_EQ(audio.PlayingSourceCount(), 0u);
    EXPECT_EQ(Rec().Events().size(), 2u);
}

TEST_F(AudioSourceTest, LoopingClipWraps) {
    AudioSource& s = Source("Speaker", Clip("hum", 0.51f));
    s.loop = true;
    s.Play();
    Frames(40);
    EXPECT_TRUE(s.IsPlaying());
    // The overshoot carries over into the next pass: 40 frames are 0.667 s, less 0.51 s leaves
    // about 0.157 s. A reset to 0 at the wrap would make loops drift.
    EXPECT_NEAR(s.Time(), 40.0f / 60.0f - 0.51f, 1e-5f);
    Frames(600);
    EXPECT_TRUE(s.IsPlaying());
    // Wrapping raises no event, even after many passes; a back-end has to loop by the voice's own
    // flag.
    EXPECT_THAT(Rec().EventLines(), ElementsAre("0 play hum Speaker"));
    // Turning the loop off lets it run out within one more pass through the clip.
    s.loop = false;
    EXPECT_GT(FramesUntilStopped(s), 0);
}

TEST_F(AudioSourceTest, PitchScalesPlayingTime) {
    struct Case {
        float pitch;
        int frames; // until stopped; -1: never
    };
    // The clip lasts 30.6 frames at pitch 1. Pitch 2 makes that 15.3, over in the 16th, and 0.5
    // makes it 61.2, over in the 62nd. A zero, negative or NaN pitch never reaches the end.
    const Case cases[] = {{1.0f, 31}, {2.0f, 16}, {0.5f, 62}, {0.0f, -1}, {-1.0f, -1}, {NAN, -1}};
    for (const Case& c : cases) {
        AudioSource& s = Source("Speaker", Clip("beep", 0.51f));
        s.pitch = c.pitch;
        s.Play();
        EXPECT_EQ(FramesUntilStopped(s), c.frames) << "pitch " << c.pitch;
        // Sources from the cases that never end would otherwise keep playing alongside the later
        // ones.
        s.Stop();
    }
}

TEST_F(AudioSourceTest, TimeScaleDoesNotAffectAudio) {
    // Audio runs on unscaled time: at scale 0 the game stands still, yet the clip still ends in
    // frame 31.
    for (float scale : {0.0f, 0.25f, 1.0f, 4.0f}) {
        W().SetTimeScale(scale);
        AudioSource& s = Source("Speaker", Clip("beep", 0.51f));
        s.Play();
        EXPECT_EQ(FramesUntilStopped(s), 31) << "time scale " << scale;
    }
    // A hitch longer than the game's largest step still counts in full.
    W().SetTimeScale(1.0f);
    AudioSource& s = Source("Speaker", Clip("long", 2.0f));
    s.Play();
    Frames(1, 1.5f);
    EXPECT_NEAR(s.Time(), 1.5f, 1e-6f);
}

TEST_F(AudioSourceTest, PauseHoldsTimeUntilUnPause) {
    AudioSource& s = Source("Speaker", Clip("beep", 0.51f));
    s.Play();
    Frames(10);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsPaused());
    const float held = s.Time();
    Frames(100);
    // Exact equality holds because a paused voice gets no time added at all.
    EXPECT_EQ(s.Time(), held);
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    // Of the 30.6 frames, 10 were played before the pause, so 20.6 remain and the voice ends in
    // the 21st.
    EXPECT_EQ(FramesUntilStopped(s), 21);
    EXPECT_THAT(Rec().EventLines(), ElementsAre("0 play beep Speaker", "10 pause beep Speaker",
                                                "110 resume beep Speaker", "131 stop beep Speaker"));
}

TEST_F(AudioSourceTest, PlayRestartsAndStartsWhereSetTimePutIt) {
    AudioSource& s = Source("Speaker", Clip("beep", 1.0f));
    // On a stopped source the position set here survives until Play, which starts from it; Play on
    // a playing or paused source goes back to 0.
    s.SetTime(0.75f);
    s.Play();
    EXPECT_FLOAT_EQ(s.Time(), 0.75f);
    Frames(6);
    s.Play(); // already playing: from the start
    EXPECT_EQ(s.Time(), 0.0f);
    s.Pause();
    s.Play(); // paused: from the start, and unpaused
    EXPECT_TRUE(s.IsPlaying());
    s.SetTime(5.0f); // clamped to the clip: over at the next advance
    EXPECT_FLOAT_EQ(s.Time(), 1.0f);
    EXPECT_EQ(FramesUntilStopped(s), 1);
    // A restart is reported as a stop and a play in the same frame. Restarting a paused source
    // also gives this pair, not a resume.
    EXPECT_THAT(Rec().EventLines(),
                ElementsAre("0 play beep Speaker", "6 stop beep Speaker", "6 play beep Speaker", "6 pause beep Speaker",
                            "6 stop beep Speaker", "6 play beep Speaker", "7 stop beep Speaker"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverEnabled) {
    AudioSource& quiet = Source("Quiet", Clip("beep", 0.51f), false);
    AudioSource& awake = Source("Awake", Clip("beep", 0.51f), true);
    AudioSource& empty = Source("Empty", nullptr, true);
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_TRUE(awake.IsPlaying());
    EXPECT_FALSE(empty.IsPlaying());
    // Long enough for the 31-frame clip to end by itself, so switching the object off afterwards
    // has no voice to stop and adds no event.
    Frames(40);
    EXPECT_FALSE(awake.IsPlaying());
    // A pooled object switched back on plays again.
    awake.Object().SetActive(false);
    awake.Object().SetActive(true);
    EXPECT_TRUE(awake.IsPlaying());
    EXPECT_THAT(Rec().EventLines(), ElementsAre("0 play beep Awake", "31 stop beep Awake", "40 play beep Awake"));
}

TEST_F(AudioSourceTest, SwitchingOffStopsEveryVoice) {
    struct Case {
        const char* how;
        // A plain function pointer is enough since the lambdas capture nothing; the world and
        // source come in as arguments.
        void (*off)(eng::World&, AudioSource&);
        bool destroyed; // freed, with its hooks, at the end of the next frame
    };
    const Case cases[] = {
        {"object switched off", [](eng::World&, AudioSource& s) { s.Object().SetActive(false); }, false},
        {"parent switched off",
         [](eng::World&, AudioSource& s) { s.GetTransform().Parent()->Object().SetActive(false); }, false},
        {"component disabled", [](eng::World&, AudioSource& s) { s.SetEnabled(false); }, false},
        {"object destroyed", [](eng::World& w, AudioSource& s) { w.Destroy(s.Object()); }, true},
    };
    for (const Case& c : cases) {
        // Clearing drops the earlier case's events but the world's frame count runs on, so the
        // expected lines are built from the current frame.
        Rec().Clear();
        const std::string start = std::to_string(W().GetTime().frameCount);
        eng::SceneObject& parent = W().CreateObject("Enemy");
        AudioSource& s = Source("Mouth", Clip("groan", 2.0f));
        // Parented before Play so that the events carry the path Enemy/Mouth.
        s.GetTransform().SetParent(&parent.GetTransform());
        s.loop = true;
        // The main voice loops and the one-shot lasts 60 frames, so neither can end by itself
        // within the 5 frames below; the stops can only come from the switch-off.
        s.Play();
        s.PlayOneShot(Clip("shot", 1.0f));
        Frames(5);
        const std::string stop = std::to_string(W().GetTime().frameCount + (c.destroyed ? 1 : 0));
        c.off(W(), s);
        Frames(1);
        EXPECT_THAT(Rec().EventLines(),
                    ElementsAre(start + " play groan Enemy/Mouth", start + " oneshot shot Enemy/Mouth",
                                stop + " stop groan Enemy/Mouth", stop + " stop shot Enemy/Mouth"))
            << c.how;
        // After destruction the source has been freed by the frame above, and touching it here
        // would be a use after free.
        if (!c.destroyed) {
            EXPECT_FALSE(s.IsPlaying()) << c.how;
            EXPECT_EQ(s.OneShotCount(), 0u) << c.how;
        }
        EXPECT_EQ(audio.PlayingSourceCount(), 0u) << c.how;
        W().DestroyImmediate(parent);
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheMainVoice) {
    auto music = Clip("music", 10.0f);
    auto shot = Clip("shot", 0.26f);
    AudioSource& s = Source("Gun", music);
    // At 0.26 s a shot lasts 15.6 frames and ends in its 16th: this one at frame 16, the one
    // started at frame 10 at frame 26.
    s.PlayOneShot(shot);
    EXPECT_TRUE(s.IsPlaying()) << "a one-shot alone counts as playing";
    Frames(10);
    s.Play();
    s.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(s.OneShotCount(), 2u);
    EXPECT_EQ(s.Time(), 0.0f) << "one-shots keep their own time";
    Frames(10); // the first one-shot ends at 16 frames
    EXPECT_EQ(s.OneShotCount(), 1u);
    Frames(10);
    EXPECT_EQ(s.OneShotCount(), 0u);
    EXPECT_EQ(s.clip.asset, music);
    EXPECT_TRUE(s.IsPlaying());
    // The main voice began at frame 10 and it is now frame 30, so its time is 20 frames, whatever
    // the one-shots did.
    EXPECT_NEAR(s.Time(), 20.0f / 60.0f, 1e-5f);
    s.Stop();
    s.PlayOneShot(shot);
    EXPECT_EQ(FramesUntilStopped(s), 16);
    EXPECT_EQ(s.clip.asset, music);
    EXPECT_THAT(Rec().EventLines(),
                ElementsAre("0 oneshot shot Gun", "10 play music Gun", "10 oneshot shot Gun", "16 stop shot Gun",
                            "26 stop shot Gun", "30 stop music Gun", "30 oneshot shot Gun", "46 stop shot Gun"));
}

TEST_F(AudioSourceTest, PauseTakesOneShotsAlong) {
    // A one-shot brings its own clip, so the source needs none.
    AudioSource& s = Source("Gun", nullptr);
    s.PlayOneShot(Clip("shot", 0.26f));
    s.Pause();
    s.PlayOneShot(Clip("empty", 0.11f)); // starts paused
    Frames(100);
    EXPECT_EQ(s.OneShotCount(), 2u);
    s.UnPause();
    EXPECT_EQ(FramesUntilStopped(s), 16);
    // The shot started during the pause has no pause event, only a resume. Its 6.6 frames end in
    // the 7th after frame 100, while the first shot, paused before any frame ran, needs its full
    // 16.
    EXPECT_THAT(Rec().EventLines(),
                ElementsAre("0 oneshot shot Gun", "0 pause shot Gun", "0 oneshot empty Gun", "100 resume shot Gun",
                            "100 resume empty Gun", "107 stop empty Gun", "116 stop shot Gun"));
}

TEST_F(AudioSourceTest, RefusedOperationsWarn) {
    eng::LogCapture log(W().GetLog());
    AudioSource& none = Source("Silent", nullptr);
    none.Play();
    none.PlayOneShot(nullptr);
    AudioSource& off = Source("Off", Clip("beep", 1.0f));
    off.SetEnabled(false);
    off.Play();
    off.PlayOneShot(Clip("shot", 1.0f));
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_FALSE(off.IsPlaying());
    EXPECT_THAT(Rec().Events(), IsEmpty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Play on the AudioSource of 'Silent' ignored: no clip"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "PlayOneShot on the AudioSource of 'Silent' ignored: no clip"));
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Warning, "Play on the AudioSource of 'Off' ignored: the source is disabled"));
    // The count covers the fourth refusal, PlayOneShot on the disabled source, whose text is not
    // compared.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheMainVoice) {
    AudioSource& s = Source("Speaker", Clip("a", 5.0f));
    s.Play();
    // A plain field write that notifies nobody; the change is noticed during the next frame. The
    // stop then still names the old clip, and the new one does not start by itself.
    s.clip.asset = Clip("b", 5.0f);
    Frames(1);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_THAT(Rec().EventLines(), ElementsAre("0 play a Speaker", "1 stop a Speaker"));
}

TEST_F(AudioSourceTest, VoiceListCarriesWhatAMixerNeeds) {
    eng::SceneObject& ears = W().CreateObject("Camera");
    ears.GetTransform().SetPosition({0, 2, 0});
    ears.AddComponent<eng::AudioListener>();
    AudioSource& s = Source("Enemy", Clip("groan", 5.0f));
    s.GetTransform().SetPosition({3, 0, 4});
    s.volume = 2.0f;
    s.spatialBlend = 1.0f;
    s.pitch = 1.5f;
    s.minDistance = 2.0f;
    s.maxDistance = 50.0f;
    s.loop = true;
    s.Play();
    s.PlayOneShot(Clip("shot", 1.0f), 0.5f);
    Frames(6);

    // The main voice comes before the one-shot. The references below belong to the list as of this
    // frame, and later checks fetch it again after each step.
    const auto& voices = audio.Voices();
    ASSERT_EQ(voices.size(), 2u);
    const eng::Voice& main = voices[0];
    EXPECT_FALSE(main.oneShot);
    EXPECT_TRUE(main.loop);
    EXPECT_EQ(main.clip->Name(), "groan");
    EXPECT_EQ(main.source.Get(), &s);
    EXPECT_FLOAT_EQ(main.volume, 1.0f) << "volume is clamped to 1";
    EXPECT_FLOAT_EQ(main.pitch, 1.5f);
    EXPECT_FLOAT_EQ(main.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(main.minDistance, 2.0f);
    EXPECT_FLOAT_EQ(main.maxDistance, 50.0f);
    // 6 frames of 1/60 s at pitch 1.5 give 0.15 s.
    EXPECT_NEAR(main.time, 0.15, 1e-6);
    EXPECT_FLOAT_EQ(main.position.x, 3.0f);
    EXPECT_FLOAT_EQ(main.position.z, 4.0f);
    const eng::Voice& shot = voices[1];
    EXPECT_TRUE(shot.oneShot);
    EXPECT_FALSE(shot.loop);
    EXPECT_NE(shot.id, main.id);
    // The source's volume is clamped before the one-shot's own factor applies: 1 × 0.5, where the
    // raw 2 would give 1.
    EXPECT_FLOAT_EQ(shot.volume, 0.5f);
    EXPECT_EQ(Rec().VoiceCount(), 2u);
    ASSERT_TRUE(Rec().Listener().present);
    EXPECT_FLOAT_EQ(Rec().Listener().position.y, 2.0f);

    // Mute reaches the one-shot as well as the main voice, and a blend of 7 is cut to 1.
    s.mute = true;
    s.spatialBlend = 7.0f;
    Frames(1);
    EXPECT_EQ(audio.Voices()[0].volume, 0.0f);
    EXPECT_EQ(audio.Voices()[1].volume, 0.0f);
    EXPECT_FLOAT_EQ(audio.Voices()[0].spatialBlend, 1.0f);

    ears.SetActive(false);
    Frames(1);
    EXPECT_FALSE(audio.Listener().present);
}

/// Records events into a shared list, so the test can read them after the system owns the back-end.
class ListBackend final : public eng::AudioBackend {
public:
    explicit ListBackend(std::vector<std::string>& out) : out_(out) {}
    void OnVoiceEvent(eng::AudioEventKind kind, const eng::Voice& voice, const AudioSource&) override {
        out_.push_back(std::string(eng::AudioEventKindName(kind)) + " " + voice.clip->Name());
    }
    void OnFrame(std::span<const eng::Voice> voices, const eng::ListenerPose&) override {
        out_.push_back("frame " + std::to_string(voices.size()));
    }

private:
    // Not owned: the list has to outlive the back-end, which the audio system keeps.
    std::vector<std::string>& out_;
};

TEST_F(AudioSourceTest, NewBackEndPicksUpPlayingVoices) {
    AudioSource& s = Source("Speaker", Clip("music", 5.0f));
    s.Play();
    s.PlayOneShot(Clip("shot", 5.0f));
    std::vector<std::string> seen;
    // Voices already playing are announced to the new back-end as if just started, before its
    // first frame, so it can pick them up without having seen the original events.
    audio.SetBackend(std::make_unique<ListBackend>(seen));
    Frames(1);
    s.Stop();
    EXPECT_THAT(seen, ElementsAre("play music", "oneshot shot", "frame 2", "stop music", "stop shot"));
    // Null brings back the default back-end. It also removes the one writing to the local list,
    // which is destroyed before the fixture's audio system.
    audio.SetBackend(nullptr);
    EXPECT_NE(dynamic_cast<eng::NullAudioBackend*>(&audio.Backend()), nullptr);
}

TEST_F(AudioSourceTest, SourcesWithoutASystemHoldStill) {
    // A separate world, because the fixture's own already has an audio system attached.
    std::unique_ptr<eng::World> bare = std::make_unique<eng::World>();
    bare->GetLog().SetEcho(false);
    auto& s = bare->CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip.asset = Clip("beep", 0.51f);
    s.Play();
    for (int i = 0; i < 100; ++i)
        bare->Step(DT);
    // Play marks the source as playing by itself, but only a system advances its time, so even 100
    // steps do not end a clip of 31 frames.
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0.0f);
}

} // namespace
