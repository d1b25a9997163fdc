/*
 * Feeds scene text through SceneFile::Parse and checks both outcomes: a well-formed object is
 * instantiated and its component fields and references are read back, while a faulty one yields a
 * load error whose place is compared. The fixture's constructor registers the component types
 * first, because the scene text names them and the parser has to find them by that name. Errors
 * land in a vector owned by the caller, so they can be inspected after the parse.
 */
#include "framework/core/RegisterEventTypes.h"
#include "framework/scripting/Clause.h"
#include "framework/scripting/ConditionPattern.h"
#include "framework/scripting/Conditions.h"
#include "framework/scripting/IgniterEventReceive.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/scripting/Trigger.h"

#include "engine/core/Scene.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tavrin::Core;

class ScriptingSceneFileTest : public test::WorldFixture {
protected:
    ScriptingSceneFileTest() {
        Tavrin::RegisterScriptingTypes();
        Tavrin::RegisterEventTypes();
    }

    std::vector<eng::LoadError> Errors(const std::string& components) {
        std::vector<eng::LoadError> errors;
        // The fragment becomes the component list of the only object, so a single component in it
        // sits at /objects/0/components/0, the prefix of the expected pointers below.
        const std::string text = R"({"objects": [{"id": "o", "components": [)" + components + "]}]}";
        (void)eng::SceneFile::Parse(text, "Scripted.json", resources, errors);
        return errors;
    }

    eng::ResourceLoader resources{"content"};
};

TEST_F(ScriptingSceneFileTest, TriggersConditionsAndIgnitersLoadWithTheirFields) {
    std::vector<eng::LoadError> errors;
    // References run forwards and in a circle: the trigger names "i" before that igniter appears,
    // and the igniter names "t" back. They can't all be bound while reading from top to bottom.
    const auto file = eng::SceneFile::Parse(
        R"({"objects": [{"id": "o", "components": [
            {"type": "Trigger", "id": "t", "minDistance": true, "minDistanceToPlayer": 2.5,
             "igniters": {"keys": [1], "values": [{"ref": "i"}]},
             "items": [{"option": "Conditions", "conditions": {"ref": "c"}}]},
            {"type": "IgniterEventReceive", "id": "i", "enabled": false, "trigger": {"ref": "t"},
             "eventName": "No Ammo Left"},
            {"type": "Conditions", "id": "c", "clauses": [{"ref": "k"}]},
            {"type": "Clause", "id": "k", "description": "only"},
            {"type": "ConditionPattern", "pattern": ["False", "True", "True"]}]}]})",
        "Fields.json", resources, errors);
    // Stops the test before the file is dereferenced. The message checks for an empty error list
    // before it takes the first entry.
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0].ToString());
    const auto roots = file->Instantiate(W(), W().CreateScene("Scripted"));
    ASSERT_EQ(roots.size(), 1u);
    auto* trigger = roots[0]->GetComponent<Trigger>();
    EXPECT_TRUE(trigger->minDistance);
    EXPECT_EQ(trigger->minDistanceToPlayer, 2.5f);
    ASSERT_EQ(trigger->items.size(), 1u);
    EXPECT_EQ(trigger->items[0].conditions.Get(), roots[0]->GetComponent<Conditions>());
    eng::Ref<Igniter> mobile;
    // Key 1 in the text has to equal the number of Platforms::Mobile; renumbering the enum would
    // change what such scene text means.
    ASSERT_TRUE(trigger->igniters.TryGetValue(static_cast<int>(Trigger::Platforms::Mobile), mobile));
    EXPECT_EQ(mobile.As<IgniterEventReceive>()->eventName, "No Ammo Left");
    EXPECT_EQ(roots[0]->GetComponent<Clause>()->description, "only");
    EXPECT_EQ(roots[0]->GetComponent<ConditionPattern>()->pattern.size(), 3u);
}

TEST_F(ScriptingSceneFileTest, BadValuesAreNamedByFileAndPointer) {
    struct Case {
        const char* name;
        const char* components;
        const char* pointer;
    };
    // Each row holds one fault. Array positions count from zero, so "Yes" as the second pattern
    // entry gives /pattern/1. A reference to an unknown id is reported at the reference itself,
    // /clauses/0, with no trailing /ref.
    const Case cases[] = {
        {"item option", R"({"type": "Trigger", "items": [{"option": "Maybe"}]})",
         "/objects/0/components/0/items/0/option"},
        {"pattern value", R"({"type": "ConditionPattern", "pattern": ["True", "Yes"]})",
         "/objects/0/components/0/pattern/1"},
        {"selector source", R"({"type": "ConditionTag", "targetSceneObject": {"target": "Enemy"}})",
         "/objects/0/components/0/targetSceneObject/target"},
        {"event name kind", R"({"type": "IgniterEventReceive", "eventName": 3})", "/objects/0/components/0/eventName"},
        {"dangling clause", R"({"type": "Conditions", "clauses": [{"ref": "nowhere"}]})",
         "/objects/0/components/0/clauses/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<eng::LoadError> errors = Errors(c.components);
        // One fault must give one error, with no follow-ups. The assertion also guards the
        // indexing below.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "Scripted.json");
        EXPECT_EQ(errors[0].pointer, c.pointer) << errors[0].ToString();
    }
}

} // namespace
