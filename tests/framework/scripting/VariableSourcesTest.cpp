/*
 * Runs selectors, igniters and a condition against variables in a live test world, checking what
 * they read, when change events reach them and which invoker gets stored. Each igniter test builds
 * its igniter beside a trigger, fills in the variable fields, runs one frame and then raises the
 * event or changes the variable. Firing shows up in the shared trace and in the recording item,
 * while stored values are read back through VariablesManager. Selectors need no trigger: they
 * resolve their source anew at each read.
 */
#include "framework/core/EventDispatchManager.h"
#include "framework/scripting/ConditionActiveObject.h"
#include "framework/scripting/IgniterEventReceive.h"
#include "framework/scripting/IgniterInvoke.h"
#include "framework/scripting/IgniterVariable.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/scripting/TargetDirection.h"
#include "framework/scripting/TargetPosition.h"
#include "framework/scripting/TargetSceneObject.h"
#include "framework/scripting/Trigger.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/ActivationHold.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/framework/variables/SceneVariables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavrin::Core;
using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;
using Tavrin::Variables::VariableProperty;
using Tavrin::Variables::VariablesManager;

/// Selectors and igniters that read and write the variables declared by the "store" fixture ("target" holds
/// an object, "aim" (1, 2, 3), "spot" (1, 2), "flag" false, "total-ammo" 50).
class VariableSourcesTest : public test::SceneVariables {
protected:
    VariableSourcesTest() { Tavrin::RegisterScriptingTypes(); }

    eng::SceneObject& Placed(const char* name, eng::Vector3 position, float yaw = 0.0f) {
        eng::SceneObject& object = W().CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(eng::Quaternion::Euler(0.0f, yaw, 0.0f));
        return object;
    }

    /// A trigger on a new object with one recording item and an igniter of type I, stored disabled.
    template <class I> I& Make(const std::string& name) {
        // A second call in the same test replaces the builder and the record, so record then
        // speaks for the newest igniter, while trace stays shared.
        list = std::make_unique<test::ListBuilder>(W(), name + " list");
        record = &list->Record(trace, name);
        eng::SceneObject& object = W().CreateObject(name);
        // The hold keeps the half-built object from coming alive while its components are added.
        // Without it the trigger could start before the igniter is disabled, linked and listed.
        eng::ActivationHold hold(W());
        auto& trigger = object.AddComponent<Trigger>();
        auto& igniter = object.AddComponent<I>();
        igniter.SetEnabled(false);
        igniter.Setup(trigger);
        trigger.igniters.Add(Trigger::ALL_PLATFORMS_KEY, eng::Ref<Igniter>(&igniter));
        trigger.items.emplace_back(list->Actions());
        hold.Release();
        // The wiring has to be complete by now, yet the caller sets the igniter's own fields only
        // after this returns, so those must not be needed before the frame that the tests run
        // next.
        W().Activate(object);
        return igniter;
    }

    // Leaves variableType at its default, which has to be the global source: the igniter tests set
    // nothing else and still hear or write the global variable.
    static VariableProperty Global(const char* name) {
        VariableProperty p;
        p.global.name = name;
        return p;
    }

    test::Trace trace;
    std::unique_ptr<test::ListBuilder> list;
    test::RecordAction* record = nullptr;
};

