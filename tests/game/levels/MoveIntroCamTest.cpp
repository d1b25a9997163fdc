/*
 * Plays a MoveIntroCam action from an Actions list and checks what it logs and how it leaves the
 * scene after five seconds. The fixture places the camera under the sight and hands the action
 * only the camera, so the target position has to come from the parent. Execute() already runs the
 * first step, before a frame passes, and the frames after that are one second long.
 */
#include "tests/game/support/GameFixture.h"

#include "game/levels/MoveIntroCam.h"

#include "framework/core/Actions.h"
#include "framework/core/IActionsList.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Tavrin::Core::MoveIntroCam;

class MoveIntroCamTest : public test::GameFixture {
protected:
    MoveIntroCamTest() {
        W().SetMaximumDeltaTime(2.0f); // whole-second frames
        sight.GetTransform().SetPosition({10, 2, 0});
        cam.GetTransform().SetParent(&sight.GetTransform());
        // Set after parenting, yet the log is expected to show these same numbers although the
        // parent stands at (10, 2, 0).
        cam.GetTransform().SetPosition({0, 10, -20.5f});
        playerSight.GetTransform().SetParent(&sight.GetTransform());
        playerSight.SetActive(false);
        actions = &script.AddComponent<Tavrin::Core::Actions>();
        auto& move = script.AddComponent<MoveIntroCam>();
        move.objToMove = eng::Ref<eng::SceneObject>(&cam);
        actions->actionsList->actions = {eng::Ref<Tavrin::Core::IAction>(&move)};
    }

    std::vector<std::string> Lines(const eng::LogCapture& log) const {
        std::vector<std::string> out;
        for (const eng::LogEntry& e : log.Entries())
            if (e.level == eng::LogLevel::Info) out.push_back(e.text);
        return out;
    }

    eng::SceneObject& sight = W().CreateObject("Sight");
    eng::SceneObject& cam = W().CreateObject("IntroCam");
    eng::SceneObject& playerSight = W().CreateObject("Player Sight");
    eng::SceneObject& script = W().CreateObject("IntroScript");
    Tavrin::Core::Actions* actions = nullptr;
};

TEST_F(MoveIntroCamTest, LogsBothPositionsOnceThenTheObjectEveryFrameForFiveSeconds) {
    eng::LogCapture log(W().GetLog());
    actions->Execute();
    Frames(1, 1.0f);
    EXPECT_THAT(Lines(log), ::testing::ElementsAre("(0, 10, -20.5)", "(10, 2, 0)", "obj to move", "IntroCam",
                                                   "obj to move", "IntroCam"));
    Frames(3, 1.0f);
    // Two position lines, then five pairs: one from Execute(), one from the first frame, three
    // from these frames.
    EXPECT_EQ(Lines(log).size(), 2u + 2u * 5u) << "one pair per step, the start's included";
    EXPECT_TRUE(cam.ActiveSelf());

    Frames(1, 1.0f); // 5 s
    EXPECT_EQ(Lines(log).size(), 12u) << "no step once the time is up";
    EXPECT_EQ(cam.GetTransform().Position(), (eng::Vector3{10, 2, 0}));
    EXPECT_FALSE(cam.ActiveSelf());
    EXPECT_FALSE(playerSight.ActiveSelf()) << "Player Sight is left alone";
}

} // namespace
