// RenderSettings' look as the renderer draws it: shadows of the directional light, fog, the sky with its sun,
// tone mapping and the ambient gradient.
#include "engine/graphics/RenderSettings.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Color;
using eng::FogMode;
using eng::Material;
using eng::Shape;
using eng::ToneMapping;
using eng::Vector3;
using test::ColorNear;
using test::Picture;

constexpr Color AMBIENT{0.2f, 0.2f, 0.2f, 1};
constexpr Color BACKGROUND{0.1f, 0.15f, 0.3f, 1};
constexpr Color GROUND{0.6f, 0.6f, 0.5f, 1};

// Blends from a at t = 0 to b at t = 1, channel by channel, and sets alpha to 1 instead of
// blending it. Halfway between 0.9 and 0.1 gives 0.9 + (0.1 - 0.9) * 0.5 = 0.5.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

class SceneLookTest : public test::RenderFixture {
protected:
    /// A unit box on a ground plane, lit from the left and above so its shadow falls on the +x side (x from 0.5 to
    /// about 1.3), seen from the front and above.
    void BuildShadowScene() {
        settings = &MakeSettings(AMBIENT, BACKGROUND);
        settings->shadows = true;
        settings->shadowStrength = 0.75f;
        // The 50 degree pitch sets the shadow's length: the box's top edge, 1 unit up, throws its
        // shadow 1 / tan(50°), about 0.84, past the side at x = 0.5, so it ends near x = 1.34.
        // Changing the pitch or the box's height moves that end and with it the points a test may
        // sample.
        sun = &MakeLight({50, 90, 0}, 0.9f);
        MakeShape("Ground", Shape::Plane, {0, 0, 0}, {20, 1, 20}, GROUND);
        box = &MakeShape("Box", Shape::Box, {0, 0.5f, 0}, {1, 1, 1}, {0.8f, 0.3f, 0.3f, 1});
        camera = &MakeCamera("Camera", {0, 5, -6}, {0.5f, 0, 0});
    }

    eng::RenderSettings* settings = nullptr;
    eng::Light* sun = nullptr;
    eng::ShapeRenderer* box = nullptr;
    eng::Camera* camera = nullptr;
};

TEST_F(SceneLookTest, ShapesThatCastShadowsDarkenTheGroundBehindThemByTheStrength) {
    BuildShadowScene();
    // Both points share x = 0.9, inside the shadow's reach of 0.5 to 1.34. The light has no z
    // component, so the shadow is as deep as the box, z from -0.5 to 0.5: z = 0 lies in it and z =
    // -1.3 clears it.
    const Vector3 shadowed{0.9f, 0, 0}, lit{0.9f, 0, -1.3f};
    const Color full = Lambert(GROUND, Vector3::up, *sun, AMBIENT);
    eng::Light dimmed; // the same sun at a quarter of its strength: what a 0.75 shadow leaves
    dimmed.intensity = sun->intensity * 0.25f;
    // Only the direct light is scaled; the ambient term stays whole, so even a shadow of strength
    // 1 would leave the ground at its ambient colour. k is the cosine between the ground's normal
    // and the direction to the sun, here sin(50°), about 0.77. With a white sun, red comes to 0.6
    // * (0.2 + 0.9 * 0.25 * 0.77), about 0.22.
    const Color dark = [&] {
        const float k = Vector3::Dot(Vector3::up, -sun->GetTransform().Forward());
        const Color l = sun->color * dimmed.intensity;
        return Color{GROUND.r * (AMBIENT.r + l.r * k), GROUND.g * (AMBIENT.g + l.g * k),
                     GROUND.b * (AMBIENT.b + l.b * k), 1};
    }();

    Picture p = Render();
    EXPECT_TRUE(ColorNear(p.At(camera->WorldToScreenPoint(shadowed)), dark)) << "in the box's shadow";
    EXPECT_TRUE(ColorNear(p.At(camera->WorldToScreenPoint(lit)), full)) << "beside it";
    // The box's own lit faces do not shadow themselves.
    EXPECT_TRUE(
        ColorNear(p.At(camera->WorldToScreenPoint({0, 1.0f, -0.2f})), Lambert(box->color, Vector3::up, *sun, AMBIENT)));

    // The two switches are tried one at a time: the box casts again before the settings turn
    // shadows off, so each result has a single cause.
    box->castShadows = false;
    p = Render();
    EXPECT_TRUE(ColorNear(p.At(camera->WorldToScreenPoint(shadowed)), full)) << "a shape that casts none";
    box->castShadows = true;
    settings->shadows = false;
    p = Render();
    EXPECT_TRUE(ColorNear(p.At(camera->WorldToScreenPoint(shadowed)), full)) << "shadows switched off";
}

