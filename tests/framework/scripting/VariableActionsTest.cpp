// The variable actions on global, local and list variables: what each writes, what it reads a missing or
// mistyped variable as, and that a failing action writes nothing.
#include "framework/scripting/ActionVariableAdd.h"
#include "framework/scripting/ActionVariableDebug.h"
#include "framework/scripting/ActionVariableDivide.h"
#include "framework/scripting/ActionVariableMath.h"
#include "framework/scripting/ActionVariableMultiply.h"
#include "framework/scripting/ActionVariableRandom.h"
#include "framework/scripting/ActionVariableSubtract.h"
#include "framework/scripting/ActionVariablesAssignBool.h"
#include "framework/scripting/ActionVariablesAssignColor.h"
#include "framework/scripting/ActionVariablesAssignNumber.h"
#include "framework/scripting/ActionVariablesAssignSceneObject.h"
#include "framework/scripting/ActionVariablesAssignSprite.h"
#include "framework/scripting/ActionVariablesAssignString.h"
#include "framework/scripting/ActionVariablesAssignTexture2D.h"
#include "framework/scripting/ActionVariablesAssignVector2.h"
#include "framework/scripting/ActionVariablesAssignVector3.h"
#include "framework/scripting/ActionVariablesReset.h"
#include "framework/scripting/ActionVariablesToggleBool.h"
#include "framework/scripting/ExpressionError.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/variables/MissingReferenceError.h"
#include "framework/variables/TypeError.h"
#include "framework/variables/VariablesManager.h"

#include "framework/core/HookPlayer.h"
#include "framework/core/IActionsList.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include "tests/framework/variables/SceneVariables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tavrin::Variables;
using Tavrin::Core::ActionArray;
using Tavrin::Core::IAction;

constexpr float INF = std::numeric_limits<float>::infinity();
// This value is unequal to everything, itself included, so tests that expect it must ask
// std::isnan instead of comparing.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// Builds on a fixture that supplies the declared variables. The tests rely on "total-ammo"
// starting at 50, "title" holding "hello" and "flag" being false.
class VariableActionsTest : public test::SceneVariables {
protected:
    VariableActionsTest() { Tavrin::RegisterScriptingTypes(); }

    /// Runs `action` as an instant action for `target`; it must finish at once.
    static void Run(IAction& action, eng::SceneObject* target = nullptr) {
        // A fresh array with index 0 is enough, since the action runs alone and not as part of a
        // list.
        ActionArray array;
        EXPECT_TRUE(action.InstantExecute(target, array, 0));
    }
    // Only the name is set, because a default property already refers to a global variable.
    static VariableProperty Global(const char* name) {
        VariableProperty p;
        p.global.name = name;
        return p;
    }
    // Unlike a global, a local variable needs the object that carries it, so the kind is chosen
    // explicitly and the object is set next to the name.
    static VariableProperty Local(eng::SceneObject& object, const char* name) {
        VariableProperty p(VariableProperty::GetVarType::LocalVariable);
        p.local.name = name;
        p.local.targetObject = &object;
        return p;
    }
    // A value with no text form, such as an empty one, shows as "-", so that tests can compare it
    // like other text.
    static std::string Text(const Boxed& value) { return value.ToText().value_or("-"); }
    static float GlobalNumber(const char* name) { return VariablesManager::GetGlobal(name).As<float>(); }

    // Carries the actions that are added as components. Logged errors name this object.
    eng::SceneObject& scripts = W().CreateObject("scripts");
};

