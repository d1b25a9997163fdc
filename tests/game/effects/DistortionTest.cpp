// The heat-distortion effect as it records into the camera's command list: no GPU is involved.
#include "game/effects/Distortion.h"
#include "game/effects/DistortionEffect.h"
#include "game/effects/DistortionManager.h"
#include "game/effects/DistortionShaders.h"
#include "game/effects/RegisterEffectsTypes.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/graphics/ScreenEffectProfile.h"
#include "engine/graphics/ScreenEffectStack.h"
#include "engine/graphics/ShaderLibrary.h"
#include "engine/graphics/ShaderProperty.h"
#include "engine/input/Screen.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::RenderTarget;

// Commands name a temporary texture by this number, so the acquire and the set-target command must
// both carry it.
const std::int32_t GLOBAL_DISTORTION_TEX = eng::ShaderPropertyId("_GlobalDistortionTex");

/// A camera with a stack that lists Distortion, a profile that switches it on, and distortion sources.
class DistortionTest : public test::WorldFixture {
protected:
    // The settings sit on an object of their own and reach the camera through the profile, while
    // the camera's stack lists the effect by name. The tests change the effect by overriding
    // values on the kept settings pointer.
    DistortionTest() {
        RegisterEffectsTypes();
        W().SetService(&screen);
        auto& cameraObject = W().CreateObject("Camera");
        camera = &cameraObject.AddComponent<eng::Camera>();
        cameraObject.AddComponent<eng::ScreenEffectStack>().effects = {"Distortion"};
        auto& profileObject = W().CreateObject("Profile");
        settings = &profileObject.AddComponent<Distortion>();
        profileObject.AddComponent<eng::ScreenEffectProfile>().settings = {
            eng::Ref<eng::ScreenEffectSettings>(settings)};
    }
    // The screen is a member of this class and dies before the base fixture's world does. Taking
    // the service out here keeps the world from holding a pointer to a destroyed screen.
    ~DistortionTest() override { W().SetService<eng::Screen>(nullptr); }

    /// An object with a renderer whose shared material writes offsets, and (enabled) a DistortionEffect.
    DistortionEffect& Source(const std::string& name) {
        auto& o = W().CreateObject(name);
        auto& material = o.AddComponent<eng::ShaderMaterial>();
        material.shader = DISTORTION_SOURCE_SHADER;
        auto& renderer = o.AddComponent<eng::ShapeRenderer>();
        renderer.sharedMaterial = eng::Ref<eng::ShaderMaterial>(&material);
        return o.AddComponent<DistortionEffect>();
    }
    // Fills the member list that Drawn and ExpectThePass read, so it has to be called before them.
    // A test may record repeatedly: the expectations count on each recording starting the list
    // afresh.
    const eng::RenderCommandList& Record() {
        eng::CameraInputs inputs = 0;
        EXPECT_TRUE(eng::RecordScreenEffects(*camera, list, inputs));
        EXPECT_EQ(inputs, eng::CAMERA_INPUT_DEPTH) << "the sources' material reads the camera's depth";
        return list;
    }
    /// The renderers drawn, in order.
    std::vector<const eng::ShapeRenderer*> Drawn() const {
        // get_if gives null for a command of another kind, so targets, clears and blits are passed
        // over.
        std::vector<const eng::ShapeRenderer*> out;
        for (const auto& c : list.Commands())
            if (const auto* d = std::get_if<eng::DrawShapeCommand>(&c)) out.push_back(d->renderer.Get());
        return out;
    }
    /// Checks the list ends with the distortion pass from the camera's image to the output.
    void ExpectThePass(float magnitude) const {
        // A failed ASSERT leaves only this helper, which keeps the null blit from being read
        // below; the calling test goes on.
        ASSERT_FALSE(list.Empty());
        const auto* blit = std::get_if<eng::BlitFullScreenCommand>(&list.Commands().back());
        ASSERT_NE(blit, nullptr);
        EXPECT_EQ(blit->source, RenderTarget::Camera());
        EXPECT_EQ(blit->destination, RenderTarget::Output());
        EXPECT_EQ(blit->pass, 0);
        EXPECT_FALSE(blit->clear);
        EXPECT_EQ(blit->sheet.GetShader().name, "Hidden/Custom/Distortion");
        EXPECT_EQ(blit->sheet.properties.GetFloat(eng::ShaderPropertyId("_Magnitude")), magnitude);
    }

    eng::Screen screen{1920, 1080};
    eng::Camera* camera = nullptr;
    Distortion* settings = nullptr;
    eng::RenderCommandList list;
};

TEST_F(DistortionTest, TheOffsetTextureIsTheCameraSizeShiftedByTheDownScaleFactor) {
    struct Case {
        int factor;
        eng::Rect rect;
        int width, height;
    };
    // The camera's size in pixels is halved once for each step of the factor: 1920 x 1080 with
    // factor 2 gives 480 x 270. The rect counts first, so half the width with factor 1 is 1920 to
    // 960 to 480. A negative factor acts as 0, and a huge one ends at 1 x 1; a plain shift by 40
    // would be undefined for a 32-bit int.
    const Case cases[] = {
        {0, {0, 0, 1, 1}, 1920, 1080},  {1, {0, 0, 1, 1}, 960, 540},    {2, {0, 0, 1, 1}, 480, 270},
        {1, {0, 0, 0.5f, 1}, 480, 540}, {-3, {0, 0, 1, 1}, 1920, 1080}, {40, {0, 0, 1, 1}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << ", rect width " << c.rect.width);
        settings->DownScaleFactor.Override(c.factor);
        camera->rect = c.rect;
        Record();
        ASSERT_GE(list.Commands().size(), 3u);
        const auto* texture = std::get_if<eng::AcquireTemporaryCommand>(&list.Commands()[0]);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->id, GLOBAL_DISTORTION_TEX);
        EXPECT_EQ(texture->width, c.width);
        EXPECT_EQ(texture->height, c.height);
        EXPECT_EQ(texture->depthBits, 0);
        EXPECT_EQ(texture->filter, eng::TextureFilter::Bilinear);
        EXPECT_EQ(texture->format, eng::TextureFormat::RG32Float);
    }
}

