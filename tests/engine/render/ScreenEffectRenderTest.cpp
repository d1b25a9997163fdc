// Screen effects run by the renderer's GL back-end: the camera's image through a chain of effects, the scope
// overlay and the UI on top.
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/graphics/ScopeOverlay.h"
#include "engine/graphics/ScreenEffectProfile.h"
#include "engine/graphics/ScreenEffectRenderer.h"
#include "engine/graphics/ScreenEffectSettings.h"
#include "engine/graphics/ScreenEffectStack.h"
#include "engine/graphics/ShaderLibrary.h"
#include "engine/graphics/ShaderProperty.h"
#include "tests/engine/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::Color;
using test::ColorNear;

// _MainTex receives the blit's source and _Amount the effect's setting. The names must match the
// strings used by the C++ side, or the value set there never arrives.
const char* const INVERT = R"(#version 330 core
uniform sampler2D _MainTex;
uniform float _Amount;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec3 c = texture(_MainTex, vUv).rgb;
    fragColor = vec4(mix(c, vec3(1.0) - c, _Amount), 1.0);
}
)";

/// The shader the test effect blits with.
const char* blitShader = "Test/Invert";

/// Inverts the image by `amount` (1: fully).
class Invert : public eng::ScreenEffectSettingsOf<Invert> {
public:
    // Fully inverted unless a profile's component overrides it.
    eng::OverridableFloat amount{1.0f};
    template <class V> void Fields(V& v) { v("amount", amount); }
    std::unique_ptr<eng::ScreenEffectRenderer> CreateRenderer() const override;
};

// Looks its shader up by name on every call instead of keeping it, so a test can change blitShader
// between two renders and the same effect then draws with the other shader.
class InvertRenderer : public eng::ScreenEffectRendererOf<Invert> {
public:
    void Render(eng::ScreenEffectContext& context) override {
        // The result of Find is dereferenced unchecked: whatever name blitShader holds must have
        // been registered in SetUp.
        eng::ShaderSheet& sheet = context.Sheet(*eng::ShaderLibrary::Instance().Find(blitShader));
        sheet.properties.SetFloat(eng::ShaderPropertyId("_Amount"), Settings().amount);
        context.command->BlitFullScreen(context.source, context.destination, sheet);
    }
};

// Defined down here because make_unique needs the complete InvertRenderer, which in turn needs
// Invert.
std::unique_ptr<eng::ScreenEffectRenderer> Invert::CreateRenderer() const {
    return std::make_unique<InvertRenderer>();
}

class ScreenEffectRenderTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses what the base did not set up.
        if (IsSkipped()) return;
        eng::RegisterGraphicsTypes();
        // The name given here is the one the tests put into stack->effects.
        eng::TypeRegistry::Instance().Register<Invert, eng::ScreenEffectSettings>("TestInvert", "");
        eng::ShaderLibrary::Instance().Register({"Test/Invert", {{eng::ShaderLibrary::FULL_SCREEN_VERTEX, INVERT}}});
        // The source is not valid GLSL on purpose. Its error shows up when a pass is drawn with
        // it, after the test has begun to capture the log.
        eng::ShaderLibrary::Instance().Register(
            {"Test/Broken", {{eng::ShaderLibrary::FULL_SCREEN_VERTEX, "nonsense"}}});
        // blitShader is a global that outlives a test, so each test starts by putting it back.
        blitShader = "Test/Invert";
        MakeSettings({0.2f, 0.2f, 0.2f, 1}, BACKGROUND);
        MakeShape("Box", eng::Shape::Box, {0, 0, 0}, {2, 2, 2}, RED, eng::Material::Unlit);
        camera = &MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
        stack = &camera->Object().AddComponent<eng::ScreenEffectStack>();
        auto& profile = W().CreateObject("Profile");
        invert = &profile.AddComponent<Invert>();
        // The profile refers to the Invert component on the same object. This is how a value
        // overridden on invert reaches the effect that the stack names.
        profile.AddComponent<eng::ScreenEffectProfile>().settings = {eng::Ref<eng::ScreenEffectSettings>(invert)};
    }

    static Color Inverse(Color c) { return {1 - c.r, 1 - c.g, 1 - c.b, 1}; }

    static constexpr Color BACKGROUND{0.1f, 0.5f, 0.3f, 1};
    static constexpr Color RED{0.9f, 0.2f, 0.1f, 1};
    eng::Camera* camera = nullptr;
    eng::ScreenEffectStack* stack = nullptr;
    Invert* invert = nullptr;
};

