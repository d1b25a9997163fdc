// The flow-control actions in scene files: their fields load with the defaults a new component has, and bad
// values are errors naming the file and the JSON pointer.
#include "framework/scripting/ActionActions.h"
#include "framework/scripting/ActionCancelActions.h"
#include "framework/scripting/ActionConditions.h"
#include "framework/scripting/ActionStoreRaycastMouse.h"
#include "framework/scripting/ActionTimescale.h"
#include "framework/scripting/ActionTrigger.h"
#include "framework/scripting/RegisterScriptingTypes.h"

#include "framework/core/ActionComment.h"
#include "framework/core/ActionDispatchEvent.h"
#include "framework/core/ActionMethods.h"
#include "framework/core/ActionRestartActions.h"
#include "framework/core/ActionWait.h"

#include "engine/core/Scene.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tavrin::Core;
using Tavrin::Variables::PropertyOption;
using Tavrin::Variables::VariableProperty;

// Holds the parsing helpers shared by the tests, so that each test supplies only the component
// list of one object. Load goes on to build the scene, while Errors stops after parsing.
class FlowSceneFileTest : public test::WorldFixture {
protected:
    // Registration has to come before any parse, because the JSON in the tests names its
    // components by type.
    FlowSceneFileTest() { Tavrin::RegisterScriptingTypes(); }

    /// The root objects of a file with one object "o" holding `components`; fails the test on errors.
    eng::SceneObject* Load(const std::string& components) {
        std::vector<eng::LoadError> errors;
        const auto file = eng::SceneFile::Parse(Text(components), "Flow.json", resources, errors);
        // A parse can fail without filling the list, so the message checks for an empty list
        // before it reads the first error.
        EXPECT_TRUE(file) << (errors.empty() ? "" : errors[0].ToString());
        // EXPECT_TRUE records the failure but lets the function go on, so a null file must be
        // turned away here. Callers assert on the returned pointer for the same reason.
        if (!file) return nullptr;
        const auto roots = file->Instantiate(W(), W().CreateScene("Flow"));
        // Text writes "o" first, so it is root 0, and "other" is a second root that tests look up
        // by name.
        return roots.empty() ? nullptr : roots[0];
    }
    // Only parses and never instantiates, so whatever it returns was found in the file itself,
    // before any object exists.
    std::vector<eng::LoadError> Errors(const std::string& components) {
        std::vector<eng::LoadError> errors;
        (void)eng::SceneFile::Parse(Text(components), "Flow.json", resources, errors);
        return errors;
    }
    // Wraps the components, which must be comma-separated JSON objects without a trailing comma.
    // Since "o" is object 0, its first component is at /objects/0/components/0, which the expected
    // pointers rely on. "other" is there as a target for references across objects.
    static std::string Text(const std::string& components) {
        return R"({"objects": [{"id": "o", "components": [)" + components +
               R"(]}, {"id": "other", "components": []}]})";
    }

    eng::ResourceLoader resources{"content"};
};

