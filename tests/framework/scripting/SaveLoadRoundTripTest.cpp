// A whole game saved and loaded: global, local and list variables of every data type, a remembered pose and state,
// and two open scenes (one additive), reopened in order before the objects get their records.
#include "framework/scripting/ActionVariableDivide.h"
#include "framework/scripting/RememberActive.h"
#include "framework/scripting/RememberTransform.h"

#include "framework/variables/ListVariables.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include "tests/framework/scripting/SaveGameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Tavrin::Core::SaveLoadManager;
using Tavrin::Variables::Boxed;
using Tavrin::Variables::ListVariables;
using Tavrin::Variables::SpriteRef;
using Tavrin::Variables::Texture2DRef;
using Tavrin::Variables::VariablesManager;

// Checks that a saved game restores variables, list items, poses and active states exactly,
// together with the scenes they live in. Values holds one full set of variables: Write puts a set
// into the running game and Expect compares the game with it through ExpectSame, which looks at
// floats by their bits. The main test writes one set, saves, overwrites it with another, opens a
// different scene and then loads, noting the frame of each step. The last test sends the results
// of dividing by zero through the same save and load.
std::uint32_t Bits(float v) {
    std::uint32_t b;
    // Copying the bytes keeps differences that == hides: 0.0 and -0.0 compare equal but have
    // different bits.
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Write and Expect find their objects by name and Find throws when there is none, so the scenes
// have to be open before either is called.
class SaveLoadRoundTripTest : public test::SaveGameFixture {
protected:
    /// The values of every saved variable, written into the store and the scenes, or read back from them.
    struct Values {
        // Both sets below are filled by position, so the order of the members is also the order of
        // those lists. This row goes to the global store, the next to the crate's local variables.
        Boxed text, nothing, count, flag, tint, spot, aim, icon, badge, unsaved;
        Boxed health, label, open, paint, size, home, skin, logo;
        std::vector<float> shelf;
        float level = 0.0f;
    };

    void Write(const Values& v) {
        VariablesManager::SetGlobal("text", v.text);
        VariablesManager::SetGlobal("nothing", v.nothing);
        VariablesManager::SetGlobal("count", v.count);
        VariablesManager::SetGlobal("flag", v.flag);
        VariablesManager::SetGlobal("tint", v.tint);
        VariablesManager::SetGlobal("spot", v.spot);
        VariablesManager::SetGlobal("aim", v.aim);
        VariablesManager::SetGlobal("icon", v.icon);
        VariablesManager::SetGlobal("badge", v.badge);
        // Written like the others but left out of Expect, because it is not restored by a load;
        // the test checks it by itself.
        VariablesManager::SetGlobal("unsaved", v.unsaved);
        eng::SceneObject& crate = Find("Crate");
        VariablesManager::SetLocal(&crate, "health", v.health);
        VariablesManager::SetLocal(&crate, "label", v.label);
        VariablesManager::SetLocal(&crate, "open", v.open);
        VariablesManager::SetLocal(&crate, "paint", v.paint);
        VariablesManager::SetLocal(&crate, "size", v.size);
        VariablesManager::SetLocal(&crate, "home", v.home);
        VariablesManager::SetLocal(&crate, "skin", v.skin);
        VariablesManager::SetLocal(&crate, "logo", v.logo);
        ListVariables& shelf = *Find("Shelf").GetComponent<ListVariables>();
        // Emptied first, so the list ends up with exactly the items of this set, or with none for
        // an empty shelf.
        VariablesManager::ListClear(&shelf);
        for (float item : v.shelf)
            shelf.Push(Boxed(item));
        VariablesManager::SetLocal(&Find("Extra"), "level", Boxed(v.level));
    }

    /// The same kind and value, floats bit for bit (NaN as NaN).
    static void ExpectSame(const Boxed& got, const Boxed& want, const char* name) {
        // NaN has many bit patterns and a load need not keep the same one, so any NaN will do
        // where NaN is wanted. A NaN in place of an ordinary number still fails, as the bits
        // differ.
        auto same = [](float a, float b) { return std::isnan(b) ? std::isnan(a) : Bits(a) == Bits(b); };
        // Has to stop here when the kinds differ, because the branches below read both values as
        // the wanted type. An empty value matches no branch: equal kinds are all there is to
        // compare.
        ASSERT_EQ(got.GetKind(), want.GetKind()) << name;
        if (want.Is<float>()) {
            EXPECT_TRUE(same(got.As<float>(), want.As<float>())) << name << ": " << got.As<float>();
        } else if (want.Is<eng::Color>()) {
            const eng::Color a = got.As<eng::Color>(), b = want.As<eng::Color>();
            // Compared by component and by bits, so a green of -0.0 must not come back as 0.0.
            EXPECT_TRUE(same(a.r, b.r) && same(a.g, b.g) && same(a.b, b.b) && same(a.a, b.a)) << name;
        } else if (want.Is<eng::Vector2>()) {
            const eng::Vector2 a = got.As<eng::Vector2>(), b = want.As<eng::Vector2>();
            EXPECT_TRUE(same(a.x, b.x) && same(a.y, b.y)) << name;
        } else if (want.Is<eng::Vector3>()) {
            const eng::Vector3 a = got.As<eng::Vector3>(), b = want.As<eng::Vector3>();
            EXPECT_TRUE(same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z)) << name;
        } else if (want.Is<std::string>()) {
            EXPECT_EQ(got.As<std::string>(), want.As<std::string>()) << name;
        } else if (want.Is<bool>()) {
            EXPECT_EQ(got.As<bool>(), want.As<bool>()) << name;
        } else if (want.Is<Texture2DRef>()) {
            EXPECT_EQ(got.As<Texture2DRef>(), want.As<Texture2DRef>()) << name;
        } else if (want.Is<SpriteRef>()) {
            EXPECT_EQ(got.As<SpriteRef>(), want.As<SpriteRef>()) << name;
        }
    }

    void Expect(const Values& v) {
        ExpectSame(VariablesManager::GetGlobal("text"), v.text, "text");
        ExpectSame(VariablesManager::GetGlobal("nothing"), v.nothing, "nothing");
        ExpectSame(VariablesManager::GetGlobal("count"), v.count, "count");
        ExpectSame(VariablesManager::GetGlobal("flag"), v.flag, "flag");
        ExpectSame(VariablesManager::GetGlobal("tint"), v.tint, "tint");
        ExpectSame(VariablesManager::GetGlobal("spot"), v.spot, "spot");
        ExpectSame(VariablesManager::GetGlobal("aim"), v.aim, "aim");
        ExpectSame(VariablesManager::GetGlobal("icon"), v.icon, "icon");
        ExpectSame(VariablesManager::GetGlobal("badge"), v.badge, "badge");
        eng::SceneObject& crate = Find("Crate");
        ExpectSame(VariablesManager::GetLocal(&crate, "health"), v.health, "health");
        ExpectSame(VariablesManager::GetLocal(&crate, "label"), v.label, "label");
        ExpectSame(VariablesManager::GetLocal(&crate, "open"), v.open, "open");
        ExpectSame(VariablesManager::GetLocal(&crate, "paint"), v.paint, "paint");
        ExpectSame(VariablesManager::GetLocal(&crate, "size"), v.size, "size");
        ExpectSame(VariablesManager::GetLocal(&crate, "home"), v.home, "home");
        ExpectSame(VariablesManager::GetLocal(&crate, "skin"), v.skin, "skin");
        ExpectSame(VariablesManager::GetLocal(&crate, "logo"), v.logo, "logo");
        ListVariables& shelf = *Find("Shelf").GetComponent<ListVariables>();
        // Stops before the loop, which would otherwise ask for items that a shorter list does not
        // have.
        ASSERT_EQ(shelf.Count(), static_cast<std::int32_t>(v.shelf.size()));
        for (std::size_t i = 0; i < v.shelf.size(); ++i)
            ExpectSame(shelf.Get(static_cast<std::int32_t>(i))->Get(), Boxed(v.shelf[i]), "shelf");
        ExpectSame(VariablesManager::GetLocal(&Find("Extra"), "level"), Boxed(v.level), "level");
    }
};

