// A start trigger from a scene file writes a global variable at scene start. The writing action is the test's own:
// the variable actions are not part of this library.
#include "framework/core/IAction.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/variables/RegisterVariablesTypes.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Writes `value` into the global variable `variable`.
class SetGlobalProbe : public Tavrin::Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    std::string variable;
    float value = 0.0f;

    // Returns true to report that the action finished at once. Overriding this overload would hide
    // the base's other InstantExecute overloads, hence the using declaration above.
    bool InstantExecute(eng::SceneObject*, Tavrin::Core::ActionArray&, int) override {
        Tavrin::Variables::VariablesManager::SetGlobal(variable, value);
        return true;
    }

    // The names passed to the visitor are the keys the scene text below has to use.
    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("value", value);
    }
};

class StartTriggerVariableTest : public test::WorldFixture {
protected:
    StartTriggerVariableTest() {
        Tavrin::RegisterScriptingTypes();
        Tavrin::RegisterVariablesTypes();
        // Registered under its base type and with the exact name the scene text gives, so that the
        // parser can create it.
        eng::TypeRegistry::Instance().Register<SetGlobalProbe, Tavrin::Core::IAction>("SetGlobalProbe", "Tests");
        W().SetService<eng::ResourceLoader>(&resources);
    }
    // The world was handed a plain pointer to a member of this fixture. Members are destroyed
    // before the base fixture, so the pointer is withdrawn here first.
    ~StartTriggerVariableTest() override { W().SetService<eng::ResourceLoader>(nullptr); }

    eng::ResourceLoader resources{"content"};
};

TEST_F(StartTriggerVariableTest, AStartTriggerWritesAVariableBeforeTheFirstFrameIsOver) {
    std::vector<eng::LoadError> errors;
    // Control runs from the trigger's item to Actions, then to the list, then to the probe. The
    // trigger names no igniters, so it depends on the start igniter it gains by itself.
    const auto file = eng::SceneFile::Parse(
        R"({"objects": [{"id": "start", "components": [
            {"type": "Trigger", "items": [{"option": "Actions", "actions": {"ref": "a"}}]},
            {"type": "Actions", "id": "a", "actionsList": {"ref": "l"}},
            {"type": "IActionsList", "id": "l", "actions": [{"ref": "set"}]},
            {"type": "SetGlobalProbe", "id": "set", "variable": "total-ammo", "value": 7}]}]})",
        "Start.json", resources, errors);
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0].ToString());
    file->Instantiate(W(), W().CreateScene("Scripted"));
    // Instantiating alone executes nothing: the variable still holds 50 here and turns to 7 only
    // once a frame has run.
    EXPECT_EQ(Tavrin::Variables::VariablesManager::GetGlobal("total-ammo").ToNumber(), 50.0f) << "declared value";
    Frames(1);
    EXPECT_EQ(Tavrin::Variables::VariablesManager::GetGlobal("total-ammo").ToNumber(), 7.0f);
}

} // namespace
