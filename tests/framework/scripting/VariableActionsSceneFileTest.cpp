// The variable actions and conditions as scene files write them: every type by name with its fields, and bad
// values named by file and pointer.
#include "framework/scripting/ActionVariableMath.h"
#include "framework/scripting/ActionVariableRandom.h"
#include "framework/scripting/ActionVariablesAssignSprite.h"
#include "framework/scripting/ActionVariablesAssignVector2.h"
#include "framework/scripting/ConditionListVariableCount.h"
#include "framework/scripting/ConditionVariableNumber.h"
#include "framework/scripting/RegisterScriptingTypes.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tavrin::Variables;

// Holds the registered types and the loader that the parser needs, with a helper that wraps a
// component fragment into a complete scene text.
class VariableActionsSceneFileTest : public test::WorldFixture {
protected:
    VariableActionsSceneFileTest() { Tavrin::RegisterScriptingTypes(); }

    std::vector<eng::LoadError> Errors(const std::string& components) {
        std::vector<eng::LoadError> errors;
        // The fragment is placed in the first object of the text, so a fault in its first
        // component is reported below /objects/0/components/0.
        const std::string text = R"({"objects": [{"id": "o", "components": [)" + components + "]}]}";
        (void)eng::SceneFile::Parse(text, "Variables.json", resources, errors);
        return errors;
    }

    eng::ResourceLoader resources{"content"};
};

TEST_F(VariableActionsSceneFileTest, EveryTypeLoadsByNameWithItsFields) {
    // The names form part of the scene format. Renaming a class is harmless to scenes only as long
    // as its registered name stays as listed here; a new type is covered once it is added to this
    // list.
    const char* types[] = {"ActionVariableAdd",
                           "ActionVariableSubtract",
                           "ActionVariableMultiply",
                           "ActionVariableDivide",
                           "ActionVariableMath",
                           "ActionVariableRandom",
                           "ActionVariableDebug",
                           "ActionVariablesReset",
                           "ActionVariablesToggleBool",
                           "ActionVariablesAssignBool",
                           "ActionVariablesAssignNumber",
                           "ActionVariablesAssignColor",
                           "ActionVariablesAssignSprite",
                           "ActionVariablesAssignTexture2D",
                           "ActionVariablesAssignString",
                           "ActionVariablesAssignSceneObject",
                           "ActionVariablesAssignVector2",
                           "ActionVariablesAssignVector3",
                           "ConditionVariableBool",
                           "ConditionVariableNumber",
                           "ConditionVariableString",
                           "ConditionVariableColor",
                           "ConditionVariableVector2",
                           "ConditionVariableVector3",
                           "ConditionVariableSceneObject",
                           "ConditionVariableSprite",
                           "ConditionVariableTexture2D",
                           "ConditionListVariableCount",
                           "ConditionSceneObjectInList"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        // Asks the registry directly, so a missing registration is told apart from a parse that
        // fails for another reason.
        EXPECT_NE(eng::TypeRegistry::Instance().Create(type), nullptr);
        // The component has a type and nothing else, which must load without an error: its fields
        // may be left out and keep their defaults.
        EXPECT_TRUE(Errors(std::string(R"({"type": ")") + type + R"("})").empty());
    }

    std::vector<eng::LoadError> errors;
    // Enumerations are written by their names, nested properties as objects, vectors as arrays and
    // sprites as a path. The reference to "o" points at the object that contains the component.
    const auto file = eng::SceneFile::Parse(
        R"({"objects": [{"id": "o", "components": [
            {"type": "ActionVariableMath", "expression": "{0} * 2",
             "result": {"variableType": "LocalVariable", "local": {"name": "kills", "targetObject": {"ref": "o"}}}},
            {"type": "ActionVariableRandom", "step": "Integer", "minValue": 1, "maxValue": 3},
            {"type": "ActionVariablesAssignSprite", "valueFrom": "Player", "value": "ui/icon"},
            {"type": "ActionVariablesAssignVector2", "valueFrom": "ListVariable", "value": [1, 2],
             "list": {"select": "Last"}},
            {"type": "ConditionVariableNumber", "comparison": "EqualInteger",
             "compareTo": {"optionIndex": "UseGlobalVariable", "global": {"name": "total-ammo"}}},
            {"type": "ConditionListVariableCount", "comparison": "Different", "count": 2}]}]})",
        "Fields.json", resources, errors);
    // Ends the test if parsing failed, since the lines after it use the file. The first error, if
    // there is one, explains why.
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0].ToString());
    const auto roots = file->Instantiate(W(), W().CreateScene("Variables"));
    ASSERT_EQ(roots.size(), 1u);
    eng::SceneObject& o = *roots[0];
    const auto* math = o.GetComponent<ActionVariableMath>();
    EXPECT_EQ(math->expression, "{0} * 2");
    EXPECT_EQ(math->result.variableType, VariableProperty::GetVarType::LocalVariable);
    // The reference was written as an id in the text and must lead to the newly instantiated
    // object.
    EXPECT_EQ(math->result.local.targetObject.Get(), &o);
    EXPECT_EQ(o.GetComponent<ActionVariableRandom>()->step, ActionVariableRandom::Step::Integer);
    // The plain string in the text ends up as the path of the sprite value.
    EXPECT_EQ(o.GetComponent<ActionVariablesAssignSprite>()->value.path, "ui/icon");
    EXPECT_EQ(o.GetComponent<ActionVariablesAssignSprite>()->valueFrom, IActionVariablesAssign::ValueFrom::Player);
    // Only "select" was given inside "list", so a nested property may be filled in partly.
    EXPECT_EQ(o.GetComponent<ActionVariablesAssignVector2>()->list.select, ListVariables::Position::Last);
    EXPECT_EQ(o.GetComponent<ConditionVariableNumber>()->comparison, ConditionVariable::Comparison::EqualInteger);
    // The comparison value is itself a property with a choice of source, and its global part is
    // read one level further down.
    EXPECT_EQ(o.GetComponent<ConditionVariableNumber>()->compareTo.global.name, "total-ammo");
    EXPECT_EQ(o.GetComponent<ConditionListVariableCount>()->count, 2);
}