TEST_F(VariableActionsTest, ArithmeticCombinesTheNumberWithTheValueAndNotifies) {
    enum class Op { Add, Subtract, Multiply, Divide };
    struct Case {
        Op op;
        float start;
        float value;
        float after;
    };
    // Subtraction may go below zero, as 50 less 60 is -10. Division by zero isn't refused: it
    // follows floating-point rules and gives an infinity with the sign of the dividend, or
    // not-a-number for 0 by 0. The last row adds 1 to 2 to the power of 24, where neighbouring
    // floats are 2 apart, so the sum rounds back to the start.
    const Case cases[] = {
        {Op::Add, 50.0f, 2.5f, 52.5f},          {Op::Subtract, 50.0f, 60.0f, -10.0f},
        {Op::Multiply, 50.0f, 0.5f, 25.0f},     {Op::Divide, 50.0f, 4.0f, 12.5f},
        {Op::Divide, 50.0f, 0.0f, INF},         {Op::Divide, -1.0f, 0.0f, -INF},
        {Op::Divide, 0.0f, 0.0f, NOT_A_NUMBER}, {Op::Add, 16777216.0f, 1.0f, 16777216.0f}, // float sums
    };
    Listener listener;
    Listen(listener, "total-ammo");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.start) + " by " +
                     std::to_string(c.value));
        VariablesManager::SetGlobal("total-ammo", Boxed(c.start));
        // Setting the start value may notify the listener too, so its record is emptied before the
        // action runs.
        listener.seen.clear();
        ActionVariableOperationBase* action = nullptr;
        switch (c.op) {
        // Each row adds a further component to the same object. Earlier ones stay there but don't
        // interfere, since only the new action is run.
        case Op::Add:
            action = &scripts.AddComponent<ActionVariableAdd>();
            break;
        case Op::Subtract:
            action = &scripts.AddComponent<ActionVariableSubtract>();
            break;
        case Op::Multiply:
            action = &scripts.AddComponent<ActionVariableMultiply>();
            break;
        case Op::Divide:
            action = &scripts.AddComponent<ActionVariableDivide>();
            break;
        }
        action->variable = Global("total-ammo");
        action->value = c.value;
        Run(*action);
        const float after = GlobalNumber("total-ammo");
        // Not-a-number can't be matched with an equality check, so it gets its own branch.
        if (std::isnan(c.after))
            EXPECT_TRUE(std::isnan(after)) << after;
        else
            EXPECT_EQ(after, c.after);
        // Exactly one notification per run, including the row where adding 1 leaves the stored
        // number unchanged.
        EXPECT_EQ(listener.seen, (std::vector<std::string>{"total-ammo"}));
    }
}

TEST_F(VariableActionsTest, ArithmeticOnAMissingVariableReadsZeroAndWritesNothing) {
    Listener listener;
    Listen(listener, "nowhere");
    ActionVariableAdd add;
    add.variable = Global("nowhere");
    // The action still reports that it finished: a missing variable isn't an error for arithmetic.
    Run(add);
    // The write must not create the variable, and the listener registered for that name hears
    // nothing.
    EXPECT_TRUE(VariablesManager::GetGlobal("nowhere").IsNone());
    EXPECT_TRUE(listener.seen.empty());

    // The same action on a local variable of an object that does not carry it.
    add.variable = Local(scripts, "kills");
    Run(add);
    EXPECT_TRUE(VariablesManager::GetLocal(&scripts, "kills").IsNone());
}

TEST_F(VariableActionsTest, ArithmeticAndMathNeedANumberVariableAndWriteNothingOtherwise) {
    // "digits" holds the text "7": a text is not converted, whatever it says.
    for (const char* name : {"title", "digits", "flag", "tint"}) {
        SCOPED_TRACE(name);
        // Remembered as text, so that one comparison serves values of four different types.
        const std::string before = Text(VariablesManager::GetGlobal(name));
        ActionVariableMultiply multiply;
        multiply.variable = Global(name);
        ActionArray array;
        // Reading a variable of another type throws, in contrast to a missing one, which counts as
        // zero.
        EXPECT_THROW(multiply.InstantExecute(nullptr, array, 0), TypeError);
        ActionVariableMath math;
        // The wrong type sits in an input while the result variable is a proper number, so the
        // check below shows that the result isn't touched when an input fails.
        math.variable2 = Global(name);
        math.result = Global("total-ammo");
        EXPECT_THROW(math.InstantExecute(nullptr, array, 0), TypeError);
        EXPECT_EQ(Text(VariablesManager::GetGlobal(name)), before);
        EXPECT_EQ(GlobalNumber("total-ammo"), 50.0f);
    }
}

