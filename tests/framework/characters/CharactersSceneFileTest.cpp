/*
 * Reads scene text that holds character components and checks what comes out: filled fields and
 * resolved references for good data, an error that points at the faulty value for bad data. A
 * helper wraps the component text in a small scene and parses it, and the first test goes on to
 * instantiate the result in the world. The component types have to be registered before any text
 * is parsed, which the fixture does on construction.
 */
#include "framework/characters/ActionCharacterMoveTo.h"
#include "framework/characters/Character.h"
#include "framework/characters/IgniterOnJump.h"
#include "framework/characters/RegisterCharactersTypes.h"

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Tavrin::Characters;

class CharactersSceneFileTest : public test::WorldFixture {
protected:
    // Physics types are needed too, since the scene text names a CharacterController. GoogleTest
    // builds the fixture anew for each test, so both registrations are repeated and must tolerate
    // that.
    CharactersSceneFileTest() {
        eng::RegisterPhysicsTypes();
        Tavrin::RegisterCharactersTypes();
    }

    // The component text is pasted in as it stands, so several components need commas between
    // them. They land in object 0, which is why the expected error paths start with
    // /objects/0/components. The inactive object "thud" gives events something to refer to.
    std::optional<eng::SceneFile> Parse(const std::string& components, std::vector<eng::LoadError>& errors) {
        const std::string text =
            R"({"objects": [{"id": "o", "components": [)" + components + R"(]}, {"id": "thud", "active": false}]})";
        return eng::SceneFile::Parse(text, "Characters.json", resources, errors);
    }

    eng::ResourceLoader resources{"content"};
};

TEST_F(CharactersSceneFileTest, ACharacterItsMoveToAndItsIgniterLoadWithTheirFields) {
    // References go by id: the action names the character "c" and the marker "m", and onLand names
    // the object "thud". No jumpForce is given, so its default can be checked below.
    std::vector<eng::LoadError> errors;
    const auto file = Parse(R"(
        {"type": "CharacterController", "center": [0, 1.08, 0], "radius": 0.35, "height": 2},
        {"type": "Character", "id": "c", "save": true,
         "characterLocomotion": {"runSpeed": 1.2, "canRun": false, "angularSpeed": 180, "faceDirection": "Target",
                                 "faceDirectionTarget": {"target": "Position", "targetPosition": [0, 0, 9]},
                                 "overrideFaceDirection": "None", "canUseNavigationMesh": true},
         "onLand": [{"target": {"ref": "thud"}, "operation": "SetActive", "argument": {"constant": true}}]},
        {"type": "NavigationMarker", "id": "m", "stopThreshold": 0.5},
        {"type": "ActionCharacterMoveTo", "target": {"character": {"ref": "c"}}, "moveTo": "Marker",
         "marker": {"ref": "m"}, "waitUntilArrives": false},
        {"type": "IgniterOnJump", "jumpChain": -1, "character": {"target": "Invoker"}})",
                            errors);
    // The error list is indexed only when it has an entry, as a parse might fail without reporting
    // one.
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0].ToString());
    const auto roots = file->Instantiate(W(), W().CreateScene("Characters"));
    // Roots come in file order, so index 0 holds the components. The inactive "thud" counts as
    // well.
    ASSERT_EQ(roots.size(), 2u);
    const auto* character = roots[0]->GetComponent<Character>();
    ASSERT_NE(character, nullptr);
    const CharacterLocomotion& locomotion = character->characterLocomotion;
    EXPECT_EQ(locomotion.runSpeed, 1.2f);
    EXPECT_FALSE(locomotion.canRun);
    EXPECT_EQ(locomotion.angularSpeed, 180.0f);
    EXPECT_EQ(locomotion.faceDirection, FACE_DIRECTION::Target);
    EXPECT_EQ(locomotion.faceDirectionTarget.targetPosition, (eng::Vector3{0, 0, 9}));
    EXPECT_TRUE(locomotion.canUseNavigationMesh);
    EXPECT_EQ(locomotion.jumpForce, 6.0f) << "unset fields keep their defaults";
    EXPECT_TRUE(character->save);
    EXPECT_EQ(character->onLand.Bindings().size(), 1u);
    // The text does not set this reference. The character finds the controller on its own object
    // when it wakes.
    EXPECT_EQ(locomotion.characterController.Get(), roots[0]->GetComponent<eng::CharacterController>());

    const auto* walk = roots[0]->GetComponent<ActionCharacterMoveTo>();
    EXPECT_EQ(walk->target.character.Get(), character);
    EXPECT_EQ(walk->moveTo, ActionCharacterMoveTo::MOVE_TO::Marker);
    // The id has become a pointer to the very marker created beside the action.
    EXPECT_EQ(walk->marker.Get(), roots[0]->GetComponent<NavigationMarker>());
    EXPECT_FALSE(walk->waitUntilArrives);
    const auto* igniter = roots[0]->GetComponent<IgniterOnJump>();
    EXPECT_EQ(igniter->jumpChain, -1);
    EXPECT_EQ(igniter->character.target, TargetCharacter::Target::Invoker);
}

TEST_F(CharactersSceneFileTest, BadCharacterDataIsNamedByItsPlace) {
    struct Case {
        const char* components;
        const char* pointer;
    };
    // Covers an unknown enum name on a nested field and on a component, a string where a number
    // belongs, and an event argument that does not fit: onJump passes an int, while SetActive
    // takes a boolean. Indices in the paths count from 0, so onJump/0 is the first binding.
    const std::vector<Case> cases = {
        {R"({"type": "Character", "characterLocomotion": {"faceDirection": "Sideways"}})",
         "/objects/0/components/0/characterLocomotion/faceDirection"},
        {R"({"type": "Character", "characterLocomotion": {"runSpeed": "fast"}})",
         "/objects/0/components/0/characterLocomotion/runSpeed"},
        {R"({"type": "Character", "onJump": [{"target": {"ref": "thud"}, "operation": "SetActive", "argument": "event"}]})",
         "/objects/0/components/0/onJump/0/argument"},
        {R"({"type": "ActionCharacterMoveTo", "moveTo": "Home"})", "/objects/0/components/0/moveTo"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so that the first entry belongs to this text and not to an
        // earlier one.
        std::vector<eng::LoadError> errors;
        EXPECT_FALSE(Parse(c.components, errors)) << c.components;
        // Ends the test here, because the next line reads the first error.
        ASSERT_FALSE(errors.empty()) << c.components;
        EXPECT_EQ(errors[0].pointer, c.pointer) << errors[0].ToString();
    }
}

} // namespace
