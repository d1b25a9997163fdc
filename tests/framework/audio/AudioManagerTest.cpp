#include "tests/support/ParamName.h"
#include "tests/support/WorldFixture.h"

#include "framework/audio/AudioManager.h"
#include "framework/audio/RegisterAudioTypes.h"
#include "framework/core/RegisterCoreTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Transform.h"

#include <gmock/gmock.h>

namespace {

using Tavrin::Audio::AudioBuffer;
using Tavrin::Audio::AudioManager;
using ::testing::ElementsAre;

class AudioManagerTest : public test::WorldFixture {
protected:
    AudioManagerTest() : audio(W()) {
        Tavrin::RegisterCoreTypes();
        Tavrin::RegisterAudioTypes();
    }

    static std::shared_ptr<eng::AudioClip> Clip(const char* name, float seconds = 1.0f) {
        return eng::AudioClip::Make(name, static_cast<int>(seconds * 1000.0f), 1000, 1);
    }
    AudioManager& Manager() {
        AudioManager* m = AudioManager::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    const AudioBuffer& Buffer(int i) { return Manager().Sound2DSources()[static_cast<std::size_t>(i)]; }
    eng::NullAudioBackend& Record() { return static_cast<eng::NullAudioBackend&>(audio.Backend()); }

    eng::AudioSystem audio;
};

TEST_F(AudioManagerTest, ThePoolIsMadeOnceBelowTheManagerAndKeptAcrossLoads) {
    AudioManager& m = Manager();
    ASSERT_EQ(m.Sound2DSources().size(), 50u);
    const eng::Transform& root = m.GetTransform();
    ASSERT_EQ(root.ChildCount(), 50);
    EXPECT_EQ(root.GetChild(0)->Object().Name(), "sound2D_0");
    EXPECT_EQ(root.GetChild(49)->Object().Name(), "sound2D_49");
    for (const AudioBuffer& b : m.Sound2DSources()) {
        ASSERT_NE(b.audio.Get(), nullptr);
        EXPECT_FALSE(b.audio->playOnAwake);
        EXPECT_FALSE(b.audio->loop);
        EXPECT_EQ(b.indexVolume, AudioManager::INDEX_VOLUME_SOUND);
    }
    EXPECT_EQ(m.Object().GetScene(), &W().KeptScene());
    EXPECT_TRUE(Record().Events().empty()) << "nothing plays until asked";
}

TEST_F(AudioManagerTest, SourcesAreHandedOutInTurnStartingAtOneAndTheOldestIsReused) {
    AudioManager& m = Manager();
    auto clip = Clip("shot");
    m.PlaySound2D(clip);
    EXPECT_EQ(m.Sound2DIndex(), 1);
    EXPECT_TRUE(Buffer(1).audio->IsPlaying());
    EXPECT_FALSE(Buffer(0).audio->IsPlaying());
    for (int i = 0; i < 49; ++i)
        m.PlaySound2D(clip);
    EXPECT_EQ(m.Sound2DIndex(), 0) << "the fiftieth sound goes to source 0";
    m.PlaySound2D(Clip("other"));
    EXPECT_EQ(m.Sound2DIndex(), 1);
    EXPECT_EQ(Buffer(1).GetAudioClip()->Name(), "other") << "the oldest sound gave way";
}

TEST_F(AudioManagerTest, AMissingClipStillTakesASourceAndSilencesIt) {
    AudioManager& m = Manager();
    m.PlaySound2D(Clip("shot"));
    for (int i = 0; i < 49; ++i)
        m.PlaySound2D(nullptr);
    m.PlaySound2D(nullptr); // source 1 again
    EXPECT_FALSE(Buffer(1).audio->IsPlaying());
    EXPECT_EQ(Buffer(1).GetAudioClip(), nullptr);
}

struct FadeCase {
    float fadeIn;
    float startOpacity;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << "fade in " << test::FloatText(c.fadeIn) << ", start opacity " << c.startOpacity;
}

class AudioFadeTest : public AudioManagerTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AudioFadeTest, OnlyAFadeLongerThanAThousandthStartsSilent) {
    AudioManager& m = Manager();
    m.PlaySound2D(Clip("music", 5.0f), GetParam().fadeIn, 0.5f, "Sound");
    EXPECT_EQ(Buffer(1).opacityValue, GetParam().startOpacity);
    EXPECT_EQ(Buffer(1).Mixer(), "Sound");
    Frames(1);
    const float volume = Buffer(1).audio->volume;
    if (GetParam().startOpacity == 1.0f) {
        EXPECT_EQ(volume, 0.5f);
    } else {
        EXPECT_GT(volume, 0.0f);
        EXPECT_LT(volume, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(FadeIns, AudioFadeTest,
                         ::testing::Values(FadeCase{0.0f, 1.0f}, FadeCase{0.001f, 1.0f}, FadeCase{0.002f, 0.0f}),
                         [](const auto& p) { return test::ParamName("fadeIn", p.param.fadeIn); });

TEST_F(AudioManagerTest, TheVolumeIsTheFadeTimesTheClipsTimesTheChannelAndMaster) {
    AudioManager& m = Manager();
    m.PlaySound2D(Clip("shot"), 0.0f, 0.5f);
    AudioManager::SetGlobalVolume(AudioManager::INDEX_VOLUME_SOUND, 0.5f);
    AudioManager::SetGlobalVolume(AudioManager::INDEX_VOLUME_MUSIC, 0.0f); // another channel
    Frames(1);
    EXPECT_EQ(Buffer(1).audio->volume, 0.25f);
    AudioManager::SetGlobalVolume(AudioManager::INDEX_VOLUME_MASTR, 0.0f);
    Frames(1);
    EXPECT_EQ(Buffer(1).audio->volume, 0.0f);
    EXPECT_TRUE(Buffer(1).audio->IsPlaying()) << "silenced, not stopped";
}

TEST_F(AudioManagerTest, AFadeOutStopsTheSourceWhenSilent) {
    AudioManager& m = Manager();
    m.PlaySound2D(Clip("music", 10.0f));
    auto& buffer = const_cast<AudioBuffer&>(Buffer(1));
    buffer.Stop(0.1f);
    EXPECT_TRUE(buffer.audio->IsPlaying());
    Frames(600); // the fade eases out until it reaches silence exactly
    EXPECT_FALSE(buffer.audio->IsPlaying());
    EXPECT_EQ(buffer.GetAudioClip(), nullptr);
    buffer.Stop(0.0f);
    EXPECT_EQ(buffer.GetAudioClip(), nullptr);
}

TEST_F(AudioManagerTest, GlobalVolumesStartAtOneInEveryWorld) {
    AudioManager::SetGlobalVolume(AudioManager::INDEX_VOLUME_VOICE, 0.3f);
    const eng::World fresh;
    EXPECT_EQ(AudioManager::GetGlobalVolume(AudioManager::INDEX_VOLUME_VOICE), 1.0f);
    EXPECT_EQ(AudioManager::GetGlobalVolume(7), 0.0f);
}

} // namespace
