/*
 * Draws small scenes built in code through a headless GL context and checks single pixels against
 * colours worked out on the CPU. A test fills the World, Render passes it through a PNG and reads
 * it back, and the camera's WorldToScreenPoint says where in that picture a world point must
 * appear. Lit surfaces are compared with the fixture's Lambert, unlit ones with their plain
 * colour, both within a small tolerance. The projection goes by the World's Screen service, so
 * that service must have the picture's size whenever a point is projected.
 */
#include "engine/render/Renderer.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Log.h"
#include "engine/graphics/ScopeOverlay.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using eng::Color;
using eng::Material;
using eng::Shape;
using eng::Vector3;
using test::ColorNear;
using test::Picture;

// Adds a standard lit scene to the fixture. Tests that need another scene skip BuildRange and keep
// their own references, since `sun` and `camera` stay null until it has run.
class RendererTest : public test::RenderFixture {
protected:
    /// Ground, two boxes, a sun and a camera looking at them from the front and above.
    void BuildRange() {
        MakeSettings(AMBIENT, SKY);
        // Ambient 0.2 plus intensity 0.8 comes to at most 1.0 for a light no brighter than white,
        // so Lambert's clamp does not hide a difference in shading.
        sun = &MakeLight({50, -30, 0}, 0.8f);
        MakeShape("Ground", Shape::Plane, {0, 0, 0}, {20, 1, 20}, GROUND);
        MakeShape("RedBox", Shape::Box, {-1.5f, 0.5f, 0}, {1, 1, 1}, RED);
        MakeShape("BlueBox", Shape::Box, {1.5f, 0.5f, 0}, {1, 1, 1}, BLUE);
        camera = &MakeCamera("Camera", {0, 2.5f, -6}, {0, 0.5f, 0});
    }

    static constexpr Color AMBIENT{0.2f, 0.2f, 0.2f, 1};
    static constexpr Color SKY{0.3f, 0.5f, 0.8f, 1};
    static constexpr Color GROUND{0.5f, 0.5f, 0.45f, 1};
    static constexpr Color RED{0.9f, 0.1f, 0.1f, 1};
    static constexpr Color BLUE{0.1f, 0.2f, 0.9f, 1};
    eng::Light* sun = nullptr;
    eng::Camera* camera = nullptr;
};

TEST_F(RendererTest, BoxesAppearShadedWhereTheCameraProjectsThem) {
    BuildRange();
    const Picture p = Render();
    ASSERT_EQ(p.width, WIDTH);
    ASSERT_EQ(p.height, HEIGHT);

    // Sky, ground and the differently lit faces of two boxes give at least five colours, where a
    // cleared image has one. Testing i + 2 against the size also copes with an empty picture, as
    // nothing is subtracted from an unsigned zero.
    std::set<std::tuple<int, int, int>> colours;
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        colours.insert({p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]});
    EXPECT_GE(colours.size(), 5u) << "blank image";

    for (const auto& [x, color] : {std::pair{-1.5f, RED}, std::pair{1.5f, BLUE}}) {
        SCOPED_TRACE(x < 0 ? "red box" : "blue box");
        // The face towards the camera and the top face are lit differently; both must match Lambert.
        const Vector3 front = camera->WorldToScreenPoint({x, 0.5f, -0.5f});
        EXPECT_TRUE(ColorNear(p.At(front), Lambert(color, Vector3::back, *sun, AMBIENT)));
        const Vector3 top = camera->WorldToScreenPoint({x, 1.0f, -0.2f});
        EXPECT_TRUE(ColorNear(p.At(top), Lambert(color, Vector3::up, *sun, AMBIENT)));
        // Just beside the box is the ground: the box is where it is and no bigger.
        const Vector3 beside = camera->WorldToScreenPoint({x + (x < 0 ? -0.75f : 0.75f), 0.02f, -0.5f});
        // The box ends 0.5 from its centre and this point lies 0.75 away, so it misses the side by
        // 0.25. The height of 0.02 is close enough to the ground that the same pixel still shows
        // ground.
        EXPECT_TRUE(ColorNear(p.At(beside), Lambert(GROUND, Vector3::up, *sun, AMBIENT)));
    }
    EXPECT_TRUE(ColorNear(p.At(camera->WorldToScreenPoint({0, 0, -2})), Lambert(GROUND, Vector3::up, *sun, AMBIENT)));
    // Rows are stored top first: sky above the horizon, ground at the bottom.
    EXPECT_TRUE(ColorNear(p.At(WIDTH / 2.0f, HEIGHT - 1.0f), SKY));
    // At maps y = 239 to stored row 0 and y = 1 to row 238, so a picture written upside down fails
    // here and in the sky check.
    EXPECT_TRUE(ColorNear(p.At(WIDTH / 2.0f, 1.0f), Lambert(GROUND, Vector3::up, *sun, AMBIENT)));
}

