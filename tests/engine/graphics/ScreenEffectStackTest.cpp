/*
 * Checks how the effects listed on a camera's stack become a list of render commands. The fixture
 * puts camera and stack on one object and registers two fake effects; profiles on other objects
 * supply their settings. A test changes profiles or the stack, records, and then reads the
 * resulting commands back as blits or as the amount stored with the last blit. The stack makes the
 * renderers itself, so these report their start and end through a journal shared by the whole file
 * and reset for each fixture.
 */
#include "engine/graphics/ScreenEffectStack.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/graphics/ScreenEffectProfile.h"
#include "engine/graphics/ScreenEffectRenderer.h"
#include "engine/graphics/ScreenEffectSettings.h"
#include "engine/graphics/ShaderLibrary.h"
#include "engine/graphics/ShaderProperty.h"
#include "engine/input/Screen.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::RenderTarget;

// AMOUNT is the key under which the fake renderer stores its setting and LastAmount() finds it
// again. SIZE marks the renderer's own temporary, which lets tests tell it from those of the
// stack.
constexpr std::int32_t AMOUNT = eng::ShaderPropertyId("_Amount");
constexpr std::int32_t SIZE = eng::ShaderPropertyId("_Size");

/// What the test renderers did, across all of them.
struct Journal {
    int inits = 0;
    int releases = 0;
};
// Global because the tests never hold the renderers that write to it. The fixture's constructor
// clears it before a stack exists, so counts start at 0 in each of its tests.
Journal journal;

/// A screen effect that copies its source to its destination with its `amount`, after noting the frame's size
/// as a temporary of that size. N tells the two test types apart.
template <int N> class Fx;

// Declared ahead of its settings type, whose CreateRenderer() needs it complete. Settings() comes
// from a base that depends on N, hence the this-> in front of it.
template <int N> class FxRenderer : public eng::ScreenEffectRendererOf<Fx<N>> {
public:
    void Init() override { ++journal.inits; }
    void Release() override { ++journal.releases; }
    // Only Fx<0> asks for depth, so the flag in a recording's inputs shows that this effect took
    // part.
    eng::CameraInputs GetCameraFlags() const override { return N == 0 ? eng::CAMERA_INPUT_DEPTH : 0; }
    void Render(eng::ScreenEffectContext& context) override {
        // Dereferenced straight away, so the fixture must have registered this shader name before
        // anything is recorded.
        const eng::Shader* shader = eng::ShaderLibrary::Instance().Find("Test/Copy");
        eng::ShaderSheet& sheet = context.Sheet(*shader);
        sheet.properties.SetFloat(AMOUNT, this->Settings().amount);
        // Recorded before the blit, which makes it the first command when a single effect runs. It
        // is not released here, and the chain test counts on that when it compares acquired with
        // released.
        context.command->AcquireTemporary(SIZE, context.width, context.height, 0, eng::TextureFilter::Point,
                                          eng::TextureFormat::RGBA8);
        context.command->BlitFullScreen(context.source, context.destination, sheet);
    }
};

template <int N> class Fx : public eng::ScreenEffectSettingsOf<Fx<N>> {
public:
    // The 0.5 is what a recording falls back to when no profile overrides the amount; the layering
    // test expects this number.
    eng::OverridableFloat amount{0.5f};
    eng::OverridableColor tint{eng::Color::white};
    // Code that walks the settings through this function sees just the values named here, so a new
    // overridable value has to be added here too.
    template <class V> void Fields(V& v) {
        v("amount", amount);
        v("tint", tint);
    }
    std::unique_ptr<eng::ScreenEffectRenderer> CreateRenderer() const override {
        return std::make_unique<FxRenderer<N>>();
    }
};

using Tint = Fx<0>;
using Blur = Fx<1>;