TEST_F(VariableActionsTest, MathFillsInTheThreeNumbersAndEvaluates) {
    // A row with a message expects a failure and that exact text; its value is then not used.
    struct Case {
        const char* expression;
        float result; // {0}, before
        float first;  // {1}
        float value;  // result after, when the expression can be read
        const char* message;
    };
    // The smallest and the largest positive float, the hardest to carry through text without loss.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float huge = std::numeric_limits<float>::max();
    // With 3 and 5 the first row becomes 3 * (5 - 2), which is 9. Numbers are put in as text: a
    // value of -2 after a minus gives "3 - -2", so the reader has to accept a sign before a
    // number, and not-a-number fails at its first letter, "n". Division by zero is a result, not a
    // failure. Malformed placeholders are reported separately from malformed arithmetic.
    const Case cases[] = {
        {"{0} * ({1} - 2)", 3.0f, 5.0f, 9.0f, nullptr},
        {"{0} + 1", 41.0f, 0.0f, 42.0f, nullptr},
        {"--{0}", 4.0f, 0.0f, 4.0f, nullptr},
        {"{0} - {1}", 3.0f, -2.0f, 5.0f, nullptr}, // "3 - -2"
        {"{0} - 1", -0.5f, 0.0f, -1.5f, nullptr},
        {"{1} + {2}", 0.0f, 0.1f, 0.1f, nullptr}, // an unnamed variable counts as 0
        {"{0}", tiny, 0.0f, tiny, nullptr},       // numbers travel as text and come back exactly
        {"{0}", huge, 0.0f, huge, nullptr},
        {"{0} / {1}", 1.0f, 0.0f, INF, nullptr},
        {"{1} / {1}", 1.0f, 0.0f, NOT_A_NUMBER, nullptr},
        {"{{0}}", 1.0f, 0.0f, 0.0f, "Unexpected character: {"},
        {"2 3", 1.0f, 0.0f, 0.0f, "Unexpected characters at end of expression"},
        {"1.5.2", 1.0f, 0.0f, 0.0f, "Unexpected characters at end of expression"},
        {"({0} + 1", 1.0f, 0.0f, 0.0f, "Missing close parenthesis"},
        {"{0} + 1", NOT_A_NUMBER, 0.0f, 0.0f, "Unexpected character: n"},
        {"{0} * {3}", 1.0f, 0.0f, 0.0f, "Unknown placeholder {3} in the expression (the values are {0}, {1} and {2})"},
        {"{0:F2}", 1.0f, 0.0f, 0.0f, "Unknown placeholder {0:F2} in the expression (the values are {0}, {1} and {2})"},
        {"{0} + 1}", 1.0f, 0.0f, 0.0f, "Unmatched } in the expression: {0} + 1}"},
        {"{0 + 1", 1.0f, 0.0f, 0.0f, "Unclosed { in the expression: {0 + 1"},
    };
    Locals(scripts, {Variable("a", DataType::Number, Boxed(0.0f)), Variable("b", DataType::Number, Boxed(0.0f))});
    ActionVariableMath& math = scripts.AddComponent<ActionVariableMath>();
    // One variable serves as the input {0} and as the place the result goes to, so its old value
    // is consumed by a successful run.
    math.result = Local(scripts, "a");
    // The second variable is left unset on purpose; it feeds {2}, which therefore counts as zero.
    math.variable1 = Local(scripts, "b");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " with " + std::to_string(c.result) + ", " + std::to_string(c.first));
        // Both inputs are set anew for each row, because the previous row may have overwritten the
        // first.
        VariablesManager::SetLocal(&scripts, "a", Boxed(c.result));
        VariablesManager::SetLocal(&scripts, "b", Boxed(c.first));
        math.expression = c.expression;
        ActionArray array;
        if (c.message != nullptr) {
            // Caught by hand instead of with EXPECT_THROW, so that the wording can be compared. An
            // exception of another type isn't caught here and fails the test.
            try {
                math.InstantExecute(nullptr, array, 0);
                // Reached only if the action returned normally although the expression is faulty.
                ADD_FAILURE() << "no failure";
            } catch (const ExpressionError& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
            const float kept = VariablesManager::GetLocal(&scripts, "a").As<float>();
            // The variable must keep its starting value. One row starts with not-a-number, which
            // never equals itself, so that case is accepted separately.
            EXPECT_TRUE(kept == c.result || (std::isnan(kept) && std::isnan(c.result))) << "not written: " << kept;
            // The checks below are for expressions that can be evaluated.
            continue;
        }
        EXPECT_TRUE(math.InstantExecute(nullptr, array, 0));
        const float after = VariablesManager::GetLocal(&scripts, "a").As<float>();
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(after)) << after;
        else
            EXPECT_EQ(after, c.value);
    }
}

