/*
 * Opens the audio backend on an SDL driver chosen through environment variables and checks what
 * its device thread produces. The first test plays a voice into a file, removes it and then reads
 * the raw samples back; the second asks for a driver that does not exist and expects an error
 * text. The driver has to be set before Open is called.
 */
#include "engine/platform/SdlAudioBackend.h"

#include "tests/engine/platform/SyntheticClip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Points SDL's audio at a driver for one test and puts the environment back afterwards.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void UseDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    ~SdlAudioBackendTest() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        fs::remove(file);
    }

    /// Waits (up to a few seconds) until the device has mixed `frames` more frames.
    static bool WaitForFrames(const eng::SdlAudioBackend& b, std::uint64_t frames) {
        // The target counts from the moment of the call, so successive waits add up. The loop
        // gives up after 500 naps of 10 ms, about 5 seconds, and the caller sees false.
        const std::uint64_t until = b.FramesMixed() + frames;
        for (int i = 0; i < 500 && b.FramesMixed() < until; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return b.FramesMixed() >= until;
    }

    fs::path file = fs::temp_directory_path() / ("sdl-audio-" + std::to_string(::getpid()) + ".raw");
};

TEST_F(SdlAudioBackendTest, TheDeviceCallbackMixesEachFramesVoices) {
    // SDL's "disk" driver runs a real device thread and writes what the callback mixed to a file.
    UseDriver("disk");
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    auto backend = eng::SdlAudioBackend::Open(error);
    ASSERT_TRUE(backend) << error;
    ASSERT_GT(backend->OutputRate(), 0);

    eng::Voice v;
    v.id = 1;
    // A constant 0.5 at volume 0.5 mixes to 0.25, which a float holds exactly, so the samples can
    // be compared with == below. Looping keeps the voice sounding however long the wait takes.
    v.clip = test::ConstantClip(backend->OutputRate(), backend->OutputRate(), 0.5f);
    v.loop = true;
    v.volume = 0.5f;
    backend->OnFrame({&v, 1}, {});
    ASSERT_TRUE(WaitForFrames(*backend, 4 * eng::SdlAudioBackend::BUFFER_FRAMES));
    backend->OnFrame({}, {});
    ASSERT_TRUE(WaitForFrames(*backend, 4 * eng::SdlAudioBackend::BUFFER_FRAMES));
    // The backend goes before the file is read, so that the device is no longer writing to it.
    backend.reset();

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);)
        samples.push_back(s);
    ASSERT_FALSE(samples.empty());
    std::size_t loud = 0;
    for (float s : samples) {
        ASSERT_TRUE(s == 0.0f || s == 0.25f) << s;
        loud += s == 0.25f ? 1 : 0;
    }
    // Samples are counted per channel, hence the factor 2. Three buffers are asked for although
    // four were waited for, which leaves one buffer of slack around the switch.
    EXPECT_GE(loud, 2u * 3 * eng::SdlAudioBackend::BUFFER_FRAMES) << "the voice was heard on both channels";
    EXPECT_EQ(samples.back(), 0.0f) << "and stopped once the frame's list no longer had it";
}

TEST_F(SdlAudioBackendTest, NoDeviceIsAnErrorNotACrash) {
    UseDriver("no-such-driver");
    std::string error;
    EXPECT_FALSE(eng::SdlAudioBackend::Open(error));
    EXPECT_FALSE(error.empty());
}

} // namespace
