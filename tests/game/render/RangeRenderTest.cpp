// Range as a player sees it: rendered offscreen by the real renderer, the zombie in the scope is drawn where
// the shown camera's world-to-screen mapping puts it.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/game/support/GameFixture.h"

#include <filesystem>

namespace {

class RangeRenderTest : public test::GameFixture {
protected:
    static void SetUpTestSuite() {
        std::string surfaceless, x11;
        context_ = eng::HeadlessContext::Create(eng::HeadlessBackend::Surfaceless, surfaceless);
        if (!context_) {
            xvfb_ = std::make_unique<test::XvfbServer>();
            context_ = eng::HeadlessContext::Create(eng::HeadlessBackend::X11Pbuffer, x11);
        }
        if (!context_) skip_ = "no GL context: surfaceless: " + surfaceless + "; X11: " + x11;
    }
    static void TearDownTestSuite() {
        context_.reset();
        xvfb_.reset();
    }

    static inline std::unique_ptr<eng::HeadlessContext> context_;
    static inline std::unique_ptr<test::XvfbServer> xvfb_;
    static inline std::string skip_;
};

TEST_F(RangeRenderTest, TheZombieInTheScopeIsWhereTheCameraProjectsIt) {
    if (!context_) GTEST_SKIP() << skip_;
    ASSERT_TRUE(context_->MakeCurrent());
    ASSERT_TRUE(Load("Range"));
    Frames(5);
    std::string error;
    auto renderer = eng::Renderer::Create(eng::HeadlessContext::ProcAddress, error);
    ASSERT_TRUE(renderer) << error;
    const auto png = std::filesystem::temp_directory_path() / "range-render-test.png";
    ASSERT_TRUE(renderer->RenderToPng(W(), screen.width, screen.height, png.string()));
    const test::Picture picture = test::LoadPng(png.string());
    ASSERT_EQ(picture.width, screen.width);

    // Not blank: the scope shows ground below and sky above (off the crosshair's vertical line).
    const float x = screen.width / 2.0f + 100.0f;
    EXPECT_FALSE(test::ColorNear(picture.At(x, screen.height * 0.25f), picture.At(x, screen.height * 0.75f), 0.05f));

    eng::Camera* shown = cameras.Shown();
    ASSERT_NE(shown, nullptr);
    eng::SceneObject* body = Find("Zombies/Zombie1/Body");
    ASSERT_NE(body, nullptr);
    // The middle of the zombie's body (its object sits at its feet or its centre: take the renderer's box).
    const eng::Vector3 at = shown->WorldToScreenPoint(body->GetTransform().Position() + eng::Vector3{0, 0.9f, 0});
    ASSERT_GT(at.z, 0.0f);
    // A few pixels off the crosshair's vertical line, which runs through the zombie on the sight axis.
    const eng::Color zombie = picture.At(at.x + 8.0f, at.y);
    // Beside the zombie, at the same height, is what lies behind it; the zombie must differ from it.
    const eng::Color beside = picture.At(at.x + 60.0f, at.y);
    EXPECT_FALSE(test::ColorNear(zombie, beside, 0.03f))
        << "zombie pixel (" << zombie.r << ", " << zombie.g << ", " << zombie.b << ") at " << at.x << ", " << at.y;
    EXPECT_GT(zombie.g, zombie.r); // the zombies are drawn green
    if (!HasFailure()) std::filesystem::remove(png);
}

} // namespace