TEST_F(VariableActionsTest, AFailingMathActionEndsItsListWithALoggedErrorAndWritesNothing) {
    eng::LogCapture capture(W().GetLog());
    auto& math = scripts.AddComponent<ActionVariableMath>();
    math.expression = "({0} + 1";
    math.result = Global("total-ammo");
    auto& add = scripts.AddComponent<ActionVariableAdd>();
    add.variable = Global("total-ammo");
    auto& list = scripts.AddComponent<Tavrin::Core::IActionsList>();
    // The failing action comes first, so the addition behind it would run if the list carried on
    // after the error.
    list.actions = {eng::Ref<IAction>(&math), eng::Ref<IAction>(&add)};
    bool finished = false;
    // Run through the list, the exception must not reach the caller: the list logs it and still
    // calls the completion callback, so whoever waits for the list isn't left hanging.
    list.Execute(nullptr, [&] { finished = true; }, {});
    EXPECT_TRUE(finished);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "'scripts'")) << "names the object";
    // The log has to carry the reason as well as the object, so the cause can be found without a
    // debugger.
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Missing close parenthesis"));
    EXPECT_EQ(GlobalNumber("total-ammo"), 50.0f) << "neither the math nor the action after it wrote";
}

TEST_F(VariableActionsTest, RandomDrawsFromTheWorldsSeededSource) {
    using Step = ActionVariableRandom::Step;
    struct Case {
        Step step;
        float min;
        float max;
        std::set<float> integers; // every value an Integer draw may give, each seen in 200 draws
    };
    // Integer draws cut both ends towards zero and leave out the upper one: 1.9 to 3.9 becomes 1
    // to 3 and gives 1 or 2. From -2.7 the lower end is -2, not -3, so the draws are -2 or -1. If
    // both ends are equal, that number itself comes back.
    const Case cases[] = {
        {Step::Integer, 1.0f, 3.0f, {1.0f, 2.0f}},
        {Step::Integer, 1.9f, 3.9f, {1.0f, 2.0f}}, // both ends taken towards zero
        {Step::Integer, -2.7f, 0.0f, {-2.0f, -1.0f}},
        {Step::Integer, 5.0f, 5.0f, {5.0f}}, // empty range: the minimum
        {Step::Decimal, 1.0f, 3.0f, {}},
        {Step::Decimal, 2.0f, 2.0f, {}},
    };
    auto& random = scripts.AddComponent<ActionVariableRandom>();
    random.variable = Global("total-ammo");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " " + std::to_string(c.min) + ".." +
                     std::to_string(c.max));
        random.step = c.step;
        random.minValue = c.min;
        random.maxValue = c.max;
        std::set<float> seen;
        // Enough draws for each possible integer to turn up, since the set is compared for
        // equality and not merely for stray values.
        for (int i = 0; i < 200; ++i) {
            Run(random);
            const float v = GlobalNumber("total-ammo");
            if (c.step == Step::Integer) {
                seen.insert(v);
            } else {
                // Decimal draws are only held to their range, ends included; with 2 to 2 this
                // forces exactly 2.
                EXPECT_GE(v, c.min);
                EXPECT_LE(v, c.max);
            }
        }
        if (c.step == Step::Integer) {
            // Equality checks two things at once: no value outside the range appeared, and none
            // inside it was left out.
            EXPECT_EQ(seen, c.integers);
        }
    }

    // The same seed gives the same draws.
    random.step = Step::Decimal;
    random.minValue = 0.0f;
    random.maxValue = 1000.0f;
    std::vector<float> first;
    std::vector<float> second;
    for (std::vector<float>* draws : {&first, &second}) {
        // Seeding again before each series puts the world's source back to the same state. Without
        // it the second series would continue from the first.
        W().SetSeed(7);
        for (int i = 0; i < 5; ++i) {
            Run(random);
            draws->push_back(GlobalNumber("total-ammo"));
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(VariableActionsTest, DebugLogsTheVariablesNameAndValue) {
    eng::LogCapture capture(W().GetLog());
    auto& debug = scripts.AddComponent<ActionVariableDebug>();
    for (const char* name : {"total-ammo", "title", "nowhere"}) {
        debug.variable = Global(name);
        Run(debug);
    }
    // Asserted before indexing. It also shows that each run logs a single entry, the one for the
    // missing variable included.
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[0].text, "total-ammo: 50");
    EXPECT_EQ(capture.Entries()[1].text, "title: hello");
    // A missing variable is logged as "null" and doesn't make the action fail.
    EXPECT_EQ(capture.Entries()[2].text, "nowhere: null");
    EXPECT_EQ(capture.Entries()[0].level, eng::LogLevel::Info);
}

TEST_F(VariableActionsTest, ResetPutsGlobalAndLocalVariablesBack) {
    Locals(scripts, {Variable("kills", DataType::Number, Boxed(0.0f))});
    VariablesManager::SetGlobal("total-ammo", Boxed(7.0f));
    VariablesManager::SetLocal(&scripts, "kills", Boxed(3.0f));
    // The action is given no variable and no object: it restores globals and locals alike.
    ActionVariablesReset reset;
    Run(reset);
    // The declared value comes back, 50 here, and not zero.
    EXPECT_EQ(GlobalNumber("total-ammo"), 50.0f);
    EXPECT_EQ(VariablesManager::GetLocal(&scripts, "kills").As<float>(), 0.0f);
}

TEST_F(VariableActionsTest, ToggleNegatesABooleanAndRefusesAnythingElse) {
    ActionVariablesToggleBool toggle;
    toggle.variable = Global("flag");
    // The flag is declared false, so the first run makes it true and the second returns it to
    // false.
    Run(toggle);
    EXPECT_TRUE(VariablesManager::GetGlobal("flag").As<bool>());
    Run(toggle);
    EXPECT_FALSE(VariablesManager::GetGlobal("flag").As<bool>());
    for (const char* name : {"nowhere", "title", "total-ammo"}) {
        SCOPED_TRACE(name);
        toggle.variable = Global(name);
        ActionArray array;
        // A missing variable is refused here too, whereas the arithmetic actions read it as zero
        // and carry on.
        EXPECT_THROW(toggle.InstantExecute(nullptr, array, 0), TypeError);
    }
    EXPECT_EQ(GlobalNumber("total-ammo"), 50.0f);
}

TEST_F(VariableActionsTest, ConstantAssignmentsWriteTheirValueWhateverTheSource) {
    eng::SceneObject& holder = W().CreateObject("holder");
    // The sprite and texture variables start empty, so their paths at the end can only come from
    // the actions.
    Locals(holder, {Variable("b", DataType::Bool, Boxed(false)), Variable("n", DataType::Number, Boxed(0.0f)),
                    Variable("c", DataType::Color, Boxed(eng::Color(0, 0, 0, 0))),
                    Variable("s", DataType::Sprite, Boxed()), Variable("t", DataType::Texture2D, Boxed())});
    auto& assignBool = scripts.AddComponent<ActionVariablesAssignBool>();
    auto& assignNumber = scripts.AddComponent<ActionVariablesAssignNumber>();
    auto& assignColor = scripts.AddComponent<ActionVariablesAssignColor>();
    auto& assignSprite = scripts.AddComponent<ActionVariablesAssignSprite>();
    auto& assignTexture = scripts.AddComponent<ActionVariablesAssignTexture2D>();
    assignBool.variable = Local(holder, "b");
    assignNumber.variable = Local(holder, "n");
    assignColor.variable = Local(holder, "c");
    assignSprite.variable = Local(holder, "s");
    assignSprite.value.path = "ui/icon";
    assignTexture.variable = Local(holder, "t");
    assignTexture.value.path = "ui/backdrop";
    // There is no player: a source that needed one would throw.
    for (IActionVariablesAssign* a : std::vector<IActionVariablesAssign*>{&assignBool, &assignNumber, &assignColor,
                                                                          &assignSprite, &assignTexture}) {
        // Asks for a source other than the constant. These actions have to disregard that choice
        // and write their own value.
        a->valueFrom = IActionVariablesAssign::ValueFrom::Player;
        Run(*a);
    }
    // No value was set for the boolean, number and colour actions, so true, 1 and opaque white are
    // their defaults.
    EXPECT_EQ(Text(VariablesManager::GetLocal(&holder, "b")), "true");
    EXPECT_EQ(Text(VariablesManager::GetLocal(&holder, "n")), "1");
    EXPECT_EQ(Text(VariablesManager::GetLocal(&holder, "c")), "#FFFFFFFF");
    EXPECT_EQ(Text(VariablesManager::GetLocal(&holder, "s")), "ui/icon");
    EXPECT_EQ(Text(VariablesManager::GetLocal(&holder, "t")), "ui/backdrop");
}

/// The sources of the text, object and vector assignments, all present: a player and an invoker placed apart, a
/// source object with local variables and a list.
class AssignSourcesTest : public VariableActionsTest {
protected:
    AssignSourcesTest() {
        player.AddComponent<Tavrin::Core::HookPlayer>();
        // The coordinates of the player and the invoker differ on every axis, so a result shows
        // whose position was used and which axes were taken.
        player.GetTransform().SetPosition({1, 2, 3});
        invoker.GetTransform().SetPosition({4, 5, 6});
        VariablesManager::SetGlobal("target", Boxed(&fixed));
        // Holds one variable for each of the four assignment types, to be read by the local
        // source.
        Locals(source, {Variable("word", DataType::String, Boxed("local")),
                        Variable("thing", DataType::SceneObject, Boxed(&invoker)),
                        Variable("place", DataType::Vector3, Boxed(eng::Vector3(7, 8, 9))),
                        Variable("spot", DataType::Vector2, Boxed(eng::Vector2(7, 8)))});
        // The targets the actions write to. Text and object start empty and the vectors start at
        // zero, which lets a test see that nothing was written.
        Locals(holder, {Variable("text", DataType::String, Boxed()), Variable("object", DataType::SceneObject, Boxed()),
                        Variable("v2", DataType::Vector2, Boxed(eng::Vector2())),
                        Variable("v3", DataType::Vector3, Boxed(eng::Vector3()))});
    }

    /// Points the action's local source at `local` on the source object, and its list source at the first
    /// item of a new list of `type` holding `item`.
    void Sources(IActionVariablesAssign& a, const char* local, DataType type, const Boxed& item) {
        a.local.name = local;
        a.local.targetObject = &source;
        eng::SceneObject& list = W().CreateObject("list");
        // The list has a single item, so the action's default selection has nothing else to pick.
        List(list, type, {item});
        a.list.targetObject = &list;
    }
    std::string HolderText(const char* name) { return Text(VariablesManager::GetLocal(&holder, name)); }

    // The name is expected in the results: a player or invoker read as text gives its object's
    // name, and an object value also shows as its name.
    eng::SceneObject& player = W().CreateObject("Hero");
    eng::SceneObject& invoker = W().CreateObject("Caller");
    eng::SceneObject& fixed = W().CreateObject("Fixed");
    eng::SceneObject& source = W().CreateObject("source");
    eng::SceneObject& holder = W().CreateObject("holder");
};

TEST_F(AssignSourcesTest, EachSourceGivesItsValue) {
    using From = IActionVariablesAssign::ValueFrom;
    struct Case {
        From from;
        const char* text;
        const char* object;
        const char* v2;
        const char* v3;
    };
    // A position assigned to a two-part vector keeps x and z and drops the height: the player at
    // 1,2,3 gives "1,3" and the invoker at 4,5,6 gives "4,6". A stored vector is taken as it is,
    // so the local "spot" of 7,8 stays "7,8".
    const Case cases[] = {
        {From::Player, "Hero", "Hero", "1,3", "1,2,3"},
        {From::Invoker, "Caller", "Caller", "4,6", "4,5,6"},
        {From::Constant, "fixed text", "Fixed", "0.5,0.25", "0.5,0.25,2"},
        {From::GlobalVariable, "hello", "Fixed", "1,2", "1,2,3"},
        {From::LocalVariable, "local", "Caller", "7,8", "7,8,9"},
        {From::ListVariable, "listed", "Hero", "9,8", "9,8,7"},
    };
    auto& text = scripts.AddComponent<ActionVariablesAssignString>();
    auto& object = scripts.AddComponent<ActionVariablesAssignSceneObject>();
    auto& v2 = scripts.AddComponent<ActionVariablesAssignVector2>();
    auto& v3 = scripts.AddComponent<ActionVariablesAssignVector3>();
    text.variable = Local(holder, "text");
    text.value = "fixed text";
    text.global.name = "title";
    // Each action is given all its sources up front, so the loop below only has to switch which
    // one is used.
    Sources(text, "word", DataType::String, Boxed("listed"));
    object.variable = Local(holder, "object");
    object.value = &fixed;
    object.global.name = "target";
    Sources(object, "thing", DataType::SceneObject, Boxed(&player));
    v2.variable = Local(holder, "v2");
    v2.value = {0.5f, 0.25f};
    // The same name exists as a local variable on the source object with the value 7,8. The global
    // row expects 1,2, which shows that the two are kept apart.
    v2.global.name = "spot";
    Sources(v2, "spot", DataType::Vector2, Boxed(eng::Vector2(9, 8)));
    v3.variable = Local(holder, "v3");
    v3.value = {0.5f, 0.25f, 2.0f};
    v3.global.name = "aim";
    Sources(v3, "place", DataType::Vector3, Boxed(eng::Vector3(9, 8, 7)));

    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        for (IActionVariablesAssign* a : std::vector<IActionVariablesAssign*>{&text, &object, &v2, &v3}) {
            a->valueFrom = c.from;
            // The second argument acts as the invoker; the Invoker row depends on it.
            Run(*a, &invoker);
        }
        EXPECT_EQ(HolderText("text"), c.text);
        EXPECT_EQ(HolderText("object"), c.object);
        EXPECT_EQ(HolderText("v2"), c.v2);
        EXPECT_EQ(HolderText("v3"), c.v3);
    }
}

