/*
 * Asks a TargetCharacter for its character and checks where each kind of source looks. For the
 * invoker and for a global variable the search starts at an object and goes up through its
 * parents, so a child such as a head leads to the character on the body. cacheInstanceID then
 * holds the id of the object on which the character was found, and 0 after a search that found
 * none.
 */
#include "framework/characters/TargetCharacter.h"
#include "framework/characters/Character.h"
#include "framework/characters/RegisterCharactersTypes.h"
#include "framework/core/HookPlayer.h"
#include "framework/scripting/RegisterScriptingTypes.h"

#include "framework/variables/VariablesManager.h"

#include "tests/framework/variables/SceneVariables.h"

#include <gtest/gtest.h>

namespace {

using Tavrin::Characters::Character;
using Tavrin::Characters::TargetCharacter;

// The store fixture declares the global "target", which holds an object.
class TargetCharacterTest : public test::SceneVariables {
protected:
    TargetCharacterTest() {
        Tavrin::RegisterScriptingTypes();
        Tavrin::RegisterCharactersTypes();
    }
};

TEST_F(TargetCharacterTest, AnInvokerBelowACharacterFindsItAboveAndTheAnswerIsCachedPerInvoker) {
    eng::SceneObject& body = W().CreateObject("zombie");
    auto& character = body.AddComponent<Character>();
    eng::SceneObject& collider = W().CreateObject("head");
    collider.GetTransform().SetParent(&body.GetTransform(), false);

    TargetCharacter selector(TargetCharacter::Target::Invoker);
    EXPECT_EQ(selector.GetCharacter(nullptr), nullptr);
    EXPECT_EQ(selector.GetCharacter(&collider), &character);
    // The id is the body's, where the character sits, although the invoker asked with was its
    // child.
    EXPECT_EQ(selector.cacheInstanceID, body.InstanceId());
    EXPECT_EQ(selector.GetCharacter(&body), &character) << "on the invoker itself";

    eng::SceneObject& other = W().CreateObject("nobody");
    // A miss clears the cache, so the character found for an earlier invoker is not handed to this
    // one.
    EXPECT_EQ(selector.GetCharacter(&other), nullptr);
    EXPECT_EQ(selector.cacheInstanceID, 0u);
    W().Destroy(character);
    EXPECT_EQ(selector.GetCharacter(&collider), nullptr) << "a destroyed character is absent";
}

TEST_F(TargetCharacterTest, AVariableSourceFindsTheCharacterAroundTheVariablesObject) {
    using Tavrin::Variables::Boxed;
    using Tavrin::Variables::VariablesManager;
    eng::SceneObject& body = W().CreateObject("zombie");
    auto& character = body.AddComponent<Character>();
    eng::SceneObject& head = W().CreateObject("head");
    head.GetTransform().SetParent(&body.GetTransform(), false);

    TargetCharacter selector(TargetCharacter::Target::GlobalVariable);
    selector.global.name = "target";
    EXPECT_EQ(selector.GetCharacter(nullptr), nullptr) << "the variable holds no object yet";
    VariablesManager::SetGlobal("target", Boxed(&head));
    EXPECT_EQ(selector.GetCharacter(nullptr), &character) << "found above a child";
    EXPECT_EQ(selector.cacheInstanceID, body.InstanceId());
    // The same selector is asked after each change, so it has to follow the variable's present
    // value and not its last answer.
    VariablesManager::SetGlobal("target", Boxed(&body));
    EXPECT_EQ(selector.GetCharacter(nullptr), &character);
    eng::SceneObject& nobody = W().CreateObject("nobody");
    VariablesManager::SetGlobal("target", Boxed(&nobody));
    EXPECT_EQ(selector.GetCharacter(nullptr), nullptr);
    EXPECT_EQ(selector.cacheInstanceID, 0u);
}

TEST_F(TargetCharacterTest, ThePlayerSourceAsksThePlayerHook) {
    TargetCharacter selector(TargetCharacter::Target::Player);
    EXPECT_EQ(selector.GetCharacter(nullptr), nullptr);
    eng::SceneObject& player = W().CreateObject("player");
    player.AddComponent<Tavrin::Core::HookPlayer>();
    // The hook alone is not enough: its object needs a Character too. The earlier misses must not
    // stick once one is added.
    EXPECT_EQ(selector.GetCharacter(nullptr), nullptr);
    auto& character = player.AddComponent<Character>();
    EXPECT_EQ(selector.GetCharacter(nullptr), &character);
    TargetCharacter fixed;
    // The player does carry a Character, but this source ignores the invoker it is given and looks
    // only at its own field.
    EXPECT_EQ(fixed.GetCharacter(&player), nullptr) << "default: source Character with none set";
    fixed.character = eng::Ref<Character>(&character);
    EXPECT_EQ(fixed.GetCharacter(nullptr), &character);
}

} // namespace
