/*
 * Checks how a camera maps points between world, viewport and screen space in perspective and
 * orthographic views, and covers its aspect ratio, main-camera lookup and scene-file keys. Each
 * test builds cameras in the fixture's world, which uses a 1920 x 1080 screen as a service.
 * Expected values are either worked out by hand from angles and rects, or come from sending a
 * point through one mapping and back through its inverse.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/CameraTypes.h"
#include "engine/camera/ScreenSpace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "tests/engine/camera/FieldNames.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Camera;
using eng::Quaternion;
using eng::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what = {}) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public test::WorldFixture {
protected:
    // The world is handed a pointer to the member below, which is already constructed when this
    // body runs.
    CameraTest() { W().SetService(&screen); }
    // The service is cleared while the screen member still exists, because the base fixture is
    // torn down after it and would otherwise be left with a dangling pointer.
    ~CameraTest() override { W().SetService<eng::Screen>(nullptr); }

    // Every call adds another object to the same world, so a test that loops over both projections
    // ends up with two cameras.
    Camera& MakeCamera(Vector3 position = {}, Quaternion rotation = {}) {
        auto& o = W().CreateObject("Camera");
        o.GetTransform().SetPositionAndRotation(position, rotation);
        return o.AddComponent<Camera>();
    }

    eng::Screen screen{1920, 1080};
};

TEST_F(CameraTest, RayThroughTheMiddleOfTheViewIsTheForwardAxis) {
    const Quaternion rot = Quaternion::Euler(20, -35, 10);
    const Vector3 pos{1, 2, 3};
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera(pos, rot);
        cam.orthographic = ortho;
        // The right half of the screen: its middle is pixel (1440, 540).
        cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};
        const eng::Ray ray = cam.ScreenPointToRay({1440, 540, 0});
        ExpectNear(ray.direction, rot * Vector3::forward, 1e-5f, ortho ? "ortho" : "perspective");
        // The ray starts on the near plane, not at the eye, in both projections.
        ExpectNear(ray.origin, pos + rot * Vector3::forward * cam.nearClipPlane, 1e-5f);
        // Viewport coordinates are relative to the camera's rect, so (0.5, 0.5) names the same
        // middle as pixel (1440, 540).
        ExpectNear(cam.ViewportPointToRay({0.5f, 0.5f, 0}).direction, rot * Vector3::forward, 1e-5f);
    }
}

TEST_F(CameraTest, RaysThroughOtherPixelsLeaveTheEyeAndCrossThatPixel) {
    Camera& cam = MakeCamera({0, 1, -5}, Quaternion::Euler(0, 30, 0));
    cam.nearClipPlane = 0.0f; // a zero near plane must still give directions
    for (const Vector3 px : {Vector3{0, 0, 0}, Vector3{1920, 1080, 0}, Vector3{300, 900, 0}}) {
        const eng::Ray ray = cam.ScreenPointToRay(px);
        // With the near plane at distance zero, the ray's starting point falls together with the
        // eye for each pixel.
        ExpectNear(ray.origin, cam.GetTransform().Position(), 1e-5f);
        ASSERT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        // GetPoint(10) lies ten units along the ray, and projecting it must land on the pixel the
        // ray was made from.
        const Vector3 back = cam.WorldToScreenPoint(ray.GetPoint(10.0f));
        EXPECT_NEAR(back.x, px.x, 1e-2f);
        EXPECT_NEAR(back.y, px.y, 1e-2f);
    }
}

TEST_F(CameraTest, WorldToScreenPointOfPointsAtKnownAngles) {
    // fov 60 on a 16:9 screen: the top edge is 30 degrees above the view axis, the right edge at
    // atan(tan 30 * 16/9) beside it. Points are placed at (tan h, tan v, 1) * d in camera space.
    const float tan30 = std::tan(eng::math::Deg2Rad(30.0f));
    // tan 30 * 16/9 is about 1.026, which puts the right edge at about 45.7 degrees.
    const float rightEdge = eng::math::Rad2Deg(std::atan(tan30 * 16.0f / 9.0f));
    struct Case {
        float horizontal, vertical, distance; // degrees right and up of the view axis
        float x, y;                           // expected pixel, bottom-left origin
    };
    // Height on screen grows with the tangent and not with the angle: 15 degrees gives 540 + 540 *
    // 0.268 / 0.577, about 790.6, rather than the 810 that halving would suggest.
    const float at15 = 540.0f + 540.0f * std::tan(eng::math::Deg2Rad(15.0f)) / tan30;
    const std::vector<Case> cases = {
        {0, 0, 7, 960, 540},          {0, 30, 4, 960, 1080},        {0, -30, 4, 960, 0},
        {rightEdge, 0, 2, 1920, 540}, {-rightEdge, 30, 9, 0, 1080}, {0, 15, 3, 960, at15},
    };
    const Quaternion rot = Quaternion::Euler(-10, 120, 0);
    const Vector3 pos{4, 1.5f, -2};
    Camera& cam = MakeCamera(pos, rot);
    // The expected pixels in the table hold only for this aspect, so the test stops here if it
    // differs.
    ASSERT_FLOAT_EQ(cam.Aspect(), 16.0f / 9.0f);
    for (const Case& c : cases) {
        // Scaling (tan h, tan v, 1) makes the distance the depth along the view axis, not the
        // straight-line distance to the point. That depth is what the screen point's z must
        // report.
        const Vector3 local =
            Vector3{std::tan(eng::math::Deg2Rad(c.horizontal)), std::tan(eng::math::Deg2Rad(c.vertical)), 1.0f} *
            c.distance;
        const Vector3 wp = pos + rot * local;
        const std::string what = std::to_string(c.horizontal) + "," + std::to_string(c.vertical);
        ExpectNear(cam.WorldToScreenPoint(wp), {c.x, c.y, c.distance}, 2e-3f, what);
        ExpectNear(cam.ScreenToWorldPoint({c.x, c.y, c.distance}), wp, 1e-4f, what);
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripInBothProjections) {
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera({-3, 2, 8}, Quaternion::Euler(25, 200, -15));
        cam.orthographic = ortho;
        cam.orthographicSize = 3.0f;
        cam.fieldOfView = 45.0f;
        cam.rect = {0.1f, 0.2f, 0.6f, 0.5f};
        // With a yaw of 200 degrees the camera looks towards -z, so the last point is behind it.
        // The round trip must hold for a negative depth too.
        for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{-10, 4, -3}, Vector3{5, -2, 20}}) {
            const Vector3 s = cam.WorldToScreenPoint(p);
            ExpectNear(cam.ScreenToWorldPoint(s), p, 1e-3f, ortho ? "ortho" : "perspective");
            const Vector3 v = cam.WorldToViewportPoint(p);
            ExpectNear(cam.ViewportToWorldPoint(v), p, 1e-3f);
            ExpectNear(cam.ViewportToScreenPoint(v), s, 1e-2f);
        }
    }
}

TEST_F(CameraTest, MatricesAgreeWithThePointMappings) {
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera({2, -1, 4}, Quaternion::Euler(10, 70, 5));
        cam.orthographic = ortho;
        cam.nearClipPlane = 0.5f;
        cam.farClipPlane = 100.0f;
        const eng::Matrix4x4 viewProj = cam.ProjectionMatrix() * cam.WorldToCameraMatrix();
        // The first point lies on the near plane and the last on the far plane, which the depth
        // checks below rely on.
        for (const Vector3 local : {Vector3{0.3f, -0.2f, 0.5f}, Vector3{-4, 3, 30}, Vector3{1, 1, 100}}) {
            const Vector3 wp = cam.CameraToWorldMatrix().MultiplyPoint3x4(local);
            ExpectNear(cam.WorldToCameraMatrix().MultiplyPoint3x4(wp), local, 1e-4f);
            const eng::Vector4 clip = viewProj * eng::Vector4(wp, 1.0f);
            // The perspective divide turns clip coordinates into the -1..1 range, which the checks
            // below map to the viewport's 0..1 with n * 0.5 + 0.5.
            const Vector3 ndc = clip.XYZ() / clip.w;
            const Vector3 v = cam.WorldToViewportPoint(wp);
            EXPECT_NEAR(v.x, ndc.x * 0.5f + 0.5f, 1e-4f);
            EXPECT_NEAR(v.y, ndc.y * 0.5f + 0.5f, 1e-4f);
            // A viewport point's z stays the depth in world units, unlike the normalised depth in
            // ndc.z.
            EXPECT_NEAR(v.z, local.z, 1e-4f);
            // Exact comparison works because both sides come from the same literal. Normalised
            // depth runs from -1 at the near plane to 1 at the far plane.
            if (local.z == 0.5f) {
                EXPECT_NEAR(ndc.z, -1.0f, 1e-4f);
            }
            if (local.z == 100.0f) {
                EXPECT_NEAR(ndc.z, 1.0f, 1e-4f);
            }
        }
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenAndTheViewportRect) {
    Camera& cam = MakeCamera();
    cam.rect = {0.0f, 0.0f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(cam.Aspect(), 960.0f / 1080.0f);
    cam.rect = {0.8f, 0.0f, 0.5f, 1.0f}; // clipped to the screen: 0.8 .. 1
    EXPECT_FLOAT_EQ(cam.PixelRect().width, 0.2f * 1920.0f);
    // A rect without height would divide by zero, so the aspect falls back to 1.
    cam.rect = {0.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(cam.Aspect(), 1.0f);
    cam.rect = {0.0f, 0.0f, 1.0f, 1.0f};
    // Without a screen service the camera assumes a 1280 x 720 view.
    W().SetService<eng::Screen>(nullptr);
    EXPECT_FLOAT_EQ(cam.Aspect(), 1280.0f / 720.0f);
}

TEST_F(CameraTest, ScreenSpaceHelpersFlipBetweenInputAndScreenPixels) {
    EXPECT_EQ(eng::ScreenSize(W()), eng::Vector2(1920, 1080));
    // Input counts y from the top and the screen from the bottom: 1080 - 80 = 1000.
    EXPECT_EQ(eng::InputToScreenPoint({100, 80}, 1080), eng::Vector2(100, 1000));
    EXPECT_EQ(eng::ScreenToInputPoint(eng::InputToScreenPoint({7, 9}, 1080), 1080), eng::Vector2(7, 9));
    // The rect's bottom-left corner at y 100 with height 50: its top edge is 930 pixels from the top.
    EXPECT_EQ(eng::ScreenToInputRect({10, 100, 40, 50}, 1080), eng::Rect(10, 930, 40, 50));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    auto tagged = [&](const char* name) -> Camera& {
        Camera& c = MakeCamera();
        c.Object().SetName(name);
        c.Object().SetTag("MainCamera");
        return c;
    };
    EXPECT_EQ(Camera::Main(W()), nullptr);
    MakeCamera(); // untagged
    Camera& off = tagged("off");
    Camera& hidden = tagged("hidden");
    Camera& second = tagged("second");
    // All three tagged cameras qualify here, and the one created first wins.
    EXPECT_EQ(Camera::Main(W()), &off);
    off.SetEnabled(false);
    hidden.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(W()), &second);
    // A destroyed camera drops out of the lookup at once, with no frame run in between.
    W().Destroy(second.Object());
    EXPECT_EQ(Camera::Main(W()), nullptr);
}

TEST_F(CameraTest, RegisteredWithItsSceneFileKeys) {
    eng::RegisterCameraTypes();
    // Registering a second time must neither fail nor list the fields twice.
    eng::RegisterCameraTypes();
    const eng::TypeInfo* info = eng::TypeRegistry::Instance().Find("Camera");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsA(eng::TypeOf<eng::Behavior>()));
    // The order matters: keys appear as they are visited, with the rect's own key ahead of its
    // four parts.
    const std::vector<std::string> expected = {"fieldOfView",  "nearClipPlane",    "farClipPlane", "depth",
                                               "orthographic", "orthographicSize", "rect",         "rect.x",
                                               "rect.y",       "rect.width",       "rect.height",  "cullingMask"};
    EXPECT_EQ(test::FieldNames::Of("Camera"), expected);
}

} // namespace