// Sets fields to values that differ from the defaults where it can, for example waitToFinish true
// on ActionActions and false on ActionConditions, so a field that was skipped while loading would
// show up.
TEST_F(FlowSceneFileTest, EveryFlowActionLoadsWithItsFields) {
    // The order of "actions" in "steps" fixes the indices used below, from "run" at 0 to "again"
    // at 8. "list" refers to "steps" before it is declared, so references must resolve whatever
    // the order of the components.
    eng::SceneObject* o = Load(R"(
        {"type": "Actions", "id": "list", "actionsList": {"ref": "steps"}},
        {"type": "IActionsList", "id": "steps", "actions": [{"ref": "run"}, {"ref": "cancel"}, {"ref": "branch"},
            {"ref": "fire"}, {"ref": "slow"}, {"ref": "store"}, {"ref": "methods"}, {"ref": "note"}, {"ref": "again"}]},
        {"type": "ActionActions", "id": "run", "source": "Variable", "waitToFinish": true,
         "variable": {"variableType": "LocalVariable", "local": {"name": "next", "targetType": "Invoker"}}},
        {"type": "ActionCancelActions", "id": "cancel", "actions": {"ref": "list"}, "stopImmidiately": true},
        {"type": "Conditions", "id": "conditions"},
        {"type": "ActionConditions", "id": "branch", "conditions": {"ref": "conditions"}, "waitToFinish": false},
        {"type": "Trigger", "id": "trigger"},
        {"type": "ActionTrigger", "id": "fire", "trigger": {"ref": "trigger"}},
        {"type": "ActionTimescale", "id": "slow", "timeScale": {"value": 0.25}},
        {"type": "ActionStoreRaycastMouse", "id": "store", "storePoint": {"global": {"name": "aim"}},
         "storeSceneObject": {"global": {"name": "target"}}},
        {"type": "ActionMethods", "id": "methods",
         "events": [{"target": {"ref": "other"}, "operation": "SetActive", "argument": {"constant": false}}]},
        {"type": "ActionComment", "id": "note", "comment": "loops until cancelled"},
        {"type": "ActionRestartActions", "id": "again"})");
    ASSERT_NE(o, nullptr);
    // This is a reference to the component's own container, not a copy, so the replacement near
    // the end of the test changes it too.
    const auto& actions = o->GetComponent<IActionsList>()->actions;
    // Asserted rather than expected, because the lines below index up to 8.
    ASSERT_EQ(actions.size(), 9u);
    const auto run = actions[0].As<ActionActions>();
    EXPECT_EQ(run->source, ActionActions::Source::Variable);
    EXPECT_TRUE(run->waitToFinish);
    EXPECT_EQ(run->variable.local.name, "next");
    // Compares addresses: the reference has to lead to the very component on "o", not to an equal
    // one.
    EXPECT_EQ(actions[1].As<ActionCancelActions>()->actions.Get(), o->GetComponent<Actions>());
    EXPECT_TRUE(actions[1].As<ActionCancelActions>()->stopImmidiately);
    EXPECT_EQ(actions[2].As<ActionConditions>()->conditions.Get(), o->GetComponent<Conditions>());
    EXPECT_FALSE(actions[2].As<ActionConditions>()->waitToFinish);
    EXPECT_EQ(actions[3].As<ActionTrigger>()->trigger.Get(), o->GetComponent<Trigger>());
    // 0.25 is a power of two and exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(actions[4].As<ActionTimescale>()->timeScale.value, 0.25f);
    EXPECT_EQ(actions[5].As<ActionStoreRaycastMouse>()->storePoint.global.name, "aim");
    EXPECT_EQ(actions[5].As<ActionStoreRaycastMouse>()->storeSceneObject.global.name, "target");
    EXPECT_EQ(actions[7].As<ActionComment>()->comment, "loops until cancelled");
    // This action has no fields in the file, so the check is only that the entry has the right
    // type.
    EXPECT_TRUE(actions[8].As<ActionRestartActions>());

    eng::SceneObject* other = W().FindObject("other");
    ASSERT_NE(other, nullptr);
    // The braces copy entry 6 before the container is overwritten, although both sides name the
    // same one. Afterwards only index 0 is valid, so the checks by index have to come first.
    o->GetComponent<Actions>()->actionsList->actions = {actions[6]}; // the bound methods alone
    // No frame is stepped after this, so the operation must have run by the time Execute returns.
    o->GetComponent<Actions>()->Execute();
    EXPECT_FALSE(other->ActiveSelf()) << "the bound operation ran";
}