class ScreenEffectStackTest : public test::WorldFixture {
protected:
    // Runs again for each test, while the type registry and shader library are single instances
    // that outlive the fixture. The registrations therefore have to bear being repeated under the
    // same names.
    ScreenEffectStackTest() {
        eng::RegisterGraphicsTypes();
        auto& registry = eng::TypeRegistry::Instance();
        registry.Register<Tint, eng::ScreenEffectSettings>("TestTint", "");
        registry.Register<Blur, eng::ScreenEffectSettings>("TestBlur", "");
        eng::ShaderLibrary::Instance().Register({"Test/Copy", {{"", ""}}});
        journal = {};
        W().SetService(&screen);
        auto& o = W().CreateObject("Camera");
        camera = &o.AddComponent<eng::Camera>();
        stack = &o.AddComponent<eng::ScreenEffectStack>();
        stack->effects = {"TestTint"};
    }
    // The world was given a pointer to the screen member, which is destroyed before the base
    // fixture. Withdrawing it here keeps the world from holding a dangling pointer during its own
    // teardown.
    ~ScreenEffectStackTest() override { W().SetService<eng::Screen>(nullptr); }

    /// A profile on its own object holding `settings`, made on that object.
    template <class S>
    eng::ScreenEffectProfile& Profile(const std::string& name, std::vector<S*>* made = nullptr, int count = 1) {
        auto& o = W().CreateObject(name);
        auto& p = o.AddComponent<eng::ScreenEffectProfile>();
        for (int i = 0; i < count; ++i) {
            S& s = o.AddComponent<S>();
            // The profile and its settings sit on the same object, so switching off or destroying
            // that object affects both. Pointers handed out through `made` are good only while it
            // lives.
            p.settings.emplace_back(&s);
            if (made) made->push_back(&s);
        }
        return p;
    }
    // True when at least one effect was recorded. Each call replaces the contents of `list`, so
    // pointers into its commands must not be kept across calls.
    bool Record() { return eng::RecordScreenEffects(*camera, list, inputs); }
    std::vector<std::pair<RenderTarget, RenderTarget>> Blits() const {
        std::vector<std::pair<RenderTarget, RenderTarget>> out;
        for (const auto& c : list.Commands())
            if (const auto* b = std::get_if<eng::BlitFullScreenCommand>(&c))
                out.emplace_back(b->source, b->destination);
        return out;
    }
    // Searches from the back, so with several effects the last one counts. -1 stands for no blit
    // as well as for a blit without an amount; the tests use no negative amounts, so it cannot
    // pass for a real one.
    float LastAmount() const {
        for (auto it = list.Commands().rbegin(); it != list.Commands().rend(); ++it)
            if (const auto* b = std::get_if<eng::BlitFullScreenCommand>(&*it))
                return b->sheet.properties.GetFloat(AMOUNT).value_or(-1.0f);
        return -1.0f;
    }

    eng::Screen screen{1920, 1080};
    eng::Camera* camera = nullptr;
    eng::ScreenEffectStack* stack = nullptr;
    eng::RenderCommandList list;
    eng::CameraInputs inputs = 0;
};

// Each switch is turned back on before the next goes off, so every refused recording has a single
// cause.
TEST_F(ScreenEffectStackTest, AnEffectRunsOnlyWhileAnActiveProfileHoldsItsEnabledSettings) {
    EXPECT_FALSE(Record()) << "no profile";
    EXPECT_TRUE(list.Empty());
    std::vector<Tint*> settings;
    eng::ScreenEffectProfile& profile = Profile<Tint>("Profile", &settings);
    EXPECT_TRUE(Record());
    EXPECT_EQ(inputs, eng::CAMERA_INPUT_DEPTH);

    settings[0]->SetEnabled(false);
    EXPECT_FALSE(Record()) << "settings switched off";
    settings[0]->SetEnabled(true);
    profile.SetEnabled(false);
    EXPECT_FALSE(Record()) << "profile switched off";
    profile.SetEnabled(true);
    profile.Object().SetActive(false);
    EXPECT_FALSE(Record()) << "profile's object switched off";
    profile.Object().SetActive(true);
    stack->SetEnabled(false);
    EXPECT_FALSE(Record()) << "stack switched off";
    // Earlier recordings filled the list, so finding it empty shows that a refused recording also
    // clears old commands.
    EXPECT_TRUE(list.Empty());
    stack->SetEnabled(true);
    stack->effects = {"TestBlur"};
    EXPECT_FALSE(Record()) << "the profile holds no settings of the listed type";
    stack->effects = {"TestTint"};
    EXPECT_TRUE(Record());
}