TEST_F(VariableActionsSceneFileTest, BadValuesAreNamedByFileAndPointer) {
    struct Case {
        const char* name;
        const char* components;
        const char* pointer;
    };
    // Each row has one fault. A misspelt choice is rejected instead of falling back to a default,
    // a number isn't converted to the text an expression needs, and an unknown field is an error
    // instead of being skipped. The pointer ends at the offending key, for example /step or
    // /amount. "Equal" is no valid choice for the list count, while "Different" loads in the test
    // above.
    const Case cases[] = {
        {"random step", R"({"type": "ActionVariableRandom", "step": "Whole"})", "/objects/0/components/0/step"},
        {"assignment source", R"({"type": "ActionVariablesAssignString", "valueFrom": "Camera"})",
         "/objects/0/components/0/valueFrom"},
        {"comparison", R"({"type": "ConditionVariableNumber", "comparison": "About"})",
         "/objects/0/components/0/comparison"},
        {"list comparison", R"({"type": "ConditionListVariableCount", "comparison": "Equal"})",
         "/objects/0/components/0/comparison"},
        {"expression kind", R"({"type": "ActionVariableMath", "expression": 3})", "/objects/0/components/0/expression"},
        {"unknown field", R"({"type": "ActionVariableAdd", "amount": 3})", "/objects/0/components/0/amount"},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since the rows share the same assertions.
        SCOPED_TRACE(c.name);
        const std::vector<eng::LoadError> errors = Errors(c.components);
        // Further checks read the first entry, so the count is asserted first. It also proves that
        // one bad value doesn't lead to several reports.
        ASSERT_EQ(errors.size(), 1u);
        // The name comes from the argument given to Parse in the helper, which is how an author
        // would learn which scene is at fault.
        EXPECT_EQ(errors[0].file, "Variables.json");
        EXPECT_EQ(errors[0].pointer, c.pointer) << errors[0].ToString();
    }
}

} // namespace
