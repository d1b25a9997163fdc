/*
 * Checks the igniters that listen to a character's jumps and landings and execute a trigger with
 * that character's object as invoker. Make builds a trigger and its igniter on a sleeping object,
 * configures them and wakes them, and the invoker's name is recorded at each execution. The tests
 * then make the shared character jump and compare the records with what its events should have
 * caused. The character is given 40 frames to settle on the floor before its first jump.
 */
#include "tests/framework/characters/CharacterFixture.h"

#include "framework/characters/IgniterOnJump.h"
#include "framework/characters/IgniterOnLand.h"

#include "framework/core/HookPlayer.h"
#include "framework/scripting/Trigger.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/MBVariable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Tavrin::Characters::IgniterOnJump;
using Tavrin::Characters::IgniterOnLand;
using Tavrin::Characters::TargetCharacter;
using Tavrin::Core::Igniter;
using Tavrin::Core::Trigger;

class CharacterIgnitersTest : public test::CharacterFixture {
protected:
    CharacterIgnitersTest() {
        jumper = &MakeCharacter(
            {0, 0, 0}, [](Character& c) { c.characterLocomotion.jumpTimes = 2; }, "Jumper");
    }

    /// A trigger on an object of its own whose igniter, of type I, is stored disabled as scenes store them and
    /// set up by `configure`; each execution's invoker goes into `fired`.
    template <class I>
    I& Make(const std::string& name, std::vector<std::string>& fired, const std::function<void(I&)>& configure) {
        eng::SceneObject& object = W().CreateObject(name);
        // The object sleeps until configure has run, so the igniter wakes with its final character
        // and settings and not with the defaults.
        object.SetActive(false);
        auto& trigger = object.AddComponent<Trigger>();
        auto& igniter = object.AddComponent<I>();
        igniter.SetEnabled(false);
        igniter.Setup(trigger);
        trigger.igniters.Add(Trigger::ALL_PLATFORMS_KEY, eng::Ref<Igniter>(&igniter));
        // The listener keeps a reference to the caller's vector, which must stay alive and in
        // place for as long as the trigger can execute.
        trigger.onExecute.Add([&fired](eng::SceneObject* invoker) { fired.push_back(invoker->Name()); });
        configure(igniter);
        object.SetActive(true);
        return igniter;
    }
    TargetCharacter Jumper() const {
        TargetCharacter selector(TargetCharacter::Target::Character);
        selector.character = eng::Ref<Character>(jumper);
        return selector;
    }
    /// A first jump, and a second in the air once the pause between jumps is over.
    void DoubleJump() {
        Frames(40);
        ASSERT_EQ(jumper->characterLocomotion.Jump(), 1);
        // 35 frames are about 0.58 s, past the pause of 0.5 s between jumps. A failed ASSERT in
        // this helper leaves only the helper, and the test goes on.
        Frames(35);
        ASSERT_EQ(jumper->characterLocomotion.Jump(), 2);
    }

    Character* jumper = nullptr;
};

TEST_F(CharacterIgnitersTest, AJumpIgniterFiresOnItsChainIndexOrOnEveryJump) {
    struct Case {
        const char* name;
        // The index counts from 0 while Jump returns a count from 1: the first jump returns 1 and
        // matches index 0, the double jump returns 2 and matches index 1. With -1 both match, and
        // index 2 would need a third jump.
        int jumpChain;
        std::vector<std::string> fired;
    };
    const std::vector<Case> cases = {
        {"first jump (default)", 0, {"Jumper"}},
        {"double jump", 1, {"Jumper"}},
        {"any jump", -1, {"Jumper", "Jumper"}},
        {"a third", 2, {}},
    };
    // Sized in full before the loop, because the listeners hold references to the elements and
    // growing the vector would move them.
    std::vector<std::vector<std::string>> fired(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        Make<IgniterOnJump>(cases[i].name, fired[i], [&](IgniterOnJump& igniter) {
            // The defaults are checked here, before the next lines overwrite them.
            EXPECT_EQ(igniter.jumpChain, 0);
            EXPECT_EQ(igniter.character.target, TargetCharacter::Target::Player);
            igniter.character = Jumper();
            igniter.jumpChain = cases[i].jumpChain;
        });
    DoubleJump();
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(fired[i], cases[i].fired) << cases[i].name;
}

TEST_F(CharacterIgnitersTest, ALandingIgniterStoresTheSpeedOfImpactForTheCharacterThenFires) {
    jumper->Object().AddComponent<Tavrin::Core::HookPlayer>(); // the igniter's default: the player
    auto& holder = jumper->Object().AddComponent<Tavrin::Variables::MBVariable>();
    holder.variable = Tavrin::Variables::Variable("impact", Tavrin::Variables::DataType::Number, 0.0f);
    auto& locals = jumper->Object().AddComponent<Tavrin::Variables::LocalVariables>();
    locals.references = {eng::Ref<Tavrin::Variables::MBVariable>(&holder)};

    std::vector<std::string> fired;
    auto& igniter = Make<IgniterOnLand>("on land", fired, [](IgniterOnLand& i) {
        i.storeVerticalSpeed.variableType = Tavrin::Variables::VariableProperty::GetVarType::LocalVariable;
        i.storeVerticalSpeed.local.name = "impact";
        i.storeVerticalSpeed.local.targetType = Tavrin::Variables::HelperLocalVariable::Target::Invoker;
    });
    float storedWhenFired = 0.0f;
    // Reads the variable at the moment the trigger executes. A look after the frames have run
    // could not tell whether the speed was stored before or after that.
    igniter.trigger->onExecute.Add(
        [&](eng::SceneObject*) { storedWhenFired = locals.Get("impact")->Get().ToNumber(); });
    std::vector<float> landings;
    jumper->onLand.Add([&](float speed) { landings.push_back(speed); });
    Frames(40);
    jumper->characterLocomotion.Jump();
    Frames(120);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(fired, (std::vector<std::string>{"Jumper"}));
    EXPECT_EQ(locals.Get("impact")->Get().ToNumber(), landings[0]);
    EXPECT_EQ(storedWhenFired, landings[0]) << "written before the trigger runs";
    // The speed is signed, negative going down, so a harder landing gives a smaller number.
    EXPECT_LT(landings[0], -5.0f);
}

TEST_F(CharacterIgnitersTest, ADestroyedIgniterNoLongerListens) {
    std::vector<std::string> fired;
    auto& igniter = Make<IgniterOnJump>("gone", fired, [&](IgniterOnJump& i) { i.character = Jumper(); });
    Frames(1);
    W().Destroy(igniter.Object());
    // The frame lets the destruction take effect before the listeners are counted.
    Frames(1);
    EXPECT_EQ(jumper->onJump.Count(), 0u);
    // The igniter kept its default chain index of 0, so the first of these jumps would have fired
    // it.
    DoubleJump();
    EXPECT_TRUE(fired.empty());
}

} // namespace
