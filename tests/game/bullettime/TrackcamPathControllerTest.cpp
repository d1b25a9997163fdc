/*
 * Checks how the two track controllers judge whether the space a track needs is free at a given
 * place. The enemy controller is asked about cubes on various layers, and its answer is held
 * against its log: one info line naming the blocker and one error line when blocked, nothing when
 * clear. The bullet controller is asked about the same scenes to show that they leave its answer
 * at true. The tests start from the fixture's place and templates, then alter the enemy template's
 * layer list or box before asking.
 */
#include "tests/game/support/GameFixture.h"
#include "tests/support/ParamName.h"

#include "game/bullettime/TrackcamBulletPathController.h"
#include "game/bullettime/TrackcamEnemyPathController.h"
#include "game/common/ConfigurationError.h"

#include "engine/physics/BoxCollider.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

/// Track templates of both kinds, each with a disabled volume: centre (0, 1, 0), size 4 x 2 x 4. The place they
/// are asked about is (0, 0, 10), so the volume spans x -2..2, y 0..2, z 8..12 when not turned.
class TrackcamPathControllerTest : public test::GameFixture {
protected:
    void SetUp() override {
        place = &W().CreateObject("Place").GetTransform();
        place->SetPosition({0, 0, 10});
        enemyTrack = &Template<TrackcamEnemyPathController>("EnemyTrack");
        bulletTrack = &Template<TrackcamBulletPathController>("BulletTrack");
    }

    // The controller reads the space through its boxCollider reference, so a test can still
    // reshape the box afterwards through the returned controller.
    template <class T> T& Template(const std::string& name) {
        eng::SceneObject& o = W().CreateObject(name);
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.center = {0, 1, 0};
        box.size = {4, 2, 4};
        box.SetEnabled(false); // only its fields describe the space
        T& t = o.AddComponent<T>();
        t.boxCollider = eng::Ref<eng::BoxCollider>(&box);
        return t;
    }
    /// A unit cube collider on `layer`.
    eng::SceneObject& Obstacle(const std::string& name, eng::Vector3 at, int layer) {
        eng::SceneObject& o = W().CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(at);
        o.AddComponent<eng::BoxCollider>();
        return o;
    }
    /// The log's lines of that level, in order.
    static std::vector<std::string> Lines(const eng::LogCapture& log, eng::LogLevel level) {
        std::vector<std::string> out;
        for (const eng::LogEntry& e : log.Entries())
            if (e.level == level) out.push_back(e.text);
        return out;
    }

    eng::Transform* place = nullptr;
    TrackcamEnemyPathController* enemyTrack = nullptr;
    TrackcamBulletPathController* bulletTrack = nullptr;
};

// The obstacle is a unit cube centred on the given point. At (1.5, 1, 10) it spans x 1..2, y
// 0.5..1.5, z 9.5..10.5 and lies within the volume; at (0, 1, 14) it begins at z 13.5, past the
// volume's end at 12.
struct ClearanceCase {
    const char* what;
    std::vector<std::int32_t> excludedMasks;
    eng::Vector3 obstacle;
    int layer;
    bool clear;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const ClearanceCase& c, std::ostream* os) {
    *os << c.what;
}

class ClearanceTest : public TrackcamPathControllerTest, public ::testing::WithParamInterface<ClearanceCase> {};