TEST_F(SceneLookTest, FogFadesSurfacesIntoTheBackgroundWithDistance) {
    auto& s = MakeSettings(AMBIENT, BACKGROUND);
    const Color wall{0.9f, 0.8f, 0.1f, 1};
    // The box is 1 deep and centred at 20.5, so its front face is exactly 20 units from the
    // camera. Unlit keeps light and ambient out of the colour, which leaves fog as the only thing
    // that can change it.
    MakeShape("Wall", Shape::Box, {0, 0, 20.5f}, {100, 100, 1}, wall, Material::Unlit);
    MakeCamera("Camera", {0, 0, 0}, {0, 0, 1});
    struct Case {
        const char* what;
        FogMode mode;
        float density, start, end;
        float amount; // at 20 units
    };
    // At 20 units, linear fog gives (20 - 10) / (30 - 10) = 0.5, and with a start of 25 the ratio
    // is negative and has to be clamped to 0. Exponential gives 1 - exp(-0.05 * 20), about 0.63;
    // squared gives 1 - exp(-(0.025 * 20)²), about 0.22. The first case keeps a density, to show
    // that the mode alone turns fog off.
    const Case cases[] = {
        {"none", FogMode::None, 0.05f, 10, 30, 0.0f},
        {"linear", FogMode::Linear, 0, 10, 30, 0.5f},
        {"linear, before the start", FogMode::Linear, 0, 25, 30, 0.0f},
        {"exponential", FogMode::Exponential, 0.05f, 0, 0, 1.0f - std::exp(-1.0f)},
        {"exponential squared", FogMode::ExponentialSquared, 0.025f, 0, 0, 1.0f - std::exp(-0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.fogMode = c.mode;
        s.fogDensity = c.density;
        s.fogStart = c.start;
        s.fogEnd = c.end;
        EXPECT_TRUE(ColorNear(Render().At(WIDTH / 2.0f, HEIGHT / 2.0f), Mix(wall, BACKGROUND, c.amount)));
    }
}

TEST_F(SceneLookTest, ToneMappingBringsExposedColoursIntoRange) {
    auto& s = MakeSettings(AMBIENT, BACKGROUND);
    s.exposure = 1.5f;
    const Color c{0.6f, 0.3f, 0.9f, 1};
    MakeShape("Wall", Shape::Box, {0, 0, 5}, {100, 100, 1}, c, Material::Unlit);
    MakeCamera("Camera", {0, 0, 0}, {0, 0, 1});
    // Exposure is applied before the curve. Red 0.6 becomes 0.9, then 0.9 / 1.9, about 0.47.
    auto reinhard = [](float v) { return v * 1.5f / (1.0f + v * 1.5f); };
    auto filmic = [](float v) {
        v *= 1.5f;
        const float f = (v * (2.51f * v + 0.03f)) / (v * (2.43f * v + 0.59f) + 0.14f);
        // The curve passes 1 for very bright input, since its leading terms tend to 2.51 / 2.43,
        // hence the upper clamp. The colours here stay below it: the brightest, 0.9 * 1.5 = 1.35,
        // gives about 0.86.
        return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    };
    struct Case {
        const char* what;
        ToneMapping curve;
        Color expected;
    };
    const Case cases[] = {
        {"none: exposure unused", ToneMapping::None, c},
        {"reinhard", ToneMapping::Reinhard, {reinhard(c.r), reinhard(c.g), reinhard(c.b), 1}},
        {"filmic", ToneMapping::Filmic, {filmic(c.r), filmic(c.g), filmic(c.b), 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        s.toneMapping = k.curve;
        EXPECT_TRUE(ColorNear(Render().At(WIDTH / 2.0f, HEIGHT / 2.0f), k.expected));
    }
}

TEST_F(SceneLookTest, TheSkyGoesFromTheHorizonToTheZenithWithTheSunDiscWhereTheLightComesFrom) {
    auto& s = MakeSettings(AMBIENT, BACKGROUND);
    s.sky = true;
    // Without the glow, the sun changes nothing outside its disc, so the other samples can be
    // compared with the bare gradient.
    s.sunGlow = 0.0f;
    // The sun ahead, a little to the right and up: the light shines back towards the camera.
    auto& light = MakeLight({12, 200, 0}, 1.0f);
    auto& cam = MakeCamera("Camera", {0, 0, 0}, {0, 0, 1});
    Picture p = Render();

    // Forward is the way the light travels, so its negation points at the sun. The camera sits at
    // the origin, so the factor 100 picks a point along that direction without changing where it
    // lands on screen.
    const Vector3 toSun = -light.GetTransform().Forward();
    const Vector3 sunAt = cam.WorldToScreenPoint(toSun * 100.0f);
    // These guard the sample that follows: the sun must be in front of the camera and inside the
    // picture for its pixel to mean anything.
    ASSERT_GT(sunAt.z, 0.0f);
    ASSERT_GT(sunAt.x, 0.0f);
    ASSERT_LT(sunAt.y, static_cast<float>(HEIGHT));
    EXPECT_TRUE(ColorNear(p.At(sunAt), {1, 1, 1, 1}, 0.02f)) << "the disc";
    EXPECT_TRUE(ColorNear(p.At(WIDTH / 2.0f, 2), s.skyGroundColor)) << "well below the horizon";
    // One row just above the horizon and one near the top, at a quarter of the width to stay clear
    // of the sun on the right. The blend is the square root of the ray's height, so the colour
    // turns quickly near the horizon: a height of 0.04 is already 0.2 of the way to the zenith.
    for (const float y : {HEIGHT / 2.0f + 4.5f, HEIGHT - 1.5f}) {
        SCOPED_TRACE(y);
        const float up = cam.ScreenPointToRay({WIDTH * 0.25f, y, 0}).direction.y;
        EXPECT_TRUE(ColorNear(p.At(WIDTH * 0.25f, y), Mix(s.skyHorizonColor, s.skyZenithColor, std::sqrt(up))));
    }

    // The same pixel without a disc must show the gradient at the sun's own height.
    s.sunSize = 0.0f;
    const float up = cam.ScreenPointToRay(sunAt).direction.y;
    EXPECT_TRUE(ColorNear(Render().At(sunAt), Mix(s.skyHorizonColor, s.skyZenithColor, std::sqrt(up)))) << "no disc";
}

TEST_F(SceneLookTest, AGradientAmbientLightsByHowASurfaceFaces) {
    // In gradient mode this ambient colour is what an upward face receives, and the ground colour
    // belongs to a downward one. No light is made and the box is white, so the picture shows the
    // ambient itself. A side face gets the mean: (0.6 + 0.2) / 2 = 0.4, (0.6 + 0.1) / 2 = 0.35 and
    // (0.6 + 0) / 2 = 0.3.
    auto& s = MakeSettings({0.6f, 0.6f, 0.6f, 1}, BACKGROUND);
    s.ambientMode = eng::AmbientMode::Gradient;
    s.ambientGroundColor = {0.2f, 0.1f, 0.0f, 1};
    const Color white{1, 1, 1, 1};
    MakeShape("Box", Shape::Box, {0, 0, 0}, {2, 2, 2}, white);
    auto& cam = MakeCamera("Camera", {0, 4, -4}, {0, 0, 0});
    const Picture p = Render();
    EXPECT_TRUE(ColorNear(p.At(cam.WorldToScreenPoint({0, 1, 0})), {0.6f, 0.6f, 0.6f, 1})) << "top: the sky's";
    EXPECT_TRUE(ColorNear(p.At(cam.WorldToScreenPoint({0, 0, -1})), {0.4f, 0.35f, 0.3f, 1})) << "side: halfway";
}

} // namespace