TEST_F(AssignSourcesTest, AMissingPlayerOrInvokerIsAnErrorAndNothingIsWritten) {
    using From = IActionVariablesAssign::ValueFrom;
    auto& text = scripts.AddComponent<ActionVariablesAssignString>();
    auto& object = scripts.AddComponent<ActionVariablesAssignSceneObject>();
    auto& v2 = scripts.AddComponent<ActionVariablesAssignVector2>();
    auto& v3 = scripts.AddComponent<ActionVariablesAssignVector3>();
    text.variable = Local(holder, "text");
    object.variable = Local(holder, "object");
    v2.variable = Local(holder, "v2");
    v3.variable = Local(holder, "v3");
    ActionArray array;
    // The object action is left out of this loop: a missing invoker is checked only for text and
    // vectors, which need an object to take a name or a position from.
    for (IActionVariablesAssign* a : std::vector<IActionVariablesAssign*>{&text, &v2, &v3}) {
        a->valueFrom = From::Invoker;
        EXPECT_THROW(a->InstantExecute(nullptr, array, 0), MissingReferenceError);
    }
    // Removed at once instead of at the end of a frame, so the lookup that follows finds no
    // player. The fixture's reference to it must not be used from here on.
    W().DestroyImmediate(player);
    for (IActionVariablesAssign* a : std::vector<IActionVariablesAssign*>{&text, &object, &v2, &v3}) {
        a->valueFrom = From::Player;
        // An invoker is passed, so the missing player is the only possible cause of the error. The
        // object action throws here as well.
        EXPECT_THROW(a->InstantExecute(&invoker, array, 0), MissingReferenceError);
    }
    // The targets still hold what the constructor gave them: empty text and object, zero vectors.
    EXPECT_EQ(HolderText("text"), "-");
    EXPECT_EQ(HolderText("object"), "-");
    EXPECT_EQ(HolderText("v2"), "0,0");
    EXPECT_EQ(HolderText("v3"), "0,0,0");
}

