/*
 * Plays clips through the audio manager in a test world whose audio backend records starts and
 * stops, then checks the manager's source pools, the volumes it computes and its save record. The
 * fixture registers the types and attaches an audio system before a test body asks for the manager
 * singleton. A play call picks a source at once, but volumes and fades reach the source when
 * frames are stepped, so tests call Frames before reading them. The first clip on a channel lands
 * on source 1, not 0, which is why the tests look there.
 */
#include "tests/support/ParamName.h"
#include "tests/support/WorldFixture.h"

#include "framework/audio/AudioManager.h"
#include "framework/audio/RegisterAudioTypes.h"
#include "framework/core/RegisterCoreTypes.h"
#include "framework/core/SaveLoadManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Transform.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/RecordFields.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace {

using Tavrin::Audio::AudioBuffer;
using Tavrin::Audio::AudioManager;
using ::testing::ElementsAre;
using Clip = std::shared_ptr<eng::AudioClip>;

// The audio system is built from W(), which works because the base fixture is constructed first;
// as a member it is also destroyed before that base.
class AudioManagerTest : public test::WorldFixture {
protected:
    AudioManagerTest() : audio(W()) {
        Tavrin::RegisterCoreTypes();
        Tavrin::RegisterAudioTypes();
    }

    // The length is passed as seconds times 1000, cut to an int: 60.0f gives 60000, and anything
    // finer than a thousandth of a second is dropped.
    static Clip MakeClip(const char* name, float seconds = 1.0f) {
        return eng::AudioClip::Make(name, static_cast<int>(seconds * 1000.0f), 1000, 1);
    }
    // EXPECT is used because the ASSERT macros return void and cannot stand in a function that
    // returns a value.
    AudioManager& Manager() {
        AudioManager* m = AudioManager::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // The manager hands out its pools as const; the cast lets a test call Stop on a buffer. The
    // index is the pool position, so the first sound played is at 1.
    AudioBuffer& Sound2D(int i) {
        return const_cast<AudioBuffer&>(Manager().Sound2DSources()[static_cast<std::size_t>(i)]);
    }
    // The cast is unchecked, so it holds only while the audio system above runs on the null
    // backend.
    eng::NullAudioBackend& Record() { return static_cast<eng::NullAudioBackend&>(audio.Backend()); }

    eng::AudioSystem audio;
};

TEST_F(AudioManagerTest, ThePoolsAreMadeOnceBelowTheManagerAndKeptAcrossLoads) {
    AudioManager& m = Manager();
    const eng::Transform& root = m.GetTransform();
    // The sum of 10 music, 50 flat, 50 positioned and 10 voice sources. It is asserted because the
    // fixed child indices below run up to 119.
    ASSERT_EQ(root.ChildCount(), 120);
    // Children in pool order: music, flat, positioned, voice.
    EXPECT_EQ(root.GetChild(0)->Object().Name(), "music_0");
    EXPECT_EQ(root.GetChild(9)->Object().Name(), "music_9");
    EXPECT_EQ(root.GetChild(10)->Object().Name(), "sound2D_0");
    EXPECT_EQ(root.GetChild(59)->Object().Name(), "sound2D_49");
    EXPECT_EQ(root.GetChild(60)->Object().Name(), "sound3D_0");
    EXPECT_EQ(root.GetChild(110)->Object().Name(), "voice_0");
    EXPECT_EQ(root.GetChild(119)->Object().Name(), "voice_9");
    struct Pool {
        const std::vector<AudioBuffer>& buffers;
        std::size_t size;
        std::int32_t volume;
        bool loop;
    };
    for (const Pool& pool : {Pool{m.MusicSources(), 10, AudioManager::INDEX_VOLUME_MUSIC, true},
                             Pool{m.Sound2DSources(), 50, AudioManager::INDEX_VOLUME_SOUND, false},
                             Pool{m.Sound3DSources(), 50, AudioManager::INDEX_VOLUME_SOUND, false},
                             Pool{m.VoiceSources(), 10, AudioManager::INDEX_VOLUME_VOICE, false}}) {
        ASSERT_EQ(pool.buffers.size(), pool.size);
        for (const AudioBuffer& b : pool.buffers) {
            ASSERT_NE(b.audio.Get(), nullptr);
            EXPECT_FALSE(b.audio->playOnAwake);
            EXPECT_EQ(b.audio->loop, pool.loop);
            EXPECT_EQ(b.indexVolume, pool.volume);
        }
    }
    // No scene is loaded here; living in the world's kept scene stands for surviving a load.
    EXPECT_EQ(m.Object().GetScene(), &W().KeptScene());
    EXPECT_TRUE(Record().Events().empty()) << "nothing plays until asked";

    // Creating the manager has also registered its volume record with the save manager. The size
    // is asserted first because entry 0 is read next.
    const auto& saved = Tavrin::Core::SaveLoadManager::Instance()->GetStorage();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].target->GetUniqueName(), "volume");
    EXPECT_EQ(saved[0].priority, 50);
}