TEST_F(RendererTest, RenderingIsRepeatableAndLeavesTheScreenServiceAlone) {
    BuildRange();
    // The World's screen says 1280 x 720; the picture is laid out for its own size all the same.
    eng::Screen big{1280, 720};
    W().SetService(&big);
    const Picture first = Render();
    const Picture second = Render();
    EXPECT_EQ(W().GetService<eng::Screen>(), &big);
    // Compared byte for byte, without the tolerance used for colours: the same scene must give
    // exactly the same picture.
    EXPECT_EQ(first.rgb, second.rgb);

    // Must come before the projection below: at 1280 x 720 even the middle of the view is (640,
    // 360), outside this picture, where At returns -1 channels that match no colour. It also takes
    // `big` out of the World before that local goes out of scope.
    W().SetService(&screen); // 320 x 240: the projection the picture was drawn with
    const Vector3 red = camera->WorldToScreenPoint({-1.5f, 0.5f, -0.5f});
    EXPECT_TRUE(ColorNear(first.At(red), Lambert(RED, Vector3::back, *sun, AMBIENT)));
}

TEST_F(RendererTest, ShapesFillTheOutlineTheirSizeGives) {
    // An orthographic camera looking along +z at 40 pixels per unit; each shape alone, unlit, at the origin.
    auto& cam = MakeCamera("Camera", {0, 0, -10}, {0, 0, 0});
    cam.orthographic = true;
    // Half the height of the view in units: 240 / (2 * 3) = 40 pixels per unit. The closest sample
    // points lie 0.05 units from an outline, which is 2 pixels.
    cam.orthographicSize = 3.0f;
    const Color bg{0, 0, 0, 1};
    MakeSettings(AMBIENT, bg);
    const eng::Quaternion faceCamera = eng::Quaternion::FromToRotation(Vector3::up, Vector3::back);
    // Turns the plane's upper side away from the camera. A plane is drawn from that side only, so
    // this case expects background even at its centre.
    const eng::Quaternion faceAway = eng::Quaternion::FromToRotation(Vector3::up, Vector3::forward);
    struct Case {
        const char* what;
        Shape shape;
        Vector3 size;
        eng::Quaternion rotation;
        std::vector<eng::Vector2> inside, outside;
    };
    // Points are in world units around the origin, chosen just either side of the outline. For the
    // sphere of radius 1, (0.65, 0.65) is 0.92 from the centre and (0.75, 0.75) is 1.06. The
    // capsule's upper cap is centred at y = 1 with radius 0.5, so (0.4, 1.4) is 0.57 away and
    // outside, while the cylinder of the same size covers that point.
    const Case cases[] = {
        {"box", Shape::Box, {2, 1, 1}, {}, {{0.9f, 0.4f}, {-0.9f, -0.4f}}, {{1.1f, 0}, {0, 0.6f}}},
        {"sphere", Shape::Sphere, {2, 2, 2}, {}, {{0.65f, 0.65f}, {0, -0.95f}}, {{0.75f, 0.75f}, {0, 1.05f}}},
        {"stretched sphere", Shape::Sphere, {1, 3, 1}, {}, {{0, 1.4f}, {0.45f, 0}}, {{0, 1.6f}, {0.55f, 0}}},
        {"capsule",
         Shape::Capsule,
         {1, 3, 1},
         {},
         {{0, 1.45f}, {0.45f, 0.9f}, {0.3f, 1.3f}},
         {{0.55f, 0.9f}, {0.4f, 1.4f}, {0, 1.55f}}},
        {"cylinder", Shape::Cylinder, {1, 3, 1}, {}, {{0.4f, 1.4f}, {-0.45f, -1.45f}}, {{0.55f, 0}, {0, 1.55f}}},
        {"plane facing the camera",
         Shape::Plane,
         {2, 5, 2},
         faceCamera,
         {{0.9f, 0.9f}, {-0.9f, -0.9f}},
         {{1.1f, 0}, {0, 1.1f}}},
        {"plane facing away", Shape::Plane, {2, 5, 2}, faceAway, {}, {{0, 0}, {0.5f, 0.5f}}},
    };
    const Color green{0, 1, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& s = MakeShape(c.what, c.shape, {0, 0, 0}, c.size, green, Material::Unlit);
        s.GetTransform().SetRotation(c.rotation);
        const Picture p = Render();
        for (const eng::Vector2 q : c.inside)
            EXPECT_TRUE(ColorNear(p.At(cam.WorldToScreenPoint({q.x, q.y, 0})), green));
        for (const eng::Vector2 q : c.outside)
            EXPECT_TRUE(ColorNear(p.At(cam.WorldToScreenPoint({q.x, q.y, 0})), bg));
        // The shapes all stand at the origin, so one left behind would cover the outside points of
        // the next case. `s` must not be used after this.
        W().DestroyImmediate(s.Object());
    }
}