TEST_F(ScreenEffectStackTest, ProfilesLayerTheirOverriddenValuesOverTheDefaults) {
    std::vector<Tint*> a, b;
    Profile<Tint>("A", &a);
    eng::ScreenEffectProfile& second = Profile<Tint>("B", &b);
    a[0]->amount = 7.0f; // not overridden: its value counts for nothing
    ASSERT_TRUE(Record());
    EXPECT_FLOAT_EQ(LastAmount(), 0.5f) << "the type's default";

    // Setting the flag alone is enough: the 7 assigned earlier was stored all along and now starts
    // to count.
    a[0]->amount.overrideState = true;
    // B overrides just the tint, so A's amount must survive beneath it: layering goes value by
    // value, not settings by settings.
    b[0]->tint.Override(eng::Color::red);
    ASSERT_TRUE(Record());
    EXPECT_FLOAT_EQ(LastAmount(), 7.0f);
    const auto* used = static_cast<const Tint*>(stack->SettingsOf("TestTint"));
    ASSERT_NE(used, nullptr);
    // The default white has a green of 1 and red has 0, so a 0 can only have come from B.
    EXPECT_EQ(used->tint.value.g, 0.0f) << "B's tint over A's default";

    b[0]->amount.Override(3.0f);
    ASSERT_TRUE(Record());
    EXPECT_FLOAT_EQ(LastAmount(), 3.0f) << "equal priority: the later profile in the hierarchy";
    // B is now applied before A, so the amount goes from 0.5 to 3 and then to A's 7.
    second.priority = -1.0f;
    ASSERT_TRUE(Record());
    EXPECT_FLOAT_EQ(LastAmount(), 7.0f) << "lower priority goes first and is overridden";

    // The 7 and 3 stay stored in the profiles. Unless the blended settings start again from the
    // defaults, the last result of 7 would remain.
    a[0]->amount.overrideState = false;
    b[0]->amount.overrideState = false;
    ASSERT_TRUE(Record());
    EXPECT_FLOAT_EQ(LastAmount(), 0.5f) << "values of earlier frames do not linger";
}