/// One channel: how to play on it, its pool and its children's name.
struct Channel {
    const char* name;
    std::function<void(AudioManager&, const Clip&)> play;
    std::function<const std::vector<AudioBuffer>&(const AudioManager&)> pool;
    // Gives the source taken by the latest play, not the next one: it is 1 after the first clip.
    std::function<std::int32_t(const AudioManager&)> index;
};

// The pool lambdas must spell out their reference return type. Without it each would return a copy
// of the vector, and the reference that std::function passes on would refer to a destroyed
// temporary.
const Channel CHANNELS[] = {
    {"music", [](AudioManager& m, const Clip& c) { m.PlayMusic(c); },
     [](const AudioManager& m) -> const std::vector<AudioBuffer>& { return m.MusicSources(); },
     [](const AudioManager& m) { return m.MusicIndex(); }},
    {"sound2D", [](AudioManager& m, const Clip& c) { m.PlaySound2D(c); },
     [](const AudioManager& m) -> const std::vector<AudioBuffer>& { return m.Sound2DSources(); },
     [](const AudioManager& m) { return m.Sound2DIndex(); }},
    {"sound3D",
     [](AudioManager& m, const Clip& c) {
         // No fade in, a place, then full spatial blend and normal pitch; the other channels need
         // nothing but the clip.
         m.PlaySound3D(c, 0.0f, {1, 2, 3}, 1.0f, 1.0f);
     },
     [](const AudioManager& m) -> const std::vector<AudioBuffer>& { return m.Sound3DSources(); },
     [](const AudioManager& m) { return m.Sound3DIndex(); }},
    {"voice", [](AudioManager& m, const Clip& c) { m.PlayVoice(c); },
     [](const AudioManager& m) -> const std::vector<AudioBuffer>& { return m.VoiceSources(); },
     [](const AudioManager& m) { return m.VoiceIndex(); }},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the channel's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const Channel& c, std::ostream* os) {
    *os << c.name;
}

class AudioChannelTest : public AudioManagerTest, public ::testing::WithParamInterface<Channel> {};

// The index moves on before a source is used. With 10 music sources, clips 0 to 8 take sources 1
// to 9, clip 9 takes source 0, and clip 10 comes back to source 1, where it stops clip 0.
TEST_P(AudioChannelTest, MoreClipsThanSourcesReuseTheOldestStartingFromSourceOne) {
    AudioManager& m = Manager();
    const Channel& channel = GetParam();
    const auto& pool = channel.pool(m);
    const std::size_t size = pool.size();
    // Long clips: every source is still busy when the pool comes round again.
    std::vector<Clip> clips;
    // One clip more than the pool has sources, so exactly one of them has to displace another.
    for (std::size_t i = 0; i <= size; ++i)
        clips.push_back(MakeClip(("clip" + std::to_string(i)).c_str(), 60.0f));
    channel.play(m, clips[0]);
    EXPECT_EQ(channel.index(m), 1);
    EXPECT_FALSE(pool[0].audio->IsPlaying());
    for (std::size_t i = 1; i < size; ++i)
        channel.play(m, clips[i]);
    EXPECT_EQ(channel.index(m), 0) << "the last source of the pool is source 0";
    for (const AudioBuffer& b : pool)
        EXPECT_TRUE(b.audio->IsPlaying());
    channel.play(m, clips[size]);
    EXPECT_EQ(channel.index(m), 1);
    EXPECT_EQ(pool[1].GetAudioClip(), clips[size]) << "the first clip gave way";

    // The backend's event lines name a source by its object path: the manager's object, then the
    // pooled child.
    const std::string prefix = std::string("Tavrin.Audio.AudioManager(singleton)/") + channel.name + "_";
    const std::vector<std::string> lines = Record().EventLines();
    ASSERT_EQ(lines.size(), size + 2); // every start, and the stop of the first clip
    EXPECT_EQ(lines.front(), "0 play clip0 " + prefix + "1");
    EXPECT_EQ(lines[size - 1], "0 play clip" + std::to_string(size - 1) + " " + prefix + "0");
    EXPECT_EQ(lines[size], "0 stop clip0 " + prefix + "1");
    EXPECT_EQ(lines[size + 1], "0 play clip" + std::to_string(size) + " " + prefix + "1");
}