TEST_F(RendererTest, MirroredAndSkewedObjectsShowTheirOuterFacesCorrectlyLit) {
    auto& cam = MakeCamera("Camera", {0, 0, -10}, {0, 0, 0});
    MakeSettings(AMBIENT, {0, 0, 0, 1});
    auto& light = MakeLight({20, 35, 0}, 0.6f); // dim enough that no face saturates
    const Color white{1, 1, 1, 1};
    // A mirroring scale must not turn the box inside out (its far faces would show, facing away from the light).
    auto& mirrored = MakeShape("Mirrored", Shape::Box, {-2, 0, 0}, {1, 1, 1}, white);
    // A negative scale on one axis reverses the winding of the triangles, which back-face culling
    // relies on. The face at z = -0.5 keeps its normal, so Vector3::back is still expected below.
    mirrored.GetTransform().SetLocalScale({-1, 1, 1});
    // A turned box under a parent stretched along x: its faces are sheared, and their normals must follow the
    // surface, not the stretch.
    auto& parent = W().CreateObject("Parent");
    parent.GetTransform().SetPosition({2, 0, 0});
    parent.GetTransform().SetLocalScale({2.5f, 1, 1});
    auto& child = MakeShape("Child", Shape::Box, {0, 0, 0}, {1, 1, 1}, white);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalPosition({0, 0, 0});
    // The parent's stretch applies after this turn, which is what shears the box. The true normal
    // of the -z face then has z of about -0.95, while stretching the normal like a point would
    // give about -0.43 and a different shade.
    child.GetTransform().SetLocalRotation(eng::Quaternion::Euler(0, 40, 0));
    const Picture p = Render();

    EXPECT_TRUE(
        ColorNear(p.At(cam.WorldToScreenPoint({-2, 0.2f, -0.5f})), Lambert(white, Vector3::back, light, AMBIENT)));
    // The child's face whose own normal is -z, measured from its corners in world space.
    const eng::Transform& t = child.GetTransform();
    const Vector3 a = t.TransformPoint({-0.5f, -0.5f, -0.5f}), b = t.TransformPoint({0.5f, -0.5f, -0.5f}),
                  c = t.TransformPoint({-0.5f, 0.5f, -0.5f}), centre = t.TransformPoint({0, 0.1f, -0.5f});
    Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
    // The sign of the cross product depends on the order of the corners, so the normal is flipped
    // if it points towards the box's centre.
    if (Vector3::Dot(normal, centre - t.Position()) < 0) normal = -normal;
    ASSERT_LT(Vector3::Dot(normal, Vector3::forward), -0.1f) << "the face must be turned towards the camera";
    EXPECT_TRUE(ColorNear(p.At(cam.WorldToScreenPoint(centre)), Lambert(white, normal, light, AMBIENT)));
}

TEST_F(RendererTest, DrawsFromTheShownCameraThenTheMainOne) {
    MakeSettings(AMBIENT, {0, 0, 0, 1});
    MakeShape("RedBox", Shape::Box, {-5, 0, 0}, {2, 2, 2}, RED, Material::Unlit);
    MakeShape("BlueBox", Shape::Box, {5, 0, 0}, {2, 2, 2}, BLUE, Material::Unlit);
    auto& main = MakeCamera("Main", {-5, 0, -5}, {-5, 0, 0});
    auto& other = MakeCamera("Other", {5, 0, -5}, {5, 0, 0});
    // MakeCamera tags every camera MainCamera; without this change two cameras would qualify as
    // the main one.
    other.Object().SetTag("Untagged");
    other.depth = 1.0f;
    const float cx = WIDTH / 2.0f, cy = HEIGHT / 2.0f;

    EXPECT_TRUE(ColorNear(Render().At(cx, cy), RED)) << "without a registry: the main camera";
    {
        // Lives only in this block, so the first and last checks run without a registry. Disabling
        // the deeper camera inside it must bring the main one back in the next picture.
        eng::CameraRegistry registry(W());
        EXPECT_TRUE(ColorNear(Render().At(cx, cy), BLUE)) << "the registry shows the deepest camera";
        other.SetEnabled(false);
        EXPECT_TRUE(ColorNear(Render().At(cx, cy), RED));
    }
    main.SetEnabled(false);
    EXPECT_TRUE(ColorNear(Render().At(cx, cy), {0, 0, 0, 1})) << "no camera: nothing but black";
}