TEST_F(DistortionTest, WithoutSourcesTheTextureIsClearedToZeroAndThePassStillRuns) {
    Record();
    // The four commands are acquire, set target, clear and the pass.
    ASSERT_EQ(list.Commands().size(), 4u);
    const auto* target = std::get_if<eng::SetTargetCommand>(&list.Commands()[1]);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->target, RenderTarget::Temporary(GLOBAL_DISTORTION_TEX));
    const auto* clear = std::get_if<eng::ClearTargetCommand>(&list.Commands()[2]);
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->colour);
    EXPECT_FALSE(clear->depth);
    // Zero means no displacement. Without the clear, the texture would bring whatever it held
    // before into the pass.
    EXPECT_EQ(clear->color.r, 0.0f);
    EXPECT_EQ(clear->color.g, 0.0f);
    EXPECT_EQ(clear->color.b, 0.0f);
    EXPECT_EQ(clear->color.a, 0.0f);
    ExpectThePass(1.0f);
}

TEST_F(DistortionTest, SourcesDrawTheirRendererWithItsMaterialInRegistrationOrder) {
    DistortionEffect& a = Source("A");
    DistortionEffect& b = Source("B");
    // No frame has run yet: the source has found its renderer, switched it off and taken its
    // material by the time AddComponent returns.
    ASSERT_NE(a.Renderer.Get(), nullptr);
    EXPECT_FALSE(a.Renderer->Enabled()) << "taken out of normal drawing";
    EXPECT_EQ(a.Material.Get(), a.Renderer->sharedMaterial.Get());
    settings->Magnitude.Override(2.5f);
    Record();
    // The four commands of an empty recording plus one draw for each source. The draws come after
    // the clear, so the first is at index 3.
    ASSERT_EQ(list.Commands().size(), 6u);
    EXPECT_EQ(Drawn(), (std::vector<const eng::ShapeRenderer*>{a.Renderer.Get(), b.Renderer.Get()}));
    const auto* draw = std::get_if<eng::DrawShapeCommand>(&list.Commands()[3]);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->material.Get(), a.Material.Get());
    EXPECT_EQ(draw->pass, 0);
    ExpectThePass(2.5f);
}

TEST_F(DistortionTest, ASourceDisabledMidSceneIsNoLongerDrawnAndItsRendererStaysOff) {
    DistortionEffect& a = Source("A");
    DistortionEffect& b = Source("B");
    // Disabling takes the source off the manager's list but does not hand the renderer back to
    // normal drawing, where the offset material would show as an ordinary shape.
    a.SetEnabled(false);
    EXPECT_EQ(DistortionManager::Instance().Effects().size(), 1u);
    Record();
    EXPECT_EQ(Drawn(), (std::vector<const eng::ShapeRenderer*>{b.Renderer.Get()}));
    EXPECT_FALSE(a.Renderer->Enabled());
    ExpectThePass(1.0f);

    a.SetEnabled(true); // registers again, at the end
    // Switching off the whole object removes its source just as disabling the component does,
    // which leaves only the source that has come back.
    b.Object().SetActive(false);
    Record();
    EXPECT_EQ(Drawn(), (std::vector<const eng::ShapeRenderer*>{a.Renderer.Get()}));
    W().DestroyImmediate(a.Object());
    EXPECT_TRUE(DistortionManager::Instance().Effects().empty());
}

TEST_F(DistortionTest, DebugViewDrawsTheSourcesStraightIntoTheImage) {
    DistortionEffect& a = Source("A");
    settings->DebugView.Override(true);
    Record();
    // What remains is one draw and the full-screen pass, which still runs.
    ASSERT_EQ(list.Commands().size(), 2u) << "no offset texture, no target change, no clear";
    EXPECT_EQ(Drawn(), (std::vector<const eng::ShapeRenderer*>{a.Renderer.Get()}));
    ExpectThePass(1.0f);
}

TEST_F(DistortionTest, ASourceWithoutARendererIsAConfigurationError) {
    eng::LogCapture log(W().GetLog());
    auto& o = W().CreateObject("Bare");
    o.AddComponent<DistortionEffect>();
    // The error arrives as a log line and not as an exception: AddComponent returns normally, and
    // the source is kept off the manager's list.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "DistortionEffect on 'Bare': no ShapeRenderer on its object"));
    EXPECT_TRUE(DistortionManager::Instance().Effects().empty());
}

TEST_F(DistortionTest, ANewWorldStartsWithoutSources) {
    Source("A");
    ASSERT_EQ(DistortionManager::Instance().Effects().size(), 1u);
    // The new world is built before the assignment destroys the old one, so both exist for a
    // moment, and the manager must still end up empty. The fixture's camera and settings pointers
    // belong to the old world and must not be used after this.
    world = std::make_unique<eng::World>();
    EXPECT_TRUE(DistortionManager::Instance().Effects().empty());
}

} // namespace