TEST_F(AssignSourcesTest, TheInvokerAsASceneObjectIsWrittenWithNoInvoker) {
    // A local variable found through the invoker: the text assignment reaches it, the object assignment cannot.
    Locals(invoker, {Variable("mine", DataType::SceneObject, Boxed()), Variable("name", DataType::String, Boxed())});
    VariableProperty own(VariableProperty::GetVarType::LocalVariable);
    // The variable's owner isn't fixed but is taken from the invoker at run time, so the write
    // depends on which invoker the action hands on.
    own.local.targetType = HelperLocalVariable::Target::Invoker;
    own.local.name = "name";
    auto& text = scripts.AddComponent<ActionVariablesAssignString>();
    text.valueFrom = IActionVariablesAssign::ValueFrom::Invoker;
    text.variable = own;
    Run(text, &invoker);
    // The invoker served twice: as the source of the name and as the owner of the variable
    // written.
    EXPECT_EQ(Text(VariablesManager::GetLocal(&invoker, "name")), "Caller");

    own.local.name = "mine";
    auto& object = scripts.AddComponent<ActionVariablesAssignSceneObject>();
    object.valueFrom = IActionVariablesAssign::ValueFrom::Invoker;
    object.variable = own;
    Run(object, &invoker);
    // The run finishes, yet the variable stays empty although an invoker was passed: the write is
    // made with no invoker, so the owner isn't found and the value goes nowhere.
    EXPECT_EQ(Text(VariablesManager::GetLocal(&invoker, "mine")), "-");
    // With a fixed owner the write needs no invoker, and the same action stores the caller. Only
    // finding the variable failed before, not reading the value.
    object.variable = Local(holder, "object");
    Run(object, &invoker);
    EXPECT_EQ(HolderText("object"), "Caller");
}

} // namespace
