// The shot spine seen from outside: the built command plays Range from an input script and the trace shows
// the game's variables, preference writes and events in order.
#include "tests/app/SniperRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class RangeTraceTest : public test::SniperRun {
protected:
    RangeTraceTest() : SniperRun("range-trace") {}

    /// Runs Range headless with `script` as input; returns the trace lines that are not log lines.
    std::vector<Json> Play(const std::string& script, const std::string& extra = {}) {
        return SniperRun::Play("Range", 420, script, extra);
    }
};

TEST_F(RangeTraceTest, ThreePressesKillTheZombiesAndTheLastOneFromAfar) {
    auto lines = Play("{\"frame\":10,\"press\":\"ShootButton\"}\n{\"frame\":20,\"press\":\"ShootButton\"}\n"
                      "{\"frame\":30,\"press\":\"ShootButton\"}\n");
    ASSERT_EQ(exitCode, 0);
    // First press: one shot spent in the variable and the store, the near zombie reported, not the last.
    const int ammo = Find(lines, {{"kind", "var"}, {"name", "total-ammo"}, {"value", "49"}});
    ASSERT_GE(ammo, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(ammo)]["frame"], 11);
    EXPECT_GE(Find(lines, {{"kind", "pref"}, {"key", "total-ammo"}, {"value", "49"}}), 0);
    EXPECT_GE(Find(lines, {{"kind", "var"}, {"name", "enemy-gameobject"}}), 0);
    const int count2 = Find(lines, {{"kind", "var"}, {"name", "level-enemy-count"}, {"value", "2"}});
    const int cont =
        Find(lines, {{"kind", "event"}, {"name", "enemy-shot-but-continue"}, {"invoker", "Zombies/Zombie1/Body"}});
    ASSERT_GE(count2, 0);
    EXPECT_GT(cont, count2);
    // Third press, at the far zombie: a bullet, and on its arrival the level's last kill.
    const int soon = Find(lines, {{"kind", "event"}, {"name", "enemy-will-die-soon"}});
    ASSERT_GT(soon, cont);
    EXPECT_EQ(lines[static_cast<std::size_t>(soon)]["invoker"], "Zombies/Zombie3/Body");
    const int bullet = Find(lines, {{"kind", "create"}, {"object", "Bullet"}}, soon);
    const int count0 = Find(lines, {{"kind", "var"}, {"name", "level-enemy-count"}, {"value", "0"}}, soon);
    const int shot = Find(lines, {{"kind", "event"}, {"name", "enemy-shot"}}, soon);
    const int afterCam =
        Find(lines, {{"kind", "active"}, {"object", "Zombies/Zombie3/Body/AfterCam"}, {"active", true}}, soon);
    EXPECT_GT(bullet, soon);
    EXPECT_GT(count0, bullet);
    EXPECT_GT(shot, count0);
    EXPECT_GT(afterCam, shot);
    EXPECT_GT(lines[static_cast<std::size_t>(count0)]["frame"].get<int>(), 31); // the bullet had to fly
}

TEST_F(RangeTraceTest, WithNoAmmunitionAPressRaisesNoAmmoLeftAndWritesNothing) {
    auto lines = Play("{\"frame\":10,\"press\":\"ShootButton\"}\n", "--set total-ammo=0");
    ASSERT_EQ(exitCode, 0);
    EXPECT_GE(Find(lines, {{"kind", "event"}, {"name", "no-ammo-left"}}), 0);
    EXPECT_EQ(Find(lines, {{"kind", "pref"}}), -1);
    for (const Json& l : lines) { // the --set itself is written before frame 1; the press writes nothing
        if (l["kind"] == "var") {
            EXPECT_EQ(l["frame"], 0) << l.dump();
        }
    }
    EXPECT_EQ(Find(lines, {{"kind", "event"}, {"name", "enemy-shot-but-continue"}}), -1);
}

TEST_F(RangeTraceTest, TheSameSeedAndScriptGiveTheSameTraceByteForByte) {
    // Zoom, aim, shoot three times (the last through the kill camera), with poses of what moves.
    const fs::path input = dir / "input.jsonl";
    std::ofstream(input) << "{\"frame\":5,\"slider\":\"ZoomSlider\",\"value\":30}\n"
                            "{\"frame\":8,\"stick\":\"Joystick\",\"x\":0.5,\"y\":-0.25}\n"
                            "{\"frame\":20,\"stick\":\"Joystick\",\"release\":true}\n"
                            "{\"frame\":30,\"press\":\"ShootButton\"}\n{\"frame\":40,\"press\":\"ShootButton\"}\n"
                            "{\"frame\":50,\"press\":\"ShootButton\"}\n";
    auto run = [&](const std::string& seed) {
        // A fresh store each time: the first run's writes must not be the second one's start.
        fs::remove_all(dir / "data");
        const fs::path trace = dir / ("trace-" + seed + ".jsonl");
        const std::string cmd = std::string(SNIPER_EXE) + " --headless --scene Range --frames 420 --seed " + seed +
                                " --input " + input.string() + " --data-dir " + (dir / "data").string() +
                                " --watch Player/Camera --watch BulletDolly --trace " + trace.string() + " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(trace, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string first = run("7");
    const std::string second = run("7");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "traces differ";
    // What the run went through, so the comparison covers more than an idle scene.
    for (const char* kind : {"\"sound\"", "\"animator\"", "\"fov\"", "\"pose\"", "\"event\"", "\"camera\""})
        EXPECT_NE(first.find(kind), std::string::npos) << kind;
    EXPECT_NE(first.find("\"kind\":\"event\",\"name\":\"enemy-shot\""), std::string::npos);
}

} // namespace
