/*
 * Checks a solver that takes the three joints of a limb, a goal and a bend hint, and returns two
 * rotations rather than new positions. Apply() turns these into joint positions, which the tests
 * compare with the goal, the bone lengths and the side of the bend. The chains start at the
 * origin, so a goal's position is also its direction from the root.
 */
#include "engine/anim/TwoBoneIK.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Quaternion;
using eng::SolveTwoBone;
using eng::Vector3;

struct Chain {
    Vector3 root, mid, end;
};

/// The chain after the turns, as the animator applies them: the first about the root, both about the middle.
Chain Apply(const Chain& c, const eng::TwoBoneTurns& t) {
    Chain out;
    out.root = c.root;
    out.mid = c.root + t.rootTurn * (c.mid - c.root);
    // Where the end lies after the root's turn alone. The middle's turn comes second and pivots on
    // the already moved middle; swapping the two would put the end elsewhere.
    const Vector3 end = c.root + t.rootTurn * (c.end - c.root);
    out.end = out.mid + t.midTurn * (end - out.mid);
    return out;
}

void ExpectNear(Vector3 got, Vector3 want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// A leg hanging from the origin: thigh 1, shin 1, the knee bent a little forward (+z).
const Chain LEG{{0, 0, 0}, {0, -1, 0.1f}, {0, -1.99f, 0}};

TEST(TwoBoneIKTest, ReachesAGoalWithinReachKeepingBoneLengthsAndTheBendPlane) {
    struct Case {
        const char* what;
        Vector3 target;
    };
    for (const Case& c : {Case{"straight below, nearer", {0, -1.5f, 0}}, Case{"forward and up", {0, -1.2f, 0.8f}},
                          Case{"out to the side", {0.6f, -1.4f, 0.1f}}, Case{"nearly straight", {0, -1.98f, 0.05f}}}) {
        const Chain solved = Apply(LEG, SolveTwoBone(LEG.root, LEG.mid, LEG.end, c.target, Vector3::forward));
        ExpectNear(solved.end, c.target, 1e-4f, c.what);
        EXPECT_NEAR((solved.mid - solved.root).Magnitude(), (LEG.mid - LEG.root).Magnitude(), 1e-4f) << c.what;
        EXPECT_NEAR((solved.end - solved.mid).Magnitude(), (LEG.end - LEG.mid).Magnitude(), 1e-4f) << c.what;
        // The knee stays on the side it bent to: in front of the line from the hip to the goal.
        const Vector3 dir = c.target.Normalized();
        // Taking out the part along the hip-to-goal line leaves the knee's sideways offset, whose
        // z shows which way it bends.
        const Vector3 off = (solved.mid - solved.root) - dir * Vector3::Dot(solved.mid - solved.root, dir);
        EXPECT_GT(off.z, 0.0f) << c.what;
    }
}

TEST(TwoBoneIKTest, StretchesTowardsAGoalOutOfReach) {
    for (const Vector3 target : {Vector3{0, -5, 0}, Vector3{2, -2, 1}, Vector3{0, 3, 0}}) {
        const Chain solved = Apply(LEG, SolveTwoBone(LEG.root, LEG.mid, LEG.end, target, Vector3::forward));
        const float reach = (LEG.mid - LEG.root).Magnitude() + (LEG.end - LEG.mid).Magnitude();
        ExpectNear(solved.end, target.Normalized() * reach, 1e-3f, "the end as near as the straight chain gets");
        ExpectNear(solved.mid, target.Normalized() * (LEG.mid - LEG.root).Magnitude(), 1e-3f, "the knee on the line");
    }
}

TEST(TwoBoneIKTest, AStraightChainBendsTowardsTheHintAndAGoalOnTheRootChangesNothing) {
    const Chain arm{{0, 0, 0}, {0, -1, 0}, {0, -2, 0}};
    // A straight chain has no bend plane of its own, so the hint decides. With bones of 1 and a
    // goal at 1.2, the elbow stands sqrt(1 - 0.6 * 0.6) = 0.8 off the line, well past the 0.5
    // checked below.
    const Chain solved = Apply(arm, SolveTwoBone(arm.root, arm.mid, arm.end, {0, -1.2f, 0}, Vector3::back));
    ExpectNear(solved.end, {0, -1.2f, 0}, 1e-4f, "reached");
    EXPECT_LT(solved.mid.z, -0.5f) << "the elbow went back, as hinted";

    // A goal on the root gives no direction to aim in, so both turns must be exactly identity.
    const eng::TwoBoneTurns none = SolveTwoBone(arm.root, arm.mid, arm.end, arm.root, Vector3::back);
    EXPECT_EQ(none.rootTurn, Quaternion::identity);
    EXPECT_EQ(none.midTurn, Quaternion::identity);
}

} // namespace