// Each component gives nothing but its type, which must load without errors. They are then looked
// up by type, so their order in the text doesn't matter.
TEST_F(FlowSceneFileTest, ComponentsLeftBareGetTheirDefaults) {
    eng::SceneObject* o = Load(R"(
        {"type": "ActionActions"}, {"type": "ActionCancelActions"}, {"type": "ActionConditions"},
        {"type": "ActionTimescale"}, {"type": "ActionStoreRaycastMouse"}, {"type": "ActionComment"},
        {"type": "ActionWait"}, {"type": "ActionDispatchEvent"}, {"type": "ActionTrigger"})");
    ASSERT_NE(o, nullptr);
    const auto* run = o->GetComponent<ActionActions>();
    EXPECT_EQ(run->source, ActionActions::Source::Actions);
    EXPECT_FALSE(run->waitToFinish);
    EXPECT_EQ(run->variable.variableType, VariableProperty::GetVarType::LocalVariable);
    const auto* cancel = o->GetComponent<ActionCancelActions>();
    EXPECT_FALSE(cancel->stopImmidiately);
    EXPECT_EQ(cancel->variable.variableType, VariableProperty::GetVarType::LocalVariable);
    const auto* branch = o->GetComponent<ActionConditions>();
    EXPECT_EQ(branch->source, ActionConditions::Source::Conditions);
    // The default differs by type: a branch waits for what it starts, while ActionActions above
    // does not.
    EXPECT_TRUE(branch->waitToFinish);
    EXPECT_EQ(branch->variable.variableType, VariableProperty::GetVarType::LocalVariable);
    const auto* slow = o->GetComponent<ActionTimescale>();
    EXPECT_EQ(slow->timeScale.optionIndex, PropertyOption::Value);
    EXPECT_EQ(slow->timeScale.value, 1.0f);
    const auto* store = o->GetComponent<ActionStoreRaycastMouse>();
    // The store fields default to global variables, unlike the variable fields of the three
    // actions above, which default to local ones.
    EXPECT_EQ(store->storePoint.variableType, VariableProperty::GetVarType::GlobalVariable);
    EXPECT_EQ(store->storeSceneObject.variableType, VariableProperty::GetVarType::GlobalVariable);
    EXPECT_EQ(o->GetComponent<ActionComment>()->comment, "");
    EXPECT_EQ(o->GetComponent<ActionWait>()->waitTime, 0.0f);
    EXPECT_EQ(o->GetComponent<ActionDispatchEvent>()->eventName, "my-event");
    // A reference left out of the file is simply empty and no load error, whereas one that names a
    // missing id is an error, as the next test shows.
    EXPECT_FALSE(o->GetComponent<ActionTrigger>()->trigger);
}

TEST_F(FlowSceneFileTest, BadValuesAreNamedByFileAndPointer) {
    // One row: a label for the failure output, the components of "o", and the JSON pointer
    // expected in the error.
    struct Case {
        const char* name;
        const char* components;
        const char* pointer;
    };
    // The faulty component comes first in each row, hence index 0 in the pointers. A source must
    // be one its own type accepts: "Conditions" fails on ActionActions and "Actions" fails on
    // ActionConditions. The field in code is spelt stopImmidiately, so "stopImmediately" is an
    // unknown field. A reference to a component of the wrong type is reported at the reference,
    // not at its target.
    const Case cases[] = {
        {"unknown source", R"({"type": "ActionActions", "source": "Conditions"})", "/objects/0/components/0/source"},
        {"a conditions source on a list action", R"({"type": "ActionCancelActions", "source": "Conditions"})",
         "/objects/0/components/0/source"},
        {"an actions source on a branch", R"({"type": "ActionConditions", "source": "Actions"})",
         "/objects/0/components/0/source"},
        {"flag of the wrong kind", R"({"type": "ActionActions", "waitToFinish": "yes"})",
         "/objects/0/components/0/waitToFinish"},
        {"misspelt field", R"({"type": "ActionCancelActions", "stopImmediately": true})",
         "/objects/0/components/0/stopImmediately"},
        {"a trigger that is not one", R"({"type": "ActionTrigger", "trigger": {"ref": "o.c"}},
                                         {"type": "ActionComment", "id": "o.c"})",
         "/objects/0/components/0/trigger"},
        {"a dangling list", R"({"type": "ActionActions", "actions": {"ref": "nowhere"}})",
         "/objects/0/components/0/actions"},
        {"scale of the wrong kind", R"({"type": "ActionTimescale", "timeScale": {"value": "slow"}})",
         "/objects/0/components/0/timeScale/value"},
        {"an operation nothing offers", R"({"type": "ActionMethods", "events": [{"target": {"ref": "other"},
                                           "operation": "Explode"}]})",
         "/objects/0/components/0/events/0/operation"},
        {"a wait that is not a number", R"({"type": "ActionWait", "waitTime": [1]})",
         "/objects/0/components/0/waitTime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<eng::LoadError> errors = Errors(c.components);
        // One mistake must give exactly one error, with no follow-up errors. A failure here leaves
        // the test, so the remaining rows are not run.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "Flow.json");
        // The pointer goes down to the innermost bad value, such as timeScale/value rather than
        // timeScale.
        EXPECT_EQ(errors[0].pointer, c.pointer) << errors[0].ToString();
    }
}

} // namespace
