#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/input/Screen.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/XvfbServer.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test {

/// An image read back from a PNG file, addressed in screen pixels (bottom-left origin) like the cameras.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; ///< top row first, as stored in the file

    /// The pixel that holds screen point (x, y).
    eng::Color At(float x, float y) const {
        const int px = static_cast<int>(std::floor(x));
        const int row = height - 1 - static_cast<int>(std::floor(y));
        if (px < 0 || px >= width || row < 0 || row >= height) return {-1, -1, -1, 1};
        const std::size_t i = (static_cast<std::size_t>(row) * width + px) * 3;
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1.0f};
    }
    eng::Color At(eng::Vector3 screenPoint) const { return At(screenPoint.x, screenPoint.y); }
};

/// Reads a PNG written by the renderer; an empty picture when it cannot.
Picture LoadPng(const std::string& path);

/// Whether two colours agree within `tolerance` on every channel (alpha ignored).
inline ::testing::AssertionResult ColorNear(eng::Color got, eng::Color expected, float tolerance = 3.0f / 255.0f) {
    const float d = std::fmax(std::fabs(got.r - expected.r),
                              std::fmax(std::fabs(got.g - expected.g), std::fabs(got.b - expected.b)));
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

/// A headless GL context shared by a suite (surfaceless EGL, else EGL on an Xvfb this fixture starts), a fresh
/// Renderer and World per test, and helpers that build scenes in code. Skips when no GL context can be made.
class RenderFixture : public WorldFixture {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    static void SetUpTestSuite() {
        std::string surfaceless, x11;
        context_ = eng::HeadlessContext::Create(eng::HeadlessBackend::Surfaceless, surfaceless);
        if (!context_) {
            xvfb_ = std::make_unique<XvfbServer>();
            context_ = eng::HeadlessContext::Create(eng::HeadlessBackend::X11Pbuffer, x11);
        }
        if (!context_) skipReason_ = "no GL context: surfaceless: " + surfaceless + "; X11: " + x11;
    }
    static void TearDownTestSuite() {
        context_.reset();
        xvfb_.reset();
    }

    void SetUp() override {
        if (!context_) GTEST_SKIP() << skipReason_;
        ASSERT_TRUE(context_->MakeCurrent());
        std::string error;
        renderer = eng::Renderer::Create(eng::HeadlessContext::ProcAddress, error, options);
        ASSERT_TRUE(renderer) << error;
        W().SetService(&screen);
    }
    void TearDown() override { renderer.reset(); }

    /// Renders the World to a PNG in the test's temporary folder and reads it back.
    Picture Render(int width = WIDTH, int height = HEIGHT) {
        const std::string path = (std::filesystem::path(::testing::TempDir()) /
                                  (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                                   std::to_string(shot_++) + ".png"))
                                     .string();
        EXPECT_TRUE(renderer->RenderToPng(W(), width, height, path));
        Picture p = LoadPng(path);
        std::filesystem::remove(path);
        return p;
    }

    eng::ShapeRenderer& MakeShape(const std::string& name, eng::Shape shape, eng::Vector3 position, eng::Vector3 size,
                                  eng::Color color, eng::Material material = eng::Material::Lit) {
        auto& o = W().CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& s = o.AddComponent<eng::ShapeRenderer>();
        s.shape = shape;
        s.size = size;
        s.color = color;
        s.material = material;
        return s;
    }
    /// A perspective camera (tagged MainCamera) at `position` looking at `target`.
    eng::Camera& MakeCamera(const std::string& name, eng::Vector3 position, eng::Vector3 target) {
        auto& o = W().CreateObject(name);
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().LookAt(target);
        return o.AddComponent<eng::Camera>();
    }
    eng::Light& MakeLight(eng::Vector3 euler, float intensity = 1.0f) {
        auto& o = W().CreateObject("Sun");
        o.GetTransform().SetEulerAngles(euler);
        auto& l = o.AddComponent<eng::Light>();
        l.intensity = intensity;
        return l;
    }
    eng::RenderSettings& MakeSettings(eng::Color ambient, eng::Color background) {
        auto& s = W().CreateObject("Settings").AddComponent<eng::RenderSettings>();
        s.ambientColor = ambient;
        s.backgroundColor = background;
        return s;
    }
    /// What the renderer's Lambert shading gives a lit surface of `color` facing along `normal`.
    static eng::Color Lambert(eng::Color color, eng::Vector3 normal, const eng::Light& light, eng::Color ambient) {
        const eng::Vector3 toLight = -light.GetTransform().Forward();
        const float d = eng::Vector3::Dot(normal.Normalized(), toLight);
        const float k = d > 0.0f ? d : 0.0f;
        const eng::Color l = light.color * light.intensity;
        auto channel = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
        return {channel(color.r * (ambient.r + l.r * k)), channel(color.g * (ambient.g + l.g * k)),
                channel(color.b * (ambient.b + l.b * k)), 1.0f};
    }

    eng::RendererOptions options;
    eng::Screen screen{WIDTH, HEIGHT};
    std::unique_ptr<eng::Renderer> renderer;

private:
    static inline std::unique_ptr<XvfbServer> xvfb_;
    static inline std::unique_ptr<eng::HeadlessContext> context_;
    static inline std::string skipReason_;
    int shot_ = 0;
};

} // namespace test
