// The intro scene seen from outside: the intro camera glides onto the player's sight and hands over to it, and the
// touch stick and the fire button each answer their own finger.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IntroTraceTest : public test::SniperRun {
protected:
    IntroTraceTest() : SniperRun("intro-trace") {}
};

TEST_F(IntroTraceTest, TheIntroCameraGlidesOntoThePlayerAndHandsOverToPlayerSight) {
    const auto lines = Play("Intro", 250, "", "--watch Player/IntroCam");
    ASSERT_EQ(exitCode, 0);
    const int first = Find(lines, {{"kind", "camera"}});
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(first)]["object"], "Player/IntroCam");

    // The list starts in frame 1; four seconds of QuadInOut: half way after two, at frame 121.
    const int half = Find(lines, {{"frame", 121}, {"kind", "pose"}, {"object", "Player/IntroCam"}});
    ASSERT_GE(half, 0);
    const Json& at = lines[static_cast<std::size_t>(half)]["position"];
    EXPECT_NEAR(at[0].get<double>(), -4.0, 1e-3); // from (-8, 10.6, -14) to the player at (0, 1.6, 0)
    EXPECT_NEAR(at[1].get<double>(), 6.1, 1e-3);
    EXPECT_NEAR(at[2].get<double>(), -7.0, 1e-3);

    const int sight = Find(lines, {{"kind", "active"}, {"object", "Player/Player Sight"}, {"active", true}});
    ASSERT_GE(sight, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(sight)]["frame"], 241);
    const int off = Find(lines, {{"frame", 241}, {"kind", "active"}, {"object", "Player/IntroCam"}, {"active", false}});
    EXPECT_GT(off, sight) << "the camera goes off after Player Sight comes on";
    EXPECT_GT(Find(lines, {{"frame", 241}, {"kind", "camera"}, {"object", "Player/Player Sight"}}), off);
    const int last = Find(lines, {{"frame", 241}, {"kind", "pose"}, {"object", "Player/IntroCam"}});
    ASSERT_GE(last, 0) << "the position snaps onto the player";
    EXPECT_EQ(lines[static_cast<std::size_t>(last)]["position"], Json::parse("[0,1.6,0]"));
}

TEST_F(IntroTraceTest, TheStickAndTheFireButtonEachFollowTheirOwnFinger) {
    // Finger 0 holds the stick (its container spans pixels 60 to 300 from the lower left, so its middle is
    // (180, 540)); finger 1 taps the fire button twice, once while the stick is pushed and once as it moves.
    const std::string script = R"({"frame":250,"pointer":"down","x":180,"y":540,"id":0}
{"frame":252,"pointer":"move","x":240,"y":540,"id":0}
{"frame":254,"pointer":"down","x":1135,"y":575,"id":1}
{"frame":256,"pointer":"up","x":1135,"y":575,"id":1}
{"frame":258,"pointer":"move","x":420,"y":300,"id":0}
{"frame":270,"pointer":"down","x":1135,"y":575,"id":1}
{"frame":272,"pointer":"move","x":420,"y":540,"id":0}
{"frame":274,"pointer":"up","x":1135,"y":575,"id":1}
{"frame":276,"pointer":"up","x":420,"y":540,"id":0}
)";
    const auto lines = Play("Intro", 290, script, "", true);
    ASSERT_EQ(exitCode, 0);

    struct Move {
        int frame;
        double x, y;
    };
    const double diagonal = 0.70710677;
    const std::vector<Move> want = {{252, 0.5, 0}, {258, diagonal, diagonal}, {272, 1, 0}, {276, 0, 0}};
    std::vector<Move> got;
    for (const Json& l : lines)
        if (l["kind"] == "stick") {
            EXPECT_EQ(l["object"], "TouchStickManager/TouchStick/Stick");
            got.push_back({l["frame"].get<int>(), l["direction"][0].get<double>(), l["direction"][1].get<double>()});
        }
    ASSERT_EQ(got.size(), want.size()) << "the button's finger moves the stick never";
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].frame, want[i].frame);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6);
    }

    std::vector<int> bangs;
    for (int i = Find(lines, {{"kind", "log"}, {"text", "bang"}}); i >= 0;
         i = Find(lines, {{"kind", "log"}, {"text", "bang"}}, i + 1))
        bangs.push_back(lines[static_cast<std::size_t>(i)]["frame"].get<int>());
    EXPECT_EQ(bangs, (std::vector<int>{256, 274})) << "a click on each lift of the button's finger, and only then";
    EXPECT_EQ(Find(lines, {{"kind", "log"}, {"level", "error"}}), -1);
}

} // namespace