// One selector goes through the three sources in turn. The global and local sources have separate
// name fields, so changing target leaves the other name as it was; that is why the last block has
// to put the global name back from total-ammo to target.
TEST_F(VariableSourcesTest, ASceneObjectSelectorReadsEachVariableSourceForTheInvoker) {
    eng::SceneObject& zombie = W().CreateObject("zombie");
    eng::SceneObject& invoker = W().CreateObject("invoker");
    Locals(invoker, {Variable("prey", DataType::SceneObject, Boxed(&zombie)), Variable("n", DataType::Number, 1.0f)});
    List(invoker, DataType::SceneObject, {Boxed(&invoker), Boxed(&zombie)});
    VariablesManager::SetGlobal("target", Boxed(&zombie));

    TargetSceneObject selector(TargetSceneObject::Target::GlobalVariable);
    selector.global.name = "target";
    EXPECT_EQ(selector.GetSceneObject(nullptr), &zombie);
    selector.global.name = "total-ammo";
    EXPECT_EQ(selector.GetSceneObject(nullptr), nullptr) << "a number is no object";

    selector.target = TargetSceneObject::Target::LocalVariable;
    selector.local.targetType = Tavrin::Variables::HelperLocalVariable::Target::Invoker;
    selector.local.name = "prey";
    EXPECT_EQ(selector.GetSceneObject(&invoker), &zombie);
    EXPECT_EQ(selector.GetSceneObject(nullptr), nullptr) << "no invoker, no local variable";

    selector.target = TargetSceneObject::Target::ListVariable;
    selector.list.targetType = Tavrin::Variables::HelperListVariable::Target::Invoker;
    selector.list.select = Tavrin::Variables::ListVariables::Position::Last;
    EXPECT_EQ(selector.GetSceneObject(&invoker), &zombie);
    // VariablesManager's own list calls throw MissingReferenceError for an object without a list,
    // so the selector has to settle this case itself.
    EXPECT_EQ(selector.GetSceneObject(&zombie), nullptr) << "an object without a list gives none, no error";

    // The global still holds the zombie, and no frame runs before the read, so the answer must not
    // wait for the end-of-frame cleanup.
    W().Destroy(zombie);
    selector.target = TargetSceneObject::Target::GlobalVariable;
    selector.global.name = "target";
    EXPECT_EQ(selector.GetSceneObject(nullptr), nullptr) << "a destroyed object reads as none";
}

// Both answers belong to one variable: the point itself and the unit vector from the invoker to
// it. The invoker stands off the origin, so its position counts: for aim, x is 1 / sqrt(21) =
// 0.218, whereas without subtracting the invoker it would be 1 / sqrt(14) = 0.267.
struct PointCase {
    const char* name;
    const char* variable;
    eng::Vector3 position;
    eng::Vector3 direction; // from an invoker at (0, 0, -1)
};

void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.name;
}

class VariablePointTest : public VariableSourcesTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(VariablePointTest, PositionsAndDirectionsReadTheVariableAsAPoint) {
    const PointCase& c = GetParam();
    eng::SceneObject& marker = Placed("marker", {4, 0, -1}, 90.0f);
    VariablesManager::SetGlobal("target", Boxed(&marker));
    eng::SceneObject& invoker = Placed("invoker", {0, 0, -1});

    TargetPosition position(TargetPosition::Target::GlobalVariable);
    position.global.name = c.variable;
    position.offset = {0, 5, 0}; // never added to a variable source
    // For aim the expected y is 2; with the offset added it would come out as 7.
    const eng::Vector3 at = position.GetPosition(&invoker, eng::Space::Self);
    EXPECT_NEAR(at.x, c.position.x, 1e-5f);
    EXPECT_NEAR(at.y, c.position.y, 1e-5f);
    EXPECT_NEAR(at.z, c.position.z, 1e-5f);

    // A value that is no point counts as the origin and not as a failure, which still leaves a
    // direction: (0, 0, 0) - (0, 0, -1) = (0, 0, 1).
    TargetDirection direction(TargetDirection::Target::GlobalVariable);
    direction.global.name = c.variable;
    const eng::Vector3 d = direction.GetDirection(&invoker);
    EXPECT_NEAR(d.x, c.direction.x, 1e-5f);
    EXPECT_NEAR(d.y, c.direction.y, 1e-5f);
    EXPECT_NEAR(d.z, c.direction.z, 1e-5f);
}

// Directions: (1, 2, 4) / sqrt(21), (1, 2, 1) / sqrt(6), (4, 0, 0) / 4, (0, 0, 1).
INSTANTIATE_TEST_SUITE_P(Sources, VariablePointTest,
                         ::testing::Values(PointCase{"Vector3", "aim", {1, 2, 3}, {0.2182179f, 0.4364358f, 0.8728716f}},
                                           PointCase{
                                               "Vector2AsXY0", "spot", {1, 2, 0}, {0.4082483f, 0.8164966f, 0.4082483f}},
                                           PointCase{"ObjectPosition", "target", {4, 0, -1}, {1, 0, 0}},
                                           PointCase{"NumberIsTheOrigin", "total-ammo", {0, 0, 0}, {0, 0, 1}},
                                           PointCase{"UndeclaredIsTheOrigin", "nothing", {0, 0, 0}, {0, 0, 1}}),
                         [](const ::testing::TestParamInfo<PointCase>& p) { return std::string(p.param.name); });

