#include "engine/render/HeadlessContext.h"

#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace eng {
// Found by argument-dependent lookup, so in the enum's own namespace; static keeps it to this file.
static void PrintTo(HeadlessBackend backend, std::ostream* os) {
    *os << (backend == HeadlessBackend::Surfaceless ? "Surfaceless" : "X11Pbuffer");
}
} // namespace eng

namespace {

using eng::HeadlessBackend;

/// Each back end on its own: a context, a renderer, and a lit box where the camera puts it. The X11 one runs on the
/// DISPLAY given, or on an Xvfb started here.
class HeadlessContextTest : public test::WorldFixture, public ::testing::WithParamInterface<HeadlessBackend> {};

TEST_P(HeadlessContextTest, RendersTheSameSceneThroughEachBackEnd) {
    std::unique_ptr<test::XvfbServer> xvfb;
    if (GetParam() == HeadlessBackend::X11Pbuffer) xvfb = std::make_unique<test::XvfbServer>();
    std::string error;
    auto context = eng::HeadlessContext::Create(GetParam(), error);
    if (!context) GTEST_SKIP() << error;
    EXPECT_EQ(context->Backend(), GetParam());
    auto renderer = eng::Renderer::Create(eng::HeadlessContext::ProcAddress, error);
    ASSERT_TRUE(renderer) << error;
    EXPECT_FALSE(renderer->DeviceName().empty());

    eng::Screen screen{64, 48};
    W().SetService(&screen);
    auto& cam = W().CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -4});
    auto& camera = cam.AddComponent<eng::Camera>();
    auto& box = W().CreateObject("Box").AddComponent<eng::ShapeRenderer>();
    box.color = {0.2f, 0.8f, 0.4f, 1};
    box.material = eng::Material::Unlit;
    const std::vector<std::uint8_t> px = renderer->RenderToPixels(W(), 64, 48);
    ASSERT_EQ(px.size(), 64u * 48u * 4u);
    const eng::Vector3 p = camera.WorldToScreenPoint({0, 0, -0.5f});
    const std::size_t i = ((47 - static_cast<std::size_t>(p.y)) * 64 + static_cast<std::size_t>(p.x)) * 4;
    EXPECT_TRUE(test::ColorNear({px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, 1}, box.color));
    renderer.reset(); // before its context
}

INSTANTIATE_TEST_SUITE_P(Backends, HeadlessContextTest,
                         ::testing::Values(HeadlessBackend::Surfaceless, HeadlessBackend::X11Pbuffer),
                         [](const auto& param) {
                             return std::string(param.param == HeadlessBackend::Surfaceless ? "Surfaceless" : "X11");
                         });

} // namespace
