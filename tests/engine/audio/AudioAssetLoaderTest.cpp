/*
 * Checks that sounds are loaded as clips by resource path, through a loader registered with a
 * ResourceLoader, and that a scene file can use them. Registration must come before the first
 * load. Tests of the game's own sounds read the real content folder, while those of broken or
 * linked files build a small content tree in the temp directory and remove it at the end.
 */
#include "engine/audio/AudioAssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using eng::AudioClip;
using eng::LogLevel;

class AudioAssetLoaderTest : public test::WorldFixture {
protected:
    AudioAssetLoaderTest() : res(CONTENT_ROOT) { eng::RegisterAudioAssetLoader(res); }

    // Gives null both when nothing was loaded and when the asset is not an AudioClip, so tests
    // need only one check.
    std::shared_ptr<AudioClip> Load(eng::ResourceLoader& from, std::string_view path) {
        return std::dynamic_pointer_cast<AudioClip>(from.LoadAsset(AudioClip::ASSET_TYPE, path));
    }

    eng::ResourceLoader res;
};

TEST_F(AudioAssetLoaderTest, LoadsTheGameSounds) {
    struct Case {
        const char* path;
        const char* name;
        float seconds;
    };
    const Case cases[] = {{"sounds/shot", "shot", 0.25f},
                          {"sounds/empty", "empty", 0.08f},
                          {"sounds/groan", "groan", 1.5f},
                          {"sounds/death", "death", 0.8f}};
    for (const Case& c : cases) {
        auto clip = Load(res, c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->path, c.path);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-3f) << c.path;
        float peak = 0.0f;
        // Finds the largest absolute sample, since a wave may swing further below zero than above
        // it.
        for (float v : clip->Data())
            peak = v > peak ? v : (-v > peak ? -v : peak);
        EXPECT_GT(peak, 0.3f) << c.path << " is (nearly) silent";
    }
    // Comparing shared pointers compares addresses, so this holds only if both calls return the
    // same clip object.
    EXPECT_EQ(Load(res, "sounds/shot"), Load(res, "sounds/shot")) << "loaded once, then cached";
    EXPECT_FALSE(Load(res, "sounds/missing"));
}

TEST_F(AudioAssetLoaderTest, BadFileLogsAnErrorNamingIt) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const auto root = std::filesystem::temp_directory_path() / ("audio-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "res" / "sounds");
    // The explicit length of 12 is needed because the text holds zero bytes, at which a plain C
    // string would end. The header is well formed, but its size of 4 covers just "WAVE", so no
    // chunk follows. The unnamed stream closes at the end of the statement, so the bytes are on
    // disk before loading.
    std::ofstream(root / "res" / "sounds" / "broken.wav", std::ios::binary) << std::string("RIFF\x04\0\0\0WAVE", 12);
    eng::ResourceLoader other(root);
    eng::RegisterAudioAssetLoader(other);

    eng::LogCapture log(W().GetLog());
    EXPECT_FALSE(Load(other, "sounds/broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "res/sounds/broken.wav: no 'fmt ' chunk"))
        << (log.Entries().empty() ? "" : log.Entries().front().text);
    std::filesystem::remove_all(root);
}

// A sound linked from outside the content folder is not read; one linked from inside it is.
TEST_F(AudioAssetLoaderTest, SoundsLinkedFromOutsideTheContentAreNotRead) {
    namespace fs = std::filesystem;
    const auto base = fs::temp_directory_path() / ("audio-links-" + std::to_string(::getpid()));
    // A failed assertion returns before the clean-up at the end, and creating a link that already
    // exists throws, so leftovers are cleared first.
    fs::remove_all(base);
    fs::create_directories(base / "content" / "res" / "sounds");
    fs::create_directories(base / "outside");
    fs::copy_file(fs::path(CONTENT_ROOT) / "res" / "sounds" / "shot.wav", base / "outside" / "shot.wav");
    fs::copy_file(fs::path(CONTENT_ROOT) / "res" / "sounds" / "shot.wav",
                  base / "content" / "res" / "sounds" / "own.wav");
    // The target is a real, loadable sound, so a failed load can only be due to where it lies. The
    // next link tests the same through a folder instead of a file.
    fs::create_symlink(base / "outside" / "shot.wav", base / "content" / "res" / "sounds" / "stolen.wav");
    fs::create_directory_symlink(base / "outside", base / "content" / "res" / "loot");
    // A relative target is resolved from the link's own folder, so this one stays inside the
    // content.
    fs::create_symlink("own.wav", base / "content" / "res" / "sounds" / "alias.wav");
    eng::ResourceLoader other(base / "content");
    eng::RegisterAudioAssetLoader(other);

    EXPECT_FALSE(Load(other, "sounds/stolen"));
    EXPECT_FALSE(Load(other, "loot/shot"));
    auto alias = Load(other, "sounds/alias");
    ASSERT_TRUE(alias);
    // The clip is named after the path asked for, not after the file the link leads to.
    EXPECT_EQ(alias->Name(), "alias");
    fs::remove_all(base);
}

/// A scene file places a source with a clip by resource path; it starts playing when the scene is built.
TEST_F(AudioAssetLoaderTest, SceneFilePlacesAPlayingSource) {
    eng::RegisterAudioTypes();
    // Created before the scene is built, so that the source's start is already recorded by its
    // backend.
    eng::AudioSystem audio(W());
    const char* text = R"({"objects": [{"id": "e", "name": "Enemy", "components": [
        {"type": "AudioSource", "clip": {"asset": "sounds/groan"}, "loop": true, "volume": 0.5, "spatialBlend": 1}
    ]}]})";
    std::vector<eng::LoadError> errors;
    auto file = eng::SceneFile::Parse(text, "T.json", res, errors);
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors.front().ToString());
    auto roots = file->Instantiate(W(), W().CreateScene("T"));
    ASSERT_EQ(roots.size(), 1u);
    auto* source = roots[0]->GetComponent<eng::AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    // The cast to a reference throws if the system runs on another backend, so the test cannot go
    // on with a wrong one.
    auto& rec = dynamic_cast<eng::NullAudioBackend&>(audio.Backend());
    // ElementsAre demands exactly this one event, so a second start of the looping clip would fail
    // too.
    EXPECT_THAT(rec.EventLines(), ::testing::ElementsAre("0 play groan Enemy"));
}

} // namespace