// Whenever the variable yields no object, the selector falls back to the invoker's rotation. The
// yaws of 90 and 30 keep the two answers apart.
TEST_F(VariableSourcesTest, APositionSelectorTakesTheRotationOfTheVariablesObjectOnly) {
    eng::SceneObject& marker = Placed("marker", {4, 0, 0}, 90.0f);
    eng::SceneObject& invoker = Placed("invoker", {0, 0, 0}, 30.0f);
    TargetPosition position(TargetPosition::Target::GlobalVariable);
    position.global.name = "target";
    EXPECT_TRUE(position.GetRotation(&invoker) == invoker.GetTransform().Rotation()) << "no object yet";
    VariablesManager::SetGlobal("target", Boxed(&marker));
    EXPECT_TRUE(position.GetRotation(&invoker) == marker.GetTransform().Rotation());
    position.global.name = "aim";
    EXPECT_TRUE(position.GetRotation(&invoker) == invoker.GetTransform().Rotation()) << "a vector has none";
}

// Both selectors add to the same counter, so the expected numbers are running totals: 1 after the
// global change, 2 after the local one, and no more once both have stopped.
TEST_F(VariableSourcesTest, ListeningRaisesTheChangeEventForTheWatchedVariableUntilItStops) {
    eng::SceneObject& holder = W().CreateObject("holder");
    Locals(holder, {Variable("prey", DataType::SceneObject, Boxed())});
    int changes = 0;
    auto count = [&changes] { ++changes; };

    TargetSceneObject global(TargetSceneObject::Target::GlobalVariable);
    global.global.name = "target";
    global.eventChangeVariable.Add(count);
    global.StartListeningVariableChanges(nullptr);
    VariablesManager::SetGlobal("target", Boxed(&holder));
    VariablesManager::SetGlobal("aim", Boxed(eng::Vector3{}));
    EXPECT_EQ(changes, 1) << "only the watched name";

    TargetSceneObject local(TargetSceneObject::Target::LocalVariable);
    local.local.targetType = Tavrin::Variables::HelperLocalVariable::Target::Invoker;
    local.local.name = "prey";
    local.eventChangeVariable.Add(count);
    local.StartListeningVariableChanges(&holder);
    VariablesManager::SetLocal(&holder, "prey", Boxed(&holder));
    EXPECT_EQ(changes, 2);

    // Stopping is given the same object as starting, because a source of type Invoker finds the
    // variable's owner through that argument.
    global.StopListeningVariableChanges(nullptr);
    local.StopListeningVariableChanges(&holder);
    VariablesManager::SetGlobal("target", Boxed());
    VariablesManager::SetLocal(&holder, "prey", Boxed());
    EXPECT_EQ(changes, 2);

    TargetSceneObject fixed; // source SceneObject: nothing to watch
    fixed.eventChangeVariable.Add(count);
    fixed.StartListeningVariableChanges(nullptr);
    VariablesManager::SetGlobal("target", Boxed(&holder));
    EXPECT_EQ(changes, 2);
}

// The condition compares the object's active state with the value of isActive. It reads the
// variable at each Check, so flipping flag from false to true turns the result from false to true
// with the object untouched.
TEST_F(VariableSourcesTest, AnActiveObjectConditionReadsIsActiveFromAVariable) {
    eng::SceneObject& object = W().CreateObject("object");
    ConditionActiveObject& condition = W().CreateObject("condition").AddComponent<ConditionActiveObject>();
    condition.target.sceneObject = eng::Ref<eng::SceneObject>(&object);
    condition.isActive.optionIndex = Tavrin::Variables::PropertyOption::UseGlobalVariable;
    condition.isActive.global.name = "flag";
    EXPECT_FALSE(condition.Check(nullptr)) << "flag is false, the object is active";
    VariablesManager::SetGlobal("flag", Boxed(true));
    EXPECT_TRUE(condition.Check(nullptr));
}

