/*
 * Checks that the frustum built from a camera accepts the same points and boxes that the camera
 * can see. The parameterised test places points by viewport position and depth, maps them to the
 * world through the camera and asks the frustum about them. A separate test covers boxes that
 * straddle, miss or enclose the view.
 */
#include "engine/camera/Frustum.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "tests/support/ParamName.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using eng::Camera;
using eng::Quaternion;
using eng::Vector3;

struct FrustumCase {
    const char* what;
    Vector3 viewport; ///< x, y across the view (0..1), z the distance along the view axis
    bool inside;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const FrustumCase& c, std::ostream* os) {
    *os << c.what;
}

// The parameter pairs a projection (true for orthographic) with a point. TEST_F can share this
// fixture as long as the test does not call GetParam.
class FrustumTest : public test::WorldFixture, public ::testing::WithParamInterface<std::tuple<bool, FrustumCase>> {
protected:
    FrustumTest() { W().SetService(&screen); }
    // Clears the service before the screen member goes away, since the base fixture outlives it.
    ~FrustumTest() override { W().SetService<eng::Screen>(nullptr); }

    Camera& MakeCamera(bool orthographic) {
        auto& o = W().CreateObject("Camera");
        o.GetTransform().SetPositionAndRotation({3, -2, 7}, Quaternion::Euler(15, 120, -5));
        Camera& c = o.AddComponent<Camera>();
        c.orthographic = orthographic;
        c.fieldOfView = 50.0f;
        c.nearClipPlane = 0.5f;
        c.farClipPlane = 100.0f;
        c.rect = {0.25f, 0.0f, 0.5f, 1.0f}; // a viewport of its own aspect (960 x 1080)
        return c;
    }

    eng::Screen screen{1920, 1080};
};

// Points placed through the camera's own viewport mapping: the frustum agrees with what the camera projects.
TEST_P(FrustumTest, HoldsExactlyThePointsTheCameraProjectsIntoItsView) {
    const auto& [orthographic, c] = GetParam();
    Camera& camera = MakeCamera(orthographic);
    const eng::Frustum f = eng::CameraFrustum(camera);
    const Vector3 p = camera.ViewportToWorldPoint(c.viewport);
    EXPECT_EQ(f.Contains(p), c.inside);
    // A box of zero size has to give the same answer as the point itself.
    EXPECT_EQ(f.Intersects(eng::Bounds(p, Vector3::zero)), c.inside) << "a point-sized box";
}

// Two projections times ten points make twenty tests. The points sit close to each boundary on
// either side: with the near plane at 0.5, depth 0.6 is inside and 0.45 is outside.
INSTANTIATE_TEST_SUITE_P(Points, FrustumTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(FrustumCase{"centre", {0.5f, 0.5f, 10.0f}, true},
                                                              FrustumCase{"near corner", {0.01f, 0.99f, 0.6f}, true},
                                                              FrustumCase{"far corner", {0.99f, 0.01f, 99.0f}, true},
                                                              FrustumCase{"left of it", {-0.01f, 0.5f, 10.0f}, false},
                                                              FrustumCase{"right of it", {1.01f, 0.5f, 10.0f}, false},
                                                              FrustumCase{"below it", {0.5f, -0.01f, 10.0f}, false},
                                                              FrustumCase{"above it", {0.5f, 1.01f, 10.0f}, false},
                                                              FrustumCase{"before near", {0.5f, 0.5f, 0.45f}, false},
                                                              FrustumCase{"beyond far", {0.5f, 0.5f, 101.0f}, false},
                                                              FrustumCase{"behind", {0.5f, 0.5f, -10.0f}, false})),
                         [](const auto& param) {
                             return test::ParamName(std::get<0>(param.param) ? "orthographic" : "perspective",
                                                    std::get<1>(param.param).what);
                         });

TEST_F(FrustumTest, ABoxCountsWhileAnyOfItReachesIn) {
    auto& o = W().CreateObject("Camera");
    Camera& camera = o.AddComponent<Camera>(); // at the origin, looking along +z
    const eng::Frustum f = eng::CameraFrustum(camera);
    // The right plane is at x = z * tan(30°) * 16 / 9: about 10.26 at depth 10, 11.29 at depth 11, where these
    // boxes' far faces are.
    EXPECT_TRUE(f.Intersects(eng::Bounds({11.0f, 0, 10}, {2, 2, 2})));
    // This box spans x 11.5 to 13.5, and its far face at depth 11 meets the right plane at 11.29,
    // so it stays just outside.
    EXPECT_FALSE(f.Intersects(eng::Bounds({12.5f, 0, 10}, {2, 2, 2})));
    // The box ends at z = -1 + 1.5 = 0.5, while the next one ends at 0.25, so the default near
    // plane has to lie between the two.
    EXPECT_TRUE(f.Intersects(eng::Bounds({0, 0, -1}, {2, 2, 3}))) << "reaching past the near plane";
    EXPECT_FALSE(f.Intersects(eng::Bounds({0, 0, -1}, {2, 2, 2.5f})));
    // No corner of this box is in view: its far face at depth 510 has corners at y = ±500, where
    // the view reaches only about ±294. Testing corners alone would miss it.
    EXPECT_TRUE(f.Intersects(eng::Bounds({0, 0, 10}, {1000, 1000, 1000}))) << "a box around the whole view";
}

} // namespace