// A null clip is not skipped: it moves the index like a real one, and the source it lands on is
// stopped and loses its clip. In a pool of 10, ten nulls after the first clip take sources 2 to 9,
// then 0, then 1.
TEST_P(AudioChannelTest, AMissingClipStillTakesASourceAndSilencesIt) {
    AudioManager& m = Manager();
    const Channel& channel = GetParam();
    const auto& pool = channel.pool(m);
    channel.play(m, MakeClip("first", 60.0f));
    for (std::size_t i = 0; i < pool.size(); ++i)
        channel.play(m, nullptr); // the last one lands on source 1 again
    EXPECT_EQ(channel.index(m), 1);
    EXPECT_FALSE(pool[1].audio->IsPlaying());
    EXPECT_EQ(pool[1].GetAudioClip(), nullptr);
}

// GoogleTest allows only letters, digits and underscores in these names, so a new channel's name
// must keep to them.
INSTANTIATE_TEST_SUITE_P(Channels, AudioChannelTest, ::testing::ValuesIn(CHANNELS),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AudioManagerTest, PositionedSoundsTakeTheirPlaceBlendAndPitchAndFlatOnesNone) {
    AudioManager& m = Manager();
    // After the place come spatial blend, pitch, clip volume and mixer name. The three numbers
    // differ, so a swapped pair would show.
    m.PlaySound3D(MakeClip("groan"), 0.0f, {4, 5, 6}, 0.75f, 1.5f, 0.5f, "Sound");
    const AudioBuffer& b = m.Sound3DSources()[1];
    EXPECT_EQ(b.audio->GetTransform().Position(), (eng::Vector3{4, 5, 6}));
    EXPECT_EQ(b.audio->spatialBlend, 0.75f);
    EXPECT_EQ(b.audio->pitch, 1.5f);
    EXPECT_EQ(b.clipVolume, 0.5f);
    EXPECT_EQ(b.Mixer(), "Sound");
    m.PlaySound2D(MakeClip("shot"));
    const AudioBuffer& flat = m.Sound2DSources()[1];
    EXPECT_EQ(flat.audio->spatialBlend, 0.0f);
    EXPECT_EQ(flat.audio->pitch, 1.0f);
    EXPECT_EQ(flat.audio->GetTransform().Position(), m.GetTransform().Position());
}

// The second field is the opacity expected right after the play call, before a frame has passed.
struct FadeCase {
    float fadeIn;
    float startOpacity;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << "fade in " << test::FloatText(c.fadeIn) << ", start opacity " << c.startOpacity;
}

class AudioFadeTest : public AudioManagerTest, public ::testing::WithParamInterface<FadeCase> {};