TEST_F(ScreenEffectStackTest, EffectsPassTheImageOnThroughTwoTemporariesInListedOrder) {
    const auto cam = RenderTarget::Camera(), out = RenderTarget::Output();
    // These names must match the ones the stack gives its temporaries, or the expected targets
    // will not compare equal.
    const auto ping = RenderTarget::Temporary(eng::ShaderPropertyId("_ScreenEffectImage0"));
    const auto pong = RenderTarget::Temporary(eng::ShaderPropertyId("_ScreenEffectImage1"));
    Profile<Tint>("Tints");
    eng::ScreenEffectProfile& blurs = Profile<Blur>("Blurs");
    using Chain = std::vector<std::pair<RenderTarget, RenderTarget>>;
    struct Case {
        std::vector<std::string> effects;
        Chain blits;
    };
    // An effect reads what the one before it wrote, and the last writes to the output. With three
    // effects the image goes from the camera to the first temporary, then the second, then out.
    const Case cases[] = {
        {{"TestTint"}, {{cam, out}}},
        {{"TestBlur", "TestTint"}, {{cam, ping}, {ping, out}}},
        {{"TestTint", "TestBlur", "TestTint"}, {{cam, ping}, {ping, pong}, {pong, out}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effects.size());
        stack->effects = c.effects;
        ASSERT_TRUE(Record());
        EXPECT_EQ(Blits(), c.blits);
        int acquired = 0, released = 0;
        for (const auto& command : list.Commands()) {
            // Leaves out the temporaries the fake renderers acquire themselves, so only the
            // stack's own are counted.
            if (const auto* a = std::get_if<eng::AcquireTemporaryCommand>(&command); a && a->id != SIZE) ++acquired;
            released += std::holds_alternative<eng::ReleaseTemporaryCommand>(command) ? 1 : 0;
        }
        // A chain of n blits has n - 1 images in between, but two can take turns, so 1, 2 and 3
        // blits need 0, 1 and 2 temporaries.
        EXPECT_EQ(acquired, static_cast<int>(c.blits.size() > 2 ? 2 : c.blits.size() - 1));
        EXPECT_EQ(released, acquired) << "the stack's temporaries go at the end of the list";
    }
    // Listed effects that do not run this frame leave no gap in the chain.
    W().DestroyImmediate(blurs.Object());
    stack->effects = {"TestBlur", "TestTint"};
    ASSERT_TRUE(Record());
    EXPECT_EQ(Blits(), (Chain{{cam, out}}));
}

TEST_F(ScreenEffectStackTest, EffectsSeeTheCameraPixelSize) {
    Profile<Tint>("Profile");
    // A viewport of half the width and half the height of the 1920 by 1080 screen gives 960 by 540
    // pixels.
    camera->rect = {0.5f, 0.0f, 0.5f, 0.5f};
    ASSERT_TRUE(Record());
    // A single effect needs no temporary from the stack, so the first command is the one in which
    // the renderer noted its size.
    const auto* size = std::get_if<eng::AcquireTemporaryCommand>(&list.Commands().front());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->width, 960);
    EXPECT_EQ(size->height, 540);
}

TEST_F(ScreenEffectStackTest, NamesThatAreNoScreenEffectAreLoggedOnceAndSkipped) {
    eng::LogCapture log(W().GetLog());
    Profile<Tint>("Profile");
    stack->effects = {"NoSuchEffect", "TestTint", "Camera"};
    ASSERT_TRUE(Record());
    ASSERT_TRUE(Record());
    // Two bad names over two recordings would make four errors if each recording complained; two
    // means one per name.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "ScreenEffectStack on 'Camera': 'NoSuchEffect' is no screen effect"));
    EXPECT_EQ(Blits().size(), 1u);
}

TEST_F(ScreenEffectStackTest, RenderersAreInitialisedOnFirstUseAndReleasedWithTheStack) {
    Profile<Tint>("Profile");
    EXPECT_EQ(journal.inits, 0);
    ASSERT_TRUE(Record());
    ASSERT_TRUE(Record());
    EXPECT_EQ(journal.inits, 1);
    stack->effects = {"TestTint", "TestBlur"}; // a new list: new renderers
    ASSERT_TRUE(Record());
    // Tint is in both lists, yet its renderer is released and a fresh one initialised, which
    // brings the inits to 2.
    EXPECT_EQ(journal.releases, 1);
    EXPECT_EQ(journal.inits, 2) << "Blur has no settings in the profile: it is made but not initialised";
    W().DestroyImmediate(stack->Object());
    // Only the second Tint renderer adds a release. Blur's was never initialised, so it gets no
    // Release() either.
    EXPECT_EQ(journal.releases, 2);
}

TEST(ShaderLibraryTest, ShadersAreFoundByTheNameTheyWereFirstRegisteredUnder) {
    eng::ShaderLibrary& library = eng::ShaderLibrary::Instance();
    // The library is shared by the whole test program, so this name must not be registered
    // elsewhere with other passes. The second definition has two passes; finding one shows it was
    // ignored.
    const eng::Shader& first = library.Register({"Test/Once", {{"a", "b"}}});
    const eng::Shader& again = library.Register({"Test/Once", {{"c", "d"}, {"e", "f"}}});
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(library.Find("Test/Once")->passes.size(), 1u);
    EXPECT_EQ(library.Find("Test/Never"), nullptr);
    EXPECT_NE(eng::ShaderPropertyId("_MainTex"), eng::ShaderPropertyId("_MainTex2"));
}

} // namespace