TEST_F(RendererTest, CameraRectLimitsTheDrawingToItsPartOfTheScreen) {
    MakeSettings(AMBIENT, SKY);
    MakeShape("Wall", Shape::Box, {0, 0, 0}, {50, 50, 1}, RED, Material::Unlit);
    auto& cam = MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
    // Fractions of the screen: the right half, from pixel 160 on. The wall is far wider than the
    // view, so sky at x = 80 can only come from the rect.
    cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    const Picture p = Render();
    EXPECT_TRUE(ColorNear(p.At(WIDTH * 0.75f, HEIGHT * 0.5f), RED));
    EXPECT_TRUE(ColorNear(p.At(WIDTH * 0.25f, HEIGHT * 0.5f), SKY)) << "outside the rect: the background";
}

TEST_F(RendererTest, ScopeOverlayMasksTheViewOutsideItsCircleAndDrawsACrosshair) {
    // White background and no shapes: anything black in the picture was drawn by the overlay.
    MakeSettings(AMBIENT, {1, 1, 1, 1});
    auto& cam = MakeCamera("Scope", {0, 0, -5}, {0, 0, 0});
    auto& scope = cam.Object().AddComponent<eng::ScopeOverlay>();
    scope.lineWidth = 0.02f; // 4.8 pixels at this height
    // The circle's radius is 0.45 * 240 = 108 pixels. The rim sample at 0.68 * r on both axes is
    // 0.96 * r from the centre, about 4 pixels inside, and the samples 30 pixels off the lines are
    // well clear of their half width of 2.4.
    const float cx = WIDTH / 2.0f, cy = HEIGHT / 2.0f, r = 0.45f * HEIGHT;
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};

    const Picture masked = Render();
    EXPECT_TRUE(ColorNear(masked.At(2, 2), black)) << "corner";
    EXPECT_TRUE(ColorNear(masked.At(cx + r + 3, cy), black)) << "just outside the circle";
    EXPECT_TRUE(ColorNear(masked.At(cx + r * 0.68f, cy + r * 0.68f), white)) << "inside, near the rim";
    EXPECT_TRUE(ColorNear(masked.At(cx + 30, cy + 30), white)) << "inside, off the lines";
    EXPECT_TRUE(ColorNear(masked.At(cx + 0.5f, cy + 60), black)) << "vertical line";
    EXPECT_TRUE(ColorNear(masked.At(cx - 60, cy - 0.5f), black)) << "horizontal line";

    scope.SetEnabled(false);
    EXPECT_TRUE(ColorNear(Render().At(2, 2), white)) << "a disabled overlay draws nothing";
}

TEST_F(RendererTest, ScopeOverlayOfACameraNotShownDrawsNothing) {
    MakeSettings(AMBIENT, {1, 1, 1, 1});
    MakeCamera("Main", {0, 0, -5}, {0, 0, 0});
    auto& scopeCam = MakeCamera("Scope", {0, 0, -5}, {0, 0, 0});
    // Leaves "Main" as the only tagged camera. Both stand in the same place, so a black corner
    // would mean that the overlay of the other camera was drawn.
    scopeCam.Object().SetTag("Untagged");
    scopeCam.Object().AddComponent<eng::ScopeOverlay>();
    EXPECT_TRUE(ColorNear(Render().At(2, 2), {1, 1, 1, 1}));
}

TEST_F(RendererTest, FailuresAreReportedNotThrown) {
    // Has to exist before the calls below, so that it catches the error they log.
    eng::LogCapture log(W().GetLog());
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "no-such-folder" / "x.png").string();
    EXPECT_FALSE(renderer->RenderToPng(W(), 16, 16, path));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot write"));
    EXPECT_FALSE(renderer->RenderToPng(W(), 0, 16, path));
    EXPECT_TRUE(renderer->RenderToPixels(W(), -1, 5).empty());

    std::string error;
    // A loader that finds no function must make Create return null and name glGetError in the
    // message. The null loader further down must fail the same way instead of being called.
    EXPECT_EQ(eng::Renderer::Create([](const char*) -> void* { return nullptr; }, error), nullptr);
    EXPECT_NE(error.find("glGetError"), std::string::npos) << error;
    EXPECT_EQ(eng::Renderer::Create(nullptr, error), nullptr);
}

} // namespace
