// The four volumes are part of the saved game: they come back from a save through the storage.
#include "framework/audio/AudioManager.h"
#include "framework/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioSystem.h"

#include "tests/framework/core/SavesFixture.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Audio::AudioManager;

class AudioSaveTest : public test::SavesFixture {
protected:
    AudioSaveTest() { Tavrin::RegisterAudioTypes(); }
    eng::AudioSystem audio{W()};
};

TEST_F(AudioSaveTest, TheFourVolumesSurviveASaveAndALoad) {
    ASSERT_NE(AudioManager::Instance(), nullptr); // registers its record with the save manager
    AudioManager::SetGlobalMastrVolume(0.25f);
    AudioManager::SetGlobalMusicVolume(0.5f);
    AudioManager::SetGlobalSoundVolume(0.0f);
    AudioManager::SetGlobalVoiceVolume(0.75f);
    ASSERT_TRUE(Manager().Save(1));
    EXPECT_EQ(Stored("gamedata:01:volume"), R"({"mastr":0.25,"music":0.5,"sound":0,"voice":0.75})");
    AudioManager::SetGlobalMastrVolume(1.0f);
    AudioManager::SetGlobalMusicVolume(1.0f);
    AudioManager::SetGlobalSoundVolume(1.0f);
    AudioManager::SetGlobalVoiceVolume(1.0f);
    Manager().Load(1, [] {});
    EXPECT_EQ(AudioManager::GetGlobalMastrVolume(), 0.25f);
    EXPECT_EQ(AudioManager::GetGlobalMusicVolume(), 0.5f);
    EXPECT_EQ(AudioManager::GetGlobalSoundVolume(), 0.0f);
    EXPECT_EQ(AudioManager::GetGlobalVoiceVolume(), 0.75f);
}

} // namespace
