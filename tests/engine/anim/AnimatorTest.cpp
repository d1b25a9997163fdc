/*
 * Tests the animator's parameters on their own: how they come into being, keep their kind, and are
 * read by name or by hash. They can be made by a setter, declared on the component, read from a
 * scene file or taken from a controller, and the tests fix which source wins when two disagree. A
 * captured log shows which misuses warn and which pass silently. Nearly all of it works without a
 * running animation, so few tests step the world.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using eng::Animator;
using eng::AnimatorParameter;
using eng::AnimatorParameterKind;
using eng::LogLevel;

class AnimatorTest : public test::WorldFixture {
protected:
    // The object's name matters: the expected warnings quote 'Soldier'.
    Animator& Make() { return W().CreateObject("Soldier").AddComponent<Animator>(); }
};

TEST_F(AnimatorTest, SetsCreateParametersOfEachKind) {
    Animator& a = Make();
    EXPECT_FALSE(a.HasParameter("aiming"));
    // Nothing is declared, so each of these setters makes its parameter, and the setter used
    // decides the kind.
    a.SetBool("aiming", true);
    a.SetFloat("speed", 2.5f);
    a.SetInteger("weapon", -3);
    a.SetTrigger("shoot");
    EXPECT_TRUE(a.GetBool("aiming"));
    EXPECT_EQ(a.GetFloat("speed"), 2.5f);
    EXPECT_EQ(a.GetInteger("weapon"), -3);
    EXPECT_TRUE(a.GetBool("shoot")) << "a set trigger reads as true";

    struct Case {
        const char* name;
        AnimatorParameterKind kind;
    };
    for (const Case& c : {Case{"aiming", AnimatorParameterKind::Bool}, Case{"speed", AnimatorParameterKind::Float},
                          Case{"weapon", AnimatorParameterKind::Int}, Case{"shoot", AnimatorParameterKind::Trigger}}) {
        AnimatorParameterKind kind{};
        // Stops the test if the name is unknown, since `kind` would then say nothing.
        ASSERT_TRUE(a.ParameterKind(c.name, kind)) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }

    // Now the names exist, so the setters overwrite; going back to false and 0 shows that such
    // values are stored too.
    a.SetBool("aiming", false);
    a.SetFloat("speed", 0.0f);
    EXPECT_FALSE(a.GetBool("aiming"));
    EXPECT_EQ(a.GetFloat("speed"), 0.0f);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilReset) {
    Animator& a = Make();
    a.SetTrigger("die");
    // This animator has no controller, so no transition can use the trigger up: it must last
    // through the frames until it is reset.
    Frames(10);
    EXPECT_TRUE(a.GetBool("die"));
    a.ResetTrigger("die");
    EXPECT_FALSE(a.GetBool("die"));
    a.ResetTrigger("hit"); // unknown: made, unset
    AnimatorParameterKind kind{};
    ASSERT_TRUE(a.ParameterKind("hit", kind));
    EXPECT_EQ(kind, AnimatorParameterKind::Trigger);
    EXPECT_FALSE(a.GetBool("hit"));
}

// Reading an unknown name gives false or 0, makes nothing and does not warn. Writing with the
// wrong kind warns and leaves the value alone.
TEST_F(AnimatorTest, UnknownAndMismatchedNames) {
    eng::LogCapture log(W().GetLog());
    Animator& a = Make();
    EXPECT_FALSE(a.GetBool("nothing"));
    EXPECT_EQ(a.GetFloat("nothing"), 0.0f);
    EXPECT_EQ(a.GetInteger("nothing"), 0);
    EXPECT_FALSE(a.HasParameter("nothing")) << "reads create nothing";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // This first write fixes "speed" as a Float; the three setters after it are all of other
    // kinds.
    a.SetFloat("speed", 4.0f);
    a.SetBool("speed", true);
    a.SetInteger("speed", 1);
    a.SetTrigger("speed");
    EXPECT_EQ(a.GetFloat("speed"), 4.0f) << "writes of another kind change nothing";
    EXPECT_FALSE(a.GetBool("speed"));
    EXPECT_EQ(a.GetInteger("speed"), 0);
    // One warning for each wrong write. The two reads of the wrong kind just above added none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator of 'Soldier': parameter 'speed' is a Float, not a Bool"));

    a.SetBool("crouch", true);
    // Both kinds are read through `GetBool`, yet they stay distinct when written.
    a.SetTrigger("crouch");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter 'crouch' is a Bool, not a Trigger"));
}

TEST_F(AnimatorTest, DeclaredParametersGiveTheStartingValues) {
    eng::LogCapture log(W().GetLog());
    Animator& a = Make();
    // Each entry carries a bool, a float and an int, but just the one matching its kind should be
    // used. The others hold values such as 9 that would show up in the checks if taken by mistake.
    // The last entry repeats "speed" as an Int, and the first declaration must win.
    a.parameters = {
        {"grounded", AnimatorParameterKind::Bool, true, 9.0f, 9},
        {"speed", AnimatorParameterKind::Float, true, 1.5f, 9},
        {"weapon", AnimatorParameterKind::Int, true, 9.0f, 2},
        {"reload", AnimatorParameterKind::Trigger, true, 9.0f, 9},
        {"speed", AnimatorParameterKind::Int, false, 0.0f, 7},
    };
    // No frame has run since the list was assigned: the declared values count from the first read.
    EXPECT_TRUE(a.GetBool("grounded"));
    EXPECT_EQ(a.GetFloat("speed"), 1.5f);
    EXPECT_EQ(a.GetInteger("weapon"), 2);
    EXPECT_TRUE(a.GetBool("reload"));
    // Only the value of the parameter's own kind counts.
    EXPECT_EQ(a.GetFloat("grounded"), 0.0f);
    // "grounded" is a Bool whose int slot holds 9, so reading 0 shows that the slot is not used.
    EXPECT_EQ(a.GetInteger("grounded"), 0);
    EXPECT_EQ(a.GetFloat("weapon"), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "declares parameter 'speed' twice"));
    a.SetFloat("speed", 3.0f);
    EXPECT_EQ(a.GetFloat("speed"), 3.0f);
}

// A generated rig may declare a great many parameters: each is still found by name, the first of a name counts.
TEST_F(AnimatorTest, ManyDeclaredParametersAreEachFoundByName) {
    // Large enough that a search through the list for each name would show: 100000 lookups at
    // about 50000 comparisons each are some 5 billion.
    constexpr int COUNT = 100000;
    eng::LogCapture log(W().GetLog());
    Animator& a = Make();
    a.parameters.reserve(COUNT + 1);
    for (int i = 0; i < COUNT; ++i) {
        // Even numbers are Floats and odd ones Ints, each with its own index as value. Floats hold
        // whole numbers of this size exactly, so the checks below can ask for equality.
        const auto kind = i % 2 ? AnimatorParameterKind::Int : AnimatorParameterKind::Float;
        a.parameters.push_back({"p" + std::to_string(i), kind, false, static_cast<float>(i), i});
    }
    // Repeats "p7", which the loop declared as an Int because 7 is odd. Had this later Bool won,
    // `GetBool` would give true.
    a.parameters.push_back({"p7", AnimatorParameterKind::Bool, true, 0.0f, 0});
    Frames(1);
    for (int i = 0; i < COUNT; ++i) {
        const std::string name = "p" + std::to_string(i);
        if (i % 2)
            ASSERT_EQ(a.GetInteger(name), i) << name;
        else
            ASSERT_EQ(a.GetFloat(name), static_cast<float>(i)) << name;
    }
    EXPECT_FALSE(a.GetBool("p7")) << "the first declaration counts";
    // The one warning is for the repeated "p7"; the many reads add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Adds a name to the full set and changes one value in it; "p3" is read afterwards to see that
    // a neighbour kept its own.
    a.SetBool("made", true);
    a.SetInteger("p1", -1);
    EXPECT_TRUE(a.GetBool("made"));
    EXPECT_EQ(a.GetInteger("p1"), -1);
    EXPECT_EQ(a.GetInteger("p3"), 3);
}

TEST_F(AnimatorTest, SceneFileDeclaresParameters) {
    // The scene names the component by the text "Animator", so its type must be registered before
    // parsing. This suite uses the plain world fixture, which leaves that to the test.
    eng::RegisterAnimTypes();
    // The scene refers to no resources, so the folder serves just to construct the loader.
    eng::ResourceLoader res(std::filesystem::temp_directory_path());
    // "shoot" gives no default and must start unset; the others each fill the default field of
    // their kind.
    const char* text =
        R"({"objects": [{"id": "s", "name": "Soldier", "components": [{"type": "Animator", "parameters": [
        {"name": "speed", "kind": "Float", "defaultFloat": 0.25},
        {"name": "shoot", "kind": "Trigger"},
        {"name": "alive", "kind": "Bool", "defaultBool": true},
        {"name": "ammo", "kind": "Int", "defaultInt": 12}
    ]}]}]})";
    std::vector<eng::LoadError> errors;
    auto file = eng::SceneFile::Parse(text, "T.json", res, errors);
    // The list may be empty even when no file came back, so its first entry is read only after a
    // check.
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors.front().ToString());
    auto roots = file->Instantiate(W(), W().CreateScene("T"));
    ASSERT_EQ(roots.size(), 1u);
    const Animator* a = roots[0]->GetComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetFloat("speed"), 0.25f);
    EXPECT_FALSE(a->GetBool("shoot"));
    EXPECT_TRUE(a->GetBool("alive"));
    EXPECT_EQ(a->GetInteger("ammo"), 12);

    // Clears the list so that its first entry can come just from the second parse.
    errors.clear();
    const char* wrong = R"({"objects": [{"id": "s", "name": "S", "components": [{"type": "Animator", "parameters": [
        {"name": "speed", "kind": "Double"}]}]}]})";
    // A single unknown kind fails the whole parse; the parameter is not skipped or given a default
    // kind.
    EXPECT_FALSE(eng::SceneFile::Parse(wrong, "W.json", res, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().message.find("unknown AnimatorParameterKind value 'Double'"), std::string::npos)
        << errors.front().ToString();
}

TEST_F(AnimatorTest, ParametersByHashAndThoseItsControllerDeclares) {
    eng::LogCapture log(W().GetLog());
    Animator& a = Make();
    // These overlap with the controller's list on purpose. "Speed" has the same kind in both but
    // another value, "Grounded" another kind, and "Jump" and "Gear" exist in the controller alone.
    // The animator's own entry should win both clashes, with a warning for the differing kind, and
    // the missing two should be added.
    a.parameters = {{"Speed", AnimatorParameterKind::Float, false, 2.0f, 0},
                    {"Grounded", AnimatorParameterKind::Bool, true, 0, 0}};
    eng::ControllerRecord r;
    r.parameters = {{"Speed", AnimatorParameterKind::Float, false, 9.0f, 0},
                    {"Grounded", AnimatorParameterKind::Float, false, 1.0f, 0},
                    {"Jump", AnimatorParameterKind::Trigger, false, 0.0f, 0},
                    {"Gear", AnimatorParameterKind::Int, false, 0.0f, 3}};
    eng::ControllerRecord::Layer layer;
    layer.name = "Base";
    eng::ControllerRecord::State state;
    state.name = "Idle";
    // Collects the errors of both the clip and the controller, so the one check after
    // `SetController` covers the two.
    std::vector<std::string> errors;
    eng::ClipRecord clip;
    // A length is enough for a valid clip; it needs no tracks.
    clip.length = 1.0f;
    state.clip = {"Idle", eng::AnimationClip::FromRecord("Idle", clip, "code", errors)};
    layer.states = {state};
    r.layers = {layer};
    a.SetController(eng::AnimatorController::FromRecord(r, "code", errors));
    ASSERT_TRUE(errors.empty()) << errors.front();

    const std::int32_t speed = Animator::StringToHash("Speed"), gear = Animator::StringToHash("Gear");
    EXPECT_EQ(a.GetFloat(speed), 2.0f) << "the animator's own declaration comes first";
    EXPECT_EQ(a.GetInteger(gear), 3) << "the controller's parameters are declared too";
    EXPECT_TRUE(a.GetBool(Animator::StringToHash("Grounded")));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning, "Animator of 'Soldier': parameter 'Grounded' is a Bool here and a Float in its controller"));

    std::vector<std::string> changes;
    // Stores the names as strings of its own, since the view passed in need not outlive the call.
    W().Events().animatorParameterChanged.Add(
        [&](eng::Component&, std::string_view name, eng::AnimatorValue) { changes.emplace_back(name); });
    a.SetFloat(speed, 4.5f);
    a.SetInteger(gear, 1);
    a.SetTrigger(Animator::StringToHash("Jump"));
    a.SetFloat(speed, 4.5f); // no change, not raised
    EXPECT_EQ(a.GetFloat("Speed"), 4.5f);
    EXPECT_EQ(a.GetInteger("Gear"), 1);
    EXPECT_TRUE(a.GetBool("Jump"));
    // No frame runs between the setters and this check, so the event is raised by the setter
    // itself, in the order of the calls. It carries the name even when the parameter was set by
    // hash.
    EXPECT_EQ(changes, (std::vector<std::string>{"Speed", "Gear", "Jump"}));

    // A name cannot be recovered from its hash, so unlike the setters by name this one cannot make
    // the parameter.
    a.SetFloat(Animator::StringToHash("Unknown"), 1.0f);
    EXPECT_FALSE(a.HasParameter("Unknown")) << "a hash names no new parameter";
    // Setting by hash keeps the same rule on kinds, and the warning still gives the name.
    a.SetBool(speed, true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter 'Speed' is a Float, not a Bool"));
}

} // namespace
