/*
 * Checks how a designator, a small record saying which variable is meant, finds that variable and
 * reads or writes it. A global one needs only a name, while local and list ones first resolve a
 * scene object: a fixed target, the invoker passed to the call, the player or the main camera. The
 * tests run against a soldier with a local "health" and a wave with a number list, both set up by
 * the fixture. They also cover what happens when that object or variable can't be found: some
 * calls answer null or none, others throw.
 */
#include "framework/variables/VariableProperty.h"
#include "framework/variables/MissingReferenceError.h"
#include "framework/variables/NumberProperty.h"
#include "framework/variables/VariableGlobalProperty.h"
#include "framework/variables/VariablesManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"

#include "tests/framework/variables/SceneVariables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;
using Tavrin::Variables::HelperListVariable;
using Tavrin::Variables::HelperLocalVariable;
using Tavrin::Variables::MissingReferenceError;
using Tavrin::Variables::NumberProperty;
using Tavrin::Variables::PropertyOption;
using Tavrin::Variables::VariableProperty;
using Tavrin::Variables::VariablesManager;
using P = Tavrin::Variables::ListVariables::Position;

// Gives each test its own soldier with a "health" of 100 and its own wave whose list holds 1 and
// 2. The expected counts and values below start from these.
class VariablePropertyTest : public test::SceneVariables {
protected:
    // The default initialisers of soldier and wave run before this body, so both objects exist
    // here although they are declared further down.
    VariablePropertyTest() {
        Locals(soldier, {Variable("health", DataType::Number, Boxed(100))});
        List(wave, DataType::Number, {Boxed(1), Boxed(2)});
        Frames(1);
    }

    // Initialised after the base class, which supplies W(). The members are references, so they
    // are valid only as long as the objects exist in that world.
    eng::SceneObject& soldier = W().CreateObject("Soldier");
    eng::SceneObject& wave = W().CreateObject("Wave");
};

TEST_F(VariablePropertyTest, ReadsAndWritesEachKindOfVariable) {
    // A default-constructed designator refers to a global variable, so only the name has to be
    // filled in.
    VariableProperty global;
    global.global.name = "total-ammo";
    global.Set(Boxed(7));
    EXPECT_EQ(global.Get().As<float>(), 7.0f);
    EXPECT_EQ(global.GetVariableDataType(nullptr), DataType::Number);
    EXPECT_EQ(global.ToStringValue(nullptr), "7");

    VariableProperty local(VariableProperty::GetVarType::LocalVariable);
    local.local.name = "health";
    // The object isn't stored in the designator but comes with each call, so Set and Get must be
    // given the same invoker to reach the same variable.
    local.local.targetType = HelperLocalVariable::Target::Invoker;
    local.Set(Boxed(40), &soldier);
    EXPECT_EQ(local.Get(&soldier).As<float>(), 40.0f);
    EXPECT_EQ(local.GetLocalVariableSceneObject(&soldier), &soldier);
    EXPECT_EQ(local.GetVariableDataType(&soldier), DataType::Number);
    EXPECT_EQ(local.ToStringValue(nullptr), "null") << "no invoker: no object, no variable";
    EXPECT_TRUE(local.Get(nullptr).IsNone());

    VariableProperty list(VariableProperty::GetVarType::ListVariable);
    list.list.targetObject = eng::Ref<eng::SceneObject>(&wave);
    list.list.select = P::Last;
    // The list grows from 1, 2 to 1, 2, 3, so the count is 3 and Last now selects the new element.
    list.Set(Boxed(3)); // a write through a list designator pushes
    EXPECT_EQ(VariablesManager::GetListCount(&wave), 3);
    EXPECT_EQ(list.Get().As<float>(), 3.0f);
    EXPECT_EQ(list.GetListVariableSceneObject(nullptr), &wave);
    EXPECT_EQ(list.GetVariableDataType(nullptr), DataType::Number);
    EXPECT_EQ(list.list.ToString(), "list[Last]");
    // The copy keeps only the helper part, which knows the target object but not the selected
    // position, so its text is the object's name.
    EXPECT_EQ(HelperListVariable(list.list).ToString(), "Wave");

    // Without a target the text and the type still have an answer, "null" and Null, but reading
    // the value throws. Callers that can't rule out an empty target have to expect that.
    list.list.targetObject.Reset();
    EXPECT_EQ(list.ToStringValue(nullptr), "null");
    EXPECT_EQ(list.GetVariableDataType(nullptr), DataType::Null);
    EXPECT_THROW((void)list.Get(), MissingReferenceError) << "a list property without a list fails";
}

