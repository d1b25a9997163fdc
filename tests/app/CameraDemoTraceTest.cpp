// The camera demo seen from outside: a level script switches the main camera's motors on a timer, and the trace's
// camera line names each shot as it comes; in the first-person shot the camera rides the walking player's head.
#include "tests/app/SniperRun.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CameraDemoTraceTest : public test::SniperRun {
protected:
    CameraDemoTraceTest() : SniperRun("camera-demo-trace") {}

    static eng::Vector3 Vec(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }
};

TEST_F(CameraDemoTraceTest, EachMotorTheScriptSwitchesToIsTheShotTheTraceNames) {
    const auto lines = Play("CameraDemo", 1700, "", "--watch 'Main Camera' --watch Player", true);
    ASSERT_EQ(exitCode, 0);
    std::vector<std::string> shots;
    for (const Json& line : lines) {
        if (line["kind"] != "camera") continue;
        shots.push_back(line["object"].get<std::string>());
        // The script logs the motor's name just before it switches, in the same frame.
        const int said = Find(lines, {{"kind", "log"}, {"text", "camera: " + shots.back().substr(7)}});
        ASSERT_GE(said, 0) << shots.back();
        EXPECT_LE(lines[static_cast<std::size_t>(said)]["frame"], line["frame"]) << shots.back();
    }
    EXPECT_EQ(shots,
              (std::vector<std::string>{"Motors/Fixed", "Motors/Railway", "Motors/Follow", "Motors/Target",
                                        "Motors/Tween", "Motors/FirstPerson", "Motors/Adventure", "Motors/Fixed"}))
        << "in the order of the script, once each, and round again";
    EXPECT_EQ(Find(lines, {{"kind", "log"}, {"level", "error"}}), -1);
    EXPECT_EQ(Find(lines, {{"kind", "log"}, {"level", "warning"}}), -1);

    // Well into the first-person shot (from frame 1201, a one-second transition), on the player's head.
    const int camera = Find(lines, {{"frame", 1300}, {"kind", "pose"}, {"object", "Main Camera"}});
    const int player = Find(lines, {{"frame", 1300}, {"kind", "pose"}, {"object", "Player"}});
    ASSERT_GE(camera, 0);
    ASSERT_GE(player, 0);
    const Json& p = lines[static_cast<std::size_t>(player)];
    const eng::Vector3 head =
        Vec(p["position"]) + eng::Quaternion::Euler(Vec(p["rotation"])) * eng::Vector3{0, 1.6f, 0.1f};
    EXPECT_LT(eng::Vector3::Distance(Vec(lines[static_cast<std::size_t>(camera)]["position"]), head), 1e-3f);
}

} // namespace
