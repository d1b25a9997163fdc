/*
 * Checks the shipped actions demo and then plays it. The second test loads the scene, steps the
 * World by hand and notes in which frame each log line appeared, so it can measure the wait
 * between the scene's two messages. Both services it lends the World are withdrawn before the
 * local scene manager dies.
 */
#include "framework/scripting/RegisterScriptingTypes.h"

#include "engine/core/Log.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class ActionsDemoSceneTest : public test::WorldFixture {
protected:
    ActionsDemoSceneTest() { Tavrin::RegisterScriptingTypes(); }

    eng::ResourceLoader resources{"content"};
};

TEST_F(ActionsDemoSceneTest, PassesTheChecker) {
    const std::vector<eng::LoadError> errors = eng::CheckFile("content/scenes/ActionsDemo.json", resources);
    for (const eng::LoadError& e : errors)
        ADD_FAILURE() << e.ToString();
}

TEST_F(ActionsDemoSceneTest, TheTwoMessagesComeSixtyFramesApart) {
    eng::SceneManager scenes(W(), resources);
    W().SetService<eng::SceneManager>(&scenes);
    W().SetService<eng::ResourceLoader>(&resources);
    eng::LogCapture capture(W().GetLog());
    // Frame in which each line was written: the first shows inside the load (before the first frame).
    std::vector<std::uint64_t> frames;
    // Keeps one frame number per captured line. It must run after the load and after each step, or
    // a line would be credited to a later frame.
    auto note = [&] {
        while (frames.size() < capture.Entries().size())
            frames.push_back(W().GetTime().frameCount);
    };

    ASSERT_TRUE(scenes.LoadScene("ActionsDemo"));
    note();
    // Twice the expected wait, so an unwanted third line would also be caught by the count below.
    for (int i = 0; i < 120; ++i) {
        W().Step(DT);
        note();
    }

    W().SetService<eng::SceneManager>(nullptr);
    W().SetService<eng::ResourceLoader>(nullptr);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0);
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].text, "first");
    EXPECT_EQ(capture.Entries()[1].text, "second");
    // Only the difference is checked, so the frame count at which the load happened does not
    // matter.
    EXPECT_EQ(frames[1] - frames[0], 60u);
}

} // namespace