TEST_P(ClearanceTest, OnlyAnExcludedLayerNumberInsideTheVolumeBlocks) {
    const ClearanceCase& c = GetParam();
    enemyTrack->excludedMasks = c.excludedMasks;
    Obstacle("Crate", c.obstacle, c.layer);
    eng::LogCapture log(W().GetLog());

    EXPECT_EQ(enemyTrack->CheckIfPathISClear(*place, 0.0f, eng::Quaternion::identity), c.clear) << c.what;
    if (c.clear) {
        EXPECT_TRUE(log.Entries().empty()) << c.what;
    } else {
        EXPECT_THAT(Lines(log, eng::LogLevel::Info), ElementsAre("Crate")) << c.what;
        EXPECT_THAT(Lines(log, eng::LogLevel::Error), ElementsAre("not free")) << c.what;
    }
    // The bullet template has the same box at the same place, so in the cases that block the enemy
    // track this true is given although a cube stands inside the volume.
    EXPECT_TRUE(bulletTrack->CheckIfPathISClear(*place, 0.0f, eng::Quaternion::identity)) << "never blocked";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearanceTest,
    ::testing::Values(ClearanceCase{"nothing inside", {8}, {0, 1, 14}, 8, true},
                      ClearanceCase{"a layer not listed", {8}, {1.5f, 1, 10}, 5, true},
                      ClearanceCase{"a listed layer", {8}, {1.5f, 1, 10}, 8, false},
                      ClearanceCase{"any listed entry", {4, 8}, {1.5f, 1, 10}, 4, false},
                      // The entries are layer numbers compared by equality: 8 read as a bit mask would be layer 3.
                      ClearanceCase{"8 is not a mask of layer 3", {8}, {1.5f, 1, 10}, 3, true},
                      ClearanceCase{"no entries", {}, {1.5f, 1, 10}, 0, true}),
    [](const auto& p) { return test::ParamName(p.param.what); });

// Both cubes are inside the volume: Near spans z 9.5..10.5 and Far z 11..12. Far is created first,
// so the expected name cannot come from the order of creation.
TEST_F(TrackcamPathControllerTest, TheFirstBlockerEndsTheTestAndIsLoggedOnce) {
    enemyTrack->excludedMasks = {8};
    Obstacle("Far", {0, 1, 11.5f}, 8);
    Obstacle("Near", {0, 1, 10}, 8);
    eng::LogCapture log(W().GetLog());
    EXPECT_FALSE(enemyTrack->CheckIfPathISClear(*place, 0.0f, eng::Quaternion::identity));
    EXPECT_THAT(Lines(log, eng::LogLevel::Info), ElementsAre("Near")) << "nearest first";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST_F(TrackcamPathControllerTest, TheCentreIsAddedInWorldAxesWhileTheVolumeTurns) {
    enemyTrack->excludedMasks = {8};
    auto& box = *enemyTrack->boxCollider;
    box.center = {3, 1, 0};
    box.size = {6, 1, 0.2f}; // long along x until turned
    // With the place at the origin, the box's own centre is the only offset left in the sums
    // below.
    place->SetPosition({0, 0, 0});
    const eng::Quaternion quarterTurn = eng::Quaternion::Euler(0, 90, 0);

    // Turned a quarter about y, the volume runs along z through (3, 1, 0): the offset itself is not turned.
    eng::SceneObject& alongZ = Obstacle("AlongZ", {3, 1, 2.5f}, 8);
    // Turned, the volume spans x 2.9..3.1 and z -3..3, and the cube at z 2..3 touches it. Had the
    // offset turned as well, the volume would lie around x 0 and miss the cube at x 2.5..3.5.
    EXPECT_FALSE(enemyTrack->CheckIfPathISClear(*place, 0.0f, quarterTurn));
    // The first cube has to be gone at once, or it would still block the next turned check.
    W().DestroyImmediate(alongZ);
    // This cube spans x 5..6: beyond the turned volume, which ends at x 3.1, but inside the
    // unturned one, which runs x 0..6.
    Obstacle("AlongX", {5.5f, 1, 0}, 8);
    EXPECT_TRUE(enemyTrack->CheckIfPathISClear(*place, 0.0f, quarterTurn));
    EXPECT_FALSE(enemyTrack->CheckIfPathISClear(*place, 0.0f, eng::Quaternion::identity));
}

TEST_F(TrackcamPathControllerTest, AVolumeIsNeededToTest) {
    // Only the reference is emptied; the box stays on the object. The controller does not look for
    // it there but throws.
    enemyTrack->boxCollider.Reset();
    EXPECT_THROW(enemyTrack->CheckIfPathISClear(*place, 0.0f, eng::Quaternion::identity), ConfigurationError);
}

} // namespace