TEST_F(VariablePropertyTest, FindsTheInvokerThePlayerAndTheMainCamera) {
    HelperLocalVariable helper;
    helper.name = "health";
    helper.targetType = HelperLocalVariable::Target::Player;
    // The soldier passed as invoker isn't used as a fallback for the missing player, and the read
    // below gives none instead of throwing.
    EXPECT_EQ(helper.GetSceneObject(&soldier), nullptr) << "no player until there is a player hook";
    EXPECT_TRUE(helper.Get(&soldier).IsNone());

    HelperListVariable lists;
    lists.targetType = HelperListVariable::Target::Camera;
    // There is no camera object at this point, so the lookup gives a null pointer. It succeeds
    // further down with the same helper, which shows that the target is looked up per call.
    EXPECT_EQ(lists.GetListVariables(nullptr), nullptr);
    EXPECT_EQ(lists.ToString(), "Camera");
    eng::SceneObject& camera = W().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<eng::Camera>();
    List(camera, DataType::Number, {Boxed(5)});
    ASSERT_NE(lists.GetListVariables(nullptr), nullptr);
    EXPECT_EQ(&lists.GetListVariables(nullptr)->Object(), &camera);

    lists.targetType = HelperListVariable::Target::Invoker;
    EXPECT_EQ(&lists.GetListVariables(&wave)->Object(), &wave);
    lists.targetType = HelperListVariable::Target::Player;
    EXPECT_EQ(lists.GetListVariables(&wave), nullptr);
    EXPECT_EQ(lists.ToString(), "Player");
}

TEST_F(VariablePropertyTest, PropertiesReadVariablesForTheInvoker) {
    NumberProperty health;
    health.optionIndex = PropertyOption::UseLocalVariable;
    health.local.name = "health";
    health.local.targetType = HelperLocalVariable::Target::Invoker;
    EXPECT_EQ(health.GetValue(&soldier), 100.0f);
    // The wave has no "health", so the lookup yields none, and a number property refuses none with
    // TypeError instead of giving 0.
    EXPECT_THROW((void)health.GetValue(&wave), Tavrin::Variables::TypeError) << "no such variable there";

    NumberProperty item;
    item.optionIndex = PropertyOption::UseListVariable;
    item.list.targetObject = eng::Ref<eng::SceneObject>(&wave);
    item.list.select = P::Index;
    // Positions count from 0: in the list 1, 2 index 1 selects the second element, 2.
    item.list.index = 1;
    EXPECT_EQ(item.GetInt(nullptr), 2);
}

TEST_F(VariablePropertyTest, LegacyFormsWarn) {
    // Has to exist before the calls below, as it collects what is logged from here on. Each of the
    // three calls without an invoker argument adds one warning.
    eng::LogCapture log(W().GetLog());
    NumberProperty constant(4.0f);
    EXPECT_EQ(constant.GetValue(), 4.0f);
    VariableProperty designator;
    EXPECT_EQ(designator.GetLocalVariableSceneObject(), nullptr);
    EXPECT_EQ(designator.GetListVariableSceneObject(), nullptr);
    ASSERT_EQ(log.Count(eng::LogLevel::Warning), 3);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test
    // and the rest of the message is left open.
    EXPECT_EQ(log.Entries()[1].text.rfind("<b>Tavrin Warning:</b> Unhandled method upgrade. ", 0), 0u);
}

TEST_F(VariablePropertyTest, AGlobalOnlyDesignator) {
    Tavrin::Variables::VariableGlobalProperty ammo;
    ammo.globalVariable.name = "total-ammo";
    ammo.Set(Boxed(3));
    EXPECT_EQ(ammo.Get().As<float>(), 3.0f);
    EXPECT_EQ(ammo.GetVariableID(), "total-ammo");
    EXPECT_EQ(ammo.ToString(), "total-ammo");
    EXPECT_EQ(ammo.ToStringValue(), "3");
    // The name is looked up again on each call, so renaming is enough to point to another
    // variable. An undeclared one gives the text "null" and no exception.
    ammo.globalVariable.name = "missing";
    EXPECT_EQ(ammo.ToStringValue(), "null");
}

} // namespace