// The limit is exclusive: a fade in of exactly 0.001 s still starts at full opacity, and 0.002 s
// starts at 0.
TEST_P(AudioFadeTest, OnlyAFadeLongerThanAThousandthStartsSilent) {
    AudioManager& m = Manager();
    m.PlaySound2D(MakeClip("music", 5.0f), GetParam().fadeIn, 0.5f, "Sound");
    EXPECT_EQ(Sound2D(1).opacityValue, GetParam().startOpacity);
    EXPECT_EQ(Sound2D(1).Mixer(), "Sound");
    // The play call has set the opacity already, but the source's volume is checked only after an
    // update has computed it.
    Frames(1);
    const float volume = Sound2D(1).audio->volume;
    if (GetParam().startOpacity == 1.0f) {
        EXPECT_EQ(volume, 0.5f);
    } else {
        // The fade of 0.002 s is shorter than one frame of 1/60 s, yet the smoothing only
        // approaches its target, so the volume is still strictly below the clip's 0.5.
        EXPECT_GT(volume, 0.0f);
        EXPECT_LT(volume, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(FadeIns, AudioFadeTest,
                         ::testing::Values(FadeCase{0.0f, 1.0f}, FadeCase{0.001f, 1.0f}, FadeCase{0.002f, 0.0f}),
                         [](const auto& p) { return test::ParamName("fadeIn", p.param.fadeIn); });

/// The level of a critically damped fade from 0 to 1 of smoothing time `smooth` after `t` seconds.
float CriticallyDampedRise(float t, float smooth) {
    // For 0.1 s with a smoothing time of 0.5, omega is 4 and omega * t is 0.4, so the level is 1 -
    // 1.4 * exp(-0.4), about 0.0616: the table's first row below.
    const float omega = 2.0f / smooth;
    return 1.0f - (1.0f + omega * t) * std::exp(-omega * t);
}

TEST_F(AudioManagerTest, FadesRiseAndFallCriticallyDampedOnGameTime) {
    AudioManager& m = Manager();
    m.PlayMusic(MakeClip("theme", 60.0f), 0.5f, 0.8f);
    AudioBuffer& fadeIn = const_cast<AudioBuffer&>(m.MusicSources()[1]);
    m.PlaySound2D(MakeClip("engine", 60.0f));
    AudioBuffer& fadeOut = Sound2D(1);
    // The sound was played without a fade in, so its fade out starts from full opacity in the same
    // frame as the music's rise. That makes the two levels mirror each other: in each row they add
    // up to 1.
    fadeOut.Stop(0.5f);

    // Frames of 1/60 s; the table's levels are the continuous fade's (the smoothing is a close discrete form).
    struct Row {
        int frame;
        float in;
        float out;
    };
    // Rows give frames counted from the start, so only the difference is stepped: 6, then 9, 15,
    // 30 and 60.
    int done = 0;
    for (const Row row : {Row{6, 0.0616f, 0.9384f}, Row{15, 0.2642f, 0.7358f}, Row{30, 0.5940f, 0.4060f},
                          Row{60, 0.9084f, 0.0916f}, Row{120, 0.9970f, 0.0030f}}) {
        Frames(row.frame - done);
        done = row.frame;
        const float t = static_cast<float>(row.frame) * DT;
        // Checks the literal against the formula first and tightly, so a mistyped row is not
        // mistaken for a wrong fade. The manager's own levels get the wider margin of 0.01 because
        // it smooths frame by frame.
        EXPECT_NEAR(CriticallyDampedRise(t, 0.5f), row.in, 1e-4f) << "the table itself, at frame " << row.frame;
        // The clip volume scales the fade: at frame 30 the source should be near 0.8 * 0.5940, or
        // 0.475.
        EXPECT_NEAR(fadeIn.audio->volume, 0.8f * row.in, 0.01f) << "frame " << row.frame;
        EXPECT_NEAR(fadeOut.audio->volume, row.out, 0.01f) << "frame " << row.frame;
    }
    EXPECT_TRUE(fadeOut.audio->IsPlaying()) << "a fade-out ends only at silence";

    // Slow motion slows the fade: a fifth of the game time in the same real time.
    m.PlayMusic(MakeClip("slow", 60.0f), 0.5f, 1.0f);
    const AudioBuffer& slow = m.MusicSources()[2];
    W().SetTimeScale(0.2f);
    Frames(30);
    // 30 frames are half a second of real time, and a fifth of that is 0.1 s of game time, so the
    // expected level is about 0.0616 instead of 0.5940.
    EXPECT_NEAR(slow.audio->volume, CriticallyDampedRise(0.1f, 0.5f), 0.01f);
    W().SetTimeScale(0.0f);
    const float held = slow.audio->volume;
    Frames(30);
    // Compared exactly, because frames that advance game time by zero must not move the level at
    // all.
    EXPECT_EQ(slow.audio->volume, held) << "game time stands still, and so does the fade";
}

TEST_F(AudioManagerTest, AStopOfAThousandthOrLessIsAtOnceAndALongerOneEndsAtSilence) {
    AudioManager& m = Manager();
    for (float fade : {0.0f, 0.001f}) {
        m.PlaySound2D(MakeClip("hit", 10.0f));
        // The index is read after the play call, so it names the source that this round's clip
        // took; each round uses a new source.
        AudioBuffer& b = Sound2D(m.Sound2DIndex());
        b.Stop(fade);
        // No frame is stepped before these checks: a short stop has to halt the source and drop
        // its clip inside the call.
        EXPECT_FALSE(b.audio->IsPlaying()) << fade;
        EXPECT_EQ(b.GetAudioClip(), nullptr) << fade;
    }
    m.PlaySound2D(MakeClip("music", 10.0f));
    AudioBuffer& b = Sound2D(m.Sound2DIndex());
    b.Stop(0.1f);
    // A longer stop only begins the fade here; the source keeps playing and holding its clip while
    // later frames lower the level.
    EXPECT_TRUE(b.audio->IsPlaying());
    Frames(600); // the fade eases out until the level is exactly 0
    EXPECT_FALSE(b.audio->IsPlaying());
    EXPECT_EQ(b.GetAudioClip(), nullptr);
}

TEST_F(AudioManagerTest, TheVolumeIsTheFadeTimesTheClipsTimesTheChannelAndMasterOnce) {
    AudioManager& m = Manager();
    m.PlaySound2D(MakeClip("shot", 5.0f), 0.0f, 0.5f);
    m.PlayMusic(MakeClip("theme", 5.0f), 0.0f, 0.8f);
    AudioManager::SetGlobalSoundVolume(0.5f);
    AudioManager::SetGlobalMastrVolume(0.5f);
    Frames(1);
    // Full opacity times clip 0.5, channel 0.5 and master 0.5 is 0.125. The music channel was left
    // at 1, so its product is 0.8 * 0.5, or 0.4.
    EXPECT_EQ(Sound2D(1).audio->volume, 0.125f);
    EXPECT_EQ(m.MusicSources()[1].audio->volume, 0.4f);
    // What the device mixes: the source's volume, with nothing applied again on the way.
    std::vector<float> mixed;
    for (const eng::Voice& v : audio.Voices())
        mixed.push_back(v.volume);
    // Applying the sound channel's volume a second time would give 0.0625 here instead of 0.125.
    // The match ignores order because the order of the voices does not matter to the mix.
    EXPECT_THAT(mixed, ::testing::UnorderedElementsAre(0.125f, 0.4f));

    AudioManager::SetGlobalMastrVolume(0.0f);
    // Drops the two start events, so that the emptiness checked at the end covers only the muting
    // and the restoring.
    Record().Clear();
    Frames(1);
    EXPECT_EQ(Sound2D(1).audio->volume, 0.0f);
    EXPECT_EQ(m.MusicSources()[1].audio->volume, 0.0f);
    AudioManager::SetGlobalMastrVolume(1.0f);
    Frames(1);
    // With the master back at 1, the clip's 0.5 times the channel's 0.5 remains.
    EXPECT_EQ(Sound2D(1).audio->volume, 0.25f);
    EXPECT_GT(Sound2D(1).audio->Time(), 0.0f);
    EXPECT_TRUE(Record().Events().empty()) << "silenced and restored, never restarted";
}

TEST_F(AudioManagerTest, SoundsAndVoicesStopByNameAndMusicOnlyByTheClipItself) {
    AudioManager& m = Manager();
    const Clip groan = MakeClip("groan", 10.0f);
    // A separate clip object with the same name as the first, which tells matching by name from
    // matching by identity.
    const Clip namesake = MakeClip("groan", 10.0f);
    const Clip other = MakeClip("shot", 10.0f);
    m.PlaySound2D(groan);
    m.PlaySound2D(namesake);
    m.PlaySound2D(other);
    m.PlaySound3D(groan, 0.0f, {}, 1.0f, 1.0f);
    // One call reaches both the flat and the positioned pool, and with no fade given the sources
    // stop before it returns.
    m.StopSound(groan);
    EXPECT_FALSE(Sound2D(1).audio->IsPlaying());
    EXPECT_FALSE(Sound2D(2).audio->IsPlaying()) << "another clip of the same name";
    EXPECT_TRUE(Sound2D(3).audio->IsPlaying());
    EXPECT_FALSE(m.Sound3DSources()[1].audio->IsPlaying());

    m.PlayVoice(groan);
    m.StopVoice(nullptr);
    EXPECT_TRUE(m.VoiceSources()[1].audio->IsPlaying()) << "a missing clip stops nothing";
    m.StopVoice(namesake);
    EXPECT_FALSE(m.VoiceSources()[1].audio->IsPlaying());

    m.PlayMusic(groan);
    m.StopMusic(namesake);
    EXPECT_TRUE(m.MusicSources()[1].audio->IsPlaying()) << "music is matched by the clip, not its name";
    m.StopMusic(groan);
    EXPECT_FALSE(m.MusicSources()[1].audio->IsPlaying());

    m.PlayMusic(groan);
    m.PlaySound2D(other);
    m.PlayVoice(other);
    // The music and voice just started and two flat sources are playing here: the latest shot and
    // the earlier one on source 3, which was never stopped. A count of zero needs all of them
    // halted.
    m.StopAllAudios();
    EXPECT_EQ(audio.PlayingSourceCount(), 0u);
}

TEST_F(AudioManagerTest, TheVolumeRecordHoldsTheFourVolumesAndReadsBack) {
    AudioManager& m = Manager();
    AudioManager::SetGlobalMastrVolume(0.5f);
    AudioManager::SetGlobalMusicVolume(0.25f);
    AudioManager::SetGlobalSoundVolume(0.75f);
    AudioManager::SetGlobalVoiceVolume(0.1f);
    // The announced type has to be the type that GetSaveData puts into the any; the any_cast below
    // would throw on another one.
    EXPECT_EQ(m.GetSaveDataType().Type(), typeid(AudioManager::Volume));
    std::any saved = m.GetSaveData();
    AudioManager::Volume record = std::any_cast<AudioManager::Volume>(saved);
    EXPECT_EQ(record, AudioManager::Volume(0.5f, 0.25f, 0.75f, 0.1f));

    eng::JsonFieldWriter writer;
    record.Fields(writer);
    // Pins the stored form: key order, the spelling "mastr", and short numbers. The float 0.1
    // widened to double would print as 0.10000000149011612, so the writer must keep the short
    // text.
    EXPECT_EQ(writer.Result().dump(), R"({"mastr":0.5,"music":0.25,"sound":0.75,"voice":0.1})");

    // Puts the volumes back to 1, so the values read after OnLoad can come only from the record
    // and not from the setters above.
    m.ResetData();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AudioManager::GetGlobalVolume(i), 1.0f);

    AudioManager::Volume read;
    const auto text = nlohmann::ordered_json::parse(writer.Result().dump());
    // Reads into a record of its own, away from the manager; an empty result is expected when the
    // text fits the fields.
    EXPECT_TRUE(eng::ReadRecordFields(text, "gamedata:01:volume", "a record", [&read](eng::FieldVisitor& v) {
                    read.Fields(v);
                }).empty());
    m.OnLoad(read);
    EXPECT_EQ(AudioManager::GetGlobalMastrVolume(), 0.5f);
    EXPECT_EQ(AudioManager::GetGlobalMusicVolume(), 0.25f);
    EXPECT_EQ(AudioManager::GetGlobalSoundVolume(), 0.75f);
    EXPECT_EQ(AudioManager::GetGlobalVoiceVolume(), 0.1f);

    // OnLoad gets a string where it expects a Volume. It must neither throw nor touch the volumes
    // already set.
    m.OnLoad(std::string("not a volume"));
    EXPECT_EQ(AudioManager::GetGlobalMastrVolume(), 0.5f) << "another record is ignored";
}

TEST_F(AudioManagerTest, GlobalVolumesStartAtOneInEveryWorld) {
    AudioManager::SetGlobalVolume(AudioManager::INDEX_VOLUME_VOICE, 0.3f);
    // Constructing another world is enough for the static getters to read 1 again: the volumes
    // belong to a world, not to the process.
    const eng::World fresh;
    EXPECT_EQ(AudioManager::GetGlobalVolume(AudioManager::INDEX_VOLUME_VOICE), 1.0f);
    // Index 7 lies outside the four volumes, 0 to 3, and reads as 0.
    EXPECT_EQ(AudioManager::GetGlobalVolume(7), 0.0f);
}

} // namespace