TEST_F(SaveLoadRoundTripTest, EverythingComesBackWithTheScenesReopenedInOrder) {
    ASSERT_TRUE(Scenes().LoadScene("SaveMain"));
    StartManagers(); // as the game does, once its first scene is there
    ASSERT_TRUE(Scenes().LoadScene("SaveExtra", eng::LoadSceneMode::Additive));
    Frames(1); // first frames: the saved components register

    const float inf = std::numeric_limits<float>::infinity();
    // Chosen to strain a text format: the smallest positive float, infinities, NaN, negative zero,
    // and 16777216, which is 2 to the 24th, where floats begin to skip whole numbers. One third
    // and 0.1 have no exact short form, so too few digits would change their bits.
    const Values saved{
        Boxed(),                                         // text: none, which is not ""
        Boxed("now some"),                               // nothing
        Boxed(std::numeric_limits<float>::denorm_min()), // count
        Boxed(true),                                     // flag
        Boxed(eng::Color{0.1f, 0.2f, -0.0f, inf}),       // tint
        Boxed(eng::Vector2{16777216.0f, -1e-38f}),       // spot
        Boxed(eng::Vector3{1.0f / 3.0f, -1e30f, 0.5f}),  // aim
        Boxed(Texture2DRef{"textures/saved"}),           // icon
        Boxed(SpriteRef{"ui/saved"}),                    // badge
        Boxed(8.0f),                                     // unsaved
        Boxed(std::numeric_limits<float>::quiet_NaN()),  // health
        Boxed("saved label"),                            // label
        Boxed(true),                                     // open
        Boxed(eng::Color{0.25f, 0.5f, 0.75f, 1.0f}),     // paint
        Boxed(eng::Vector2{3.0f, 4.0f}),                 // size
        Boxed(eng::Vector3{-inf, 0.1f, 2.0f}),           // home
        Boxed(Texture2DRef{"textures/box"}),             // skin
        Boxed(),                                         // logo: none
        {7.0f, 0.1f, -2.5f},                             // shelf
        42.0f,                                           // level
    };
    Write(saved);
    // This reference and the one to the door are good only until Elsewhere replaces the scenes;
    // after the load both objects are looked up again.
    eng::Transform& pose = Find("Crate").GetTransform();
    pose.SetPosition({4.0f, 5.0f, 6.0f});
    pose.SetRotation(eng::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    pose.SetLocalScale({2.0f, 2.0f, 2.0f});
    // A copy of what the transform returned, so the later comparison does not depend on how Euler
    // angles are converted.
    const eng::Quaternion savedRotation = pose.Rotation();
    eng::SceneObject& door = Find("Door");
    door.SetActive(false);
    ASSERT_TRUE(Manager().Save(1));

    // Everything changes, the scenes too.
    const Values changed{Boxed("x"),
                         Boxed(),
                         Boxed(1.0f),
                         Boxed(false),
                         Boxed(eng::Color{}),
                         Boxed(eng::Vector2{}),
                         Boxed(eng::Vector3{}),
                         Boxed(Texture2DRef{}),
                         Boxed(SpriteRef{}),
                         Boxed(9.0f),
                         Boxed(0.0f),
                         Boxed("y"),
                         Boxed(false),
                         Boxed(eng::Color{}),
                         Boxed(eng::Vector2{}),
                         Boxed(eng::Vector3{}),
                         Boxed(Texture2DRef{}),
                         Boxed(SpriteRef{"ui/other"}),
                         {},
                         0.0f};
    // Every variable gets a value other than the saved one, so none can pass merely by having been
    // left alone.
    Write(changed);
    pose.SetPosition({0.0f, 0.0f, 0.0f});
    door.SetActive(true);
    // Loaded singly, so it closes both saved scenes and the load has to reopen them.
    ASSERT_TRUE(Scenes().LoadScene("Elsewhere"));
    Frames(1);

    struct Loaded {
        std::string scene;
        eng::LoadSceneMode mode;
        std::uint64_t frame;
    };
    std::vector<Loaded> loads;
    // Added after the test's own scene loads, so it notes only those that the saved game causes.
    Scenes().sceneLoaded.Add([&](eng::Scene& s, eng::LoadSceneMode mode) {
        loads.push_back({s.Name(), mode, W().GetTime().frameCount});
    });
    const std::uint64_t start = W().GetTime().frameCount;
    // Zero stands for not yet completed; frames have already passed, so no real completion can
    // have that number.
    std::uint64_t completed = 0;
    Manager().Load(1, [&] { completed = W().GetTime().frameCount; });
    // Load returns before its work is done: the second scene and the objects wait for later
    // frames.
    EXPECT_TRUE(SaveLoadManager::IsLoading);
    // The limit turns a load that never completes into a failed expectation instead of an endless
    // loop.
    for (int i = 0; i < 10 && completed == 0; ++i)
        Frames(1);

    // Checked with ASSERT because the lines below index both entries. If the load starts in frame
    // 10, SaveMain opens in 10, SaveExtra in 11, and the objects get their records in 12.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].scene, "SaveMain");
    EXPECT_EQ(loads[0].mode, eng::LoadSceneMode::Single);
    EXPECT_EQ(loads[0].frame, start) << "at once, outside a frame";
    EXPECT_EQ(loads[1].scene, "SaveExtra");
    EXPECT_EQ(loads[1].mode, eng::LoadSceneMode::Additive);
    EXPECT_EQ(loads[1].frame, start + 1) << "a frame after the main scene";
    EXPECT_EQ(completed, start + 2) << "the objects a frame after the last scene, once its objects registered";
    EXPECT_EQ(Manager().scenesData->mainScene, "SaveMain");
    EXPECT_EQ(Manager().scenesData->additiveScenes, std::vector<std::string>{"SaveExtra"});
    // The main scene was reopened in single mode, which closed the scene open before it.
    EXPECT_EQ(W().FindObject("Elsewhere"), nullptr);

    Expect(saved);
    // The value was 8 when saved and 9 before the load, so 3 can only be the declared one.
    ExpectSame(VariablesManager::GetGlobal("unsaved"), Boxed(3.0f), "unsaved: reset to its declaration, not loaded");
    const eng::Transform& back = Find("Crate").GetTransform();
    EXPECT_EQ(back.Position(), (eng::Vector3{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(back.Rotation(), savedRotation);
    EXPECT_EQ(back.LocalScale(), (eng::Vector3{2.0f, 2.0f, 2.0f}));
    // Find sees active objects only and the door should be inactive, so the scene's root objects
    // are searched instead.
    const eng::SceneObject* doorAgain = nullptr;
    for (const auto& root : Scenes().GetSceneByName("SaveMain")->Roots())
        if (root->Name() == "Door") doorAgain = root;
    ASSERT_NE(doorAgain, nullptr);
    EXPECT_FALSE(doorAgain->ActiveSelf()) << "inactive again";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveLoadRoundTripTest, WhatADivisionByZeroLeavesInANumberSurvivesASaveAndALoad) {
    ASSERT_TRUE(Scenes().LoadScene("SaveMain"));
    StartManagers();
    Frames(1);
    // Stays empty; the action runs directly and the list is there only to fill the parameter.
    Tavrin::Core::ActionArray list;
    // Divided by zero, these give positive infinity, negative infinity and NaN, in that order.
    for (float start : {3.0f, -3.0f, 0.0f}) {
        // Adds the start value to a failure's message, since the three passes share the same
        // lines.
        SCOPED_TRACE(start);
        // Made anew each time: a load reopens the saved scenes, and the action's object goes with them.
        auto& divide = W().CreateObject("Divide").AddComponent<Tavrin::Variables::ActionVariableDivide>();
        divide.variable.global.name = "count";
        divide.value = 0.0f;
        VariablesManager::SetGlobal("count", start);
        ASSERT_TRUE(divide.InstantExecute(nullptr, list, 0));
        const float divided = VariablesManager::GetGlobal("count").As<float>();
        // Makes sure that the division left a special value; an ordinary number would make the
        // rest of the pass prove nothing.
        ASSERT_TRUE(std::isinf(divided) || std::isnan(divided));
        ASSERT_TRUE(Manager().Save(1));
        // An ordinary number in between, so the special value can only come back from the store.
        VariablesManager::SetGlobal("count", 1.0f);
        Manager().Load(1, [] {});
        // One frame is enough here: SaveMain is the only saved scene and opens within the call,
        // and the records follow a frame later.
        Frames(1);
        const float loaded = VariablesManager::GetGlobal("count").As<float>();
        // Infinities come back bit for bit; a NaN comes back a NaN (its sign and payload are not kept).
        if (std::isnan(divided))
            EXPECT_TRUE(std::isnan(loaded)) << loaded;
        else
            EXPECT_EQ(std::memcmp(&loaded, &divided, sizeof loaded), 0) << loaded;
    }
}

} // namespace
