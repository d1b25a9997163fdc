// The heat-distortion effect drawn by the real renderer in a headless GL context: a source displaces what lies
// behind it, and nothing else. Skips when no GL context can be made.
#include "game/effects/Distortion.h"
#include "game/effects/DistortionEffect.h"
#include "game/effects/DistortionShaders.h"
#include "game/effects/RegisterEffectsTypes.h"

#include "engine/graphics/RenderBounds.h"
#include "engine/graphics/ScreenEffectProfile.h"
#include "engine/graphics/ScreenEffectStack.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Color;
using eng::Shape;
using eng::Vector3;

/// Upright coloured bars on a dark background, a camera with the Distortion effect switched on by a profile, and
/// a capsule of hot air in front of the middle bars.
class DistortionRenderTest : public test::RenderFixture {
protected:
    void SetUp() override {
        // The camera's image multisampled like the output, so pictures with and without the effect compare pixel
        // for pixel, edges included.
        options.effectSamples = options.offscreenSamples;
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        RegisterEffectsTypes();
        MakeSettings({0.3f, 0.3f, 0.3f, 1}, {0.1f, 0.1f, 0.1f, 1});
        const Color colours[] = {{0.9f, 0.2f, 0.2f, 1},
                                 {0.2f, 0.9f, 0.2f, 1},
                                 {0.2f, 0.3f, 0.9f, 1},
                                 {0.9f, 0.9f, 0.2f, 1},
                                 {0.9f, 0.2f, 0.9f, 1}};
        for (int i = 0; i < 5; ++i)
            MakeShape("Bar", Shape::Box, {-2.0f + static_cast<float>(i), 1, 3}, {0.35f, 4, 0.2f}, colours[i],
                      eng::Material::Unlit);
        camera = &MakeCamera("Camera", {0, 1, -4}, {0, 1, 0});
        camera->Object().AddComponent<eng::ScreenEffectStack>().effects = {"Distortion"};
        auto& profile = W().CreateObject("Profile");
        auto& distortion = profile.AddComponent<Distortion>();
        profile.AddComponent<eng::ScreenEffectProfile>().settings = {eng::Ref<eng::ScreenEffectSettings>(&distortion)};

        auto& haze = W().CreateObject("Haze");
        haze.GetTransform().SetPosition({0, 1, 0});
        auto& material = haze.AddComponent<eng::ShaderMaterial>();
        material.shader = DISTORTION_SOURCE_SHADER;
        material.floats = {{"_Strength", 0.05f}, {"_Ripples", 2.0f}};
        auto& shape = haze.AddComponent<eng::ShapeRenderer>();
        shape.shape = Shape::Capsule;
        shape.size = {1.6f, 2.4f, 1.6f};
        shape.sharedMaterial = eng::Ref<eng::ShaderMaterial>(&material);
        source = &haze.AddComponent<DistortionEffect>();

        // The haze's box on the screen, a few pixels in from its outline.
        const eng::Bounds box = eng::RenderBounds(shape);
        const Vector3 lo = camera->WorldToScreenPoint({box.Min().x, box.Min().y, box.Min().z});
        const Vector3 hi = camera->WorldToScreenPoint({box.Max().x, box.Max().y, box.Min().z});
        x0 = lo.x;
        x1 = hi.x;
        y0 = lo.y;
        y1 = hi.y;
    }

    bool Inside(float x, float y, float margin) const {
        return x > x0 - margin && x < x1 + margin && y > y0 - margin && y < y1 + margin;
    }
    static float Difference(Color a, Color b) {
        return std::fmax(std::fabs(a.r - b.r), std::fmax(std::fabs(a.g - b.g), std::fabs(a.b - b.b)));
    }
    /// Pixels (inside the haze's box, outside it) that differ between two pictures by more than a few levels.
    std::pair<int, int> Changed(const test::Picture& a, const test::Picture& b) const {
        int inside = 0, outside = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                if (Difference(a.At(px, py), b.At(px, py)) <= 3.0f / 255.0f) continue;
                if (Inside(px, py, 2.0f))
                    ++inside;
                else
                    ++outside;
            }
        return {inside, outside};
    }

    eng::Camera* camera = nullptr;
    DistortionEffect* source = nullptr;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

TEST_F(DistortionRenderTest, ASourceDisplacesThePixelsBehindItAndNoOthers) {
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    const test::Picture distorted = Render();
    source->SetEnabled(false); // its renderer stays off: nothing is drawn where it was
    const test::Picture off = Render();
    camera->Object().GetComponent<eng::ScreenEffectStack>()->SetEnabled(false);
    const test::Picture plain = Render();

    const auto [offInside, offOutside] = Changed(off, plain);
    EXPECT_EQ(offInside + offOutside, 0) << "the pass without sources copies the image as it is";
    const auto [inside, outside] = Changed(distorted, plain);
    const int area = static_cast<int>((x1 - x0) * (y1 - y0));
    EXPECT_GT(inside, area / 20) << "of " << area << " pixels in the haze's box";
    EXPECT_EQ(outside, 0);
}

TEST_F(DistortionRenderTest, WhatStandsInFrontOfTheSourceIsNotDistorted) {
    // A wall between the camera and the haze, covering its middle.
    MakeShape("Wall", Shape::Box, {0, 1, -1.5f}, {0.8f, 3, 0.1f}, {0.6f, 0.6f, 0.6f, 1}, eng::Material::Unlit);
    const test::Picture distorted = Render();
    camera->Object().GetComponent<eng::ScreenEffectStack>()->SetEnabled(false);
    const test::Picture plain = Render();
    const Vector3 wallLeft = camera->WorldToScreenPoint({-0.35f, 0.2f, -1.55f});
    const Vector3 wallRight = camera->WorldToScreenPoint({0.35f, 1.8f, -1.55f});
    int wall = 0, changed = 0;
    for (float y = wallLeft.y; y < wallRight.y; y += 1.0f)
        for (float x = wallLeft.x; x < wallRight.x; x += 1.0f) {
            ++wall;
            changed += Difference(distorted.At(x, y), plain.At(x, y)) > 3.0f / 255.0f ? 1 : 0;
        }
    ASSERT_GT(wall, 100);
    EXPECT_EQ(changed, 0);
    EXPECT_GT(Changed(distorted, plain).first, 100) << "beside the wall the haze still bends the bars";
}

} // namespace