TEST_F(ScreenEffectRenderTest, TheImagePassesThroughEveryEffectInOrder) {
    const float cx = WIDTH / 2.0f, cy = HEIGHT / 2.0f;
    struct Case {
        int count;
        Color box, background;
    };
    // Two inversions cancel, so the result depends on whether the count is odd or even: RED (0.9,
    // 0.2, 0.1) turns into (0.1, 0.8, 0.9) and back. A pass that is dropped, or that reads the
    // wrong source image, shows up as the wrong parity. Zero effects must leave the plain picture.
    const Case cases[] = {{0, RED, BACKGROUND},
                          {1, Inverse(RED), Inverse(BACKGROUND)},
                          {2, RED, BACKGROUND},
                          {3, Inverse(RED), Inverse(BACKGROUND)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        stack->effects.assign(static_cast<std::size_t>(c.count), "TestInvert");
        const test::Picture p = Render();
        EXPECT_TRUE(ColorNear(p.At(cx, cy), c.box));
        EXPECT_TRUE(ColorNear(p.At(4, 4), c.background));
    }
    // At one half the shader yields 0.5 * c + 0.5 * (1 - c) = 0.5 for every colour, so a flat grey
    // proves that the override replaced the default of 1.
    invert->amount.Override(0.5f);
    stack->effects = {"TestInvert"};
    EXPECT_TRUE(ColorNear(Render().At(cx, cy), {0.5f, 0.5f, 0.5f, 1})) << "the profile's value reaches the shader";
}

TEST_F(ScreenEffectRenderTest, EffectsStayInsideTheCameraRectAndUnderTheScopeOverlay) {
    stack->effects = {"TestInvert"};
    // The camera takes the right half of the picture, with its centre at 0.75 of the width. The
    // sample at 0.25 therefore lies outside it and the one at 0.52, near the bottom, in its lower
    // left corner, beyond the scope's circle.
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    auto& scope = camera->Object().AddComponent<eng::ScopeOverlay>();
    scope.radius = 0.3f;
    // Switched on before the render whose times are read below.
    renderer->SetPassTiming(true);
    const test::Picture p = Render();
    EXPECT_TRUE(ColorNear(p.At(WIDTH * 0.25f, HEIGHT * 0.5f), BACKGROUND)) << "outside the rect: untouched";
    EXPECT_TRUE(ColorNear(p.At(WIDTH * 0.75f + 10, HEIGHT * 0.5f + 10), Inverse(RED))) << "inside the circle";
    // Black also fixes the order: had the effect run after the overlay, the mask would have been
    // inverted to white.
    EXPECT_TRUE(ColorNear(p.At(WIDTH * 0.52f, 3), {0, 0, 0, 1})) << "the overlay's mask, drawn after the effect";
    const eng::RenderPassTimes& t = renderer->LastPassTimes();
    EXPECT_GT(t.effects, 0.0);
    EXPECT_FALSE(renderer->LastEffectCommands().Empty());
}

TEST_F(ScreenEffectRenderTest, APassThatDoesNotCompileIsLoggedOnceAndSkipped) {
    eng::LogCapture log(W().GetLog());
    blitShader = "Test/Broken";
    stack->effects = {"TestInvert"};
    (void)Render();
    (void)Render();
    // Two frames were drawn with the broken shader, so a count of 1 shows that the failure is
    // remembered and not reported per frame.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "renderer: shader 'Test/Broken' pass 0: fragment shader"));
    blitShader = "Test/Invert";
    EXPECT_TRUE(ColorNear(Render().At(WIDTH / 2.0f, HEIGHT / 2.0f), Inverse(RED))) << "the renderer goes on working";
}

} // namespace