TEST_F(VariableSourcesTest, AnEventIgniterStoresTheInvokerBeforeItFires) {
    auto& igniter = Make<IgniterEventReceive>("on shot");
    igniter.eventName = "enemy-shot";
    igniter.storeInvoker = Global("target");
    Frames(1);
    eng::SceneObject& zombie = W().CreateObject("zombie");
    EventDispatchManager::Instance()->Dispatch("enemy-shot", &zombie);
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"on shot"}));
    EXPECT_EQ(VariablesManager::GetGlobal("target").As<eng::Ref<eng::SceneObject>>().Get(), &zombie);
}

TEST_F(VariableSourcesTest, AnInvokeIgniterStoresAGivenTargetOnly) {
    auto& igniter = Make<IgniterInvoke>("invoked");
    igniter.storeInvoker = Global("target");
    Frames(1);
    eng::SceneObject& zombie = W().CreateObject("zombie");
    igniter.ExecuteTrigger(&zombie);
    EXPECT_EQ(VariablesManager::GetGlobal("target").As<eng::Ref<eng::SceneObject>>().Get(), &zombie);
    // Without an argument the items run with the igniter's own object as target, but that object
    // is not written to the store, which keeps the zombie.
    igniter.ExecuteTrigger();
    EXPECT_EQ(VariablesManager::GetGlobal("target").As<eng::Ref<eng::SceneObject>>().Get(), &zombie)
        << "no target: the store keeps its value";
    EXPECT_EQ(record->lastTarget, &igniter.Object());
    EXPECT_EQ(trace.lines.size(), 2u);
}

TEST_F(VariableSourcesTest, AVariableIgniterFiresOnEachChangeOfItsVariableUntilDestroyed) {
    auto& global = Make<IgniterVariable>("global");
    global.variable = Global("flag");
    Frames(1);
    VariablesManager::SetGlobal("flag", Boxed(true));
    VariablesManager::SetGlobal("aim", Boxed(eng::Vector3{}));
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"global"}));
    EXPECT_EQ(record->lastTarget, &global.Object()) << "its own object is the invoker";

    // The frame lets the destruction finish. The write after it is a real change, from true to
    // false, and would add a second line if the igniter were still subscribed.
    W().Destroy(global.Object());
    Frames(1);
    VariablesManager::SetGlobal("flag", Boxed(false));
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(VariableSourcesTest, AVariableIgniterHearsALocalVariableAndAnyChangeOfAList) {
    eng::SceneObject& holder = W().CreateObject("holder");
    Locals(holder, {Variable("hits", DataType::Number, 0.0f)});
    eng::SceneObject& wave = W().CreateObject("wave");
    auto& items = List(wave, DataType::Number, {Boxed(1.0f)});

    auto& local = Make<IgniterVariable>("local");
    local.variable.variableType = VariableProperty::GetVarType::LocalVariable;
    // Here the variable belongs to a given object and not to the invoker: targetObject is enough
    // to find the owner, with the target type left at its default.
    local.variable.local.targetObject = eng::Ref<eng::SceneObject>(&holder);
    local.variable.local.name = "hits";
    Frames(1);
    VariablesManager::SetLocal(&holder, "hits", Boxed(1.0f));
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"local"}));

    auto& listed = Make<IgniterVariable>("list");
    listed.variable.variableType = VariableProperty::GetVarType::ListVariable;
    listed.variable.list.targetObject = eng::Ref<eng::SceneObject>(&wave);
    Frames(1);
    // The first igniter stays alive and writes to the same trace, so its entry is cleared before
    // the list is changed.
    trace.lines.clear();
    items.Push(Boxed(2.0f), Tavrin::Variables::ListVariables::Position::Last);
    EXPECT_EQ(trace.Names(), (std::vector<std::string>{"list"}));
}

} // namespace
