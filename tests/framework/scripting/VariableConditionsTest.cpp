// The variable and list conditions: how each compares, what a missing or mistyped variable means, and the number
// condition's tolerance and rounding.
#include "framework/scripting/ConditionListVariableCount.h"
#include "framework/scripting/ConditionSceneObjectInList.h"
#include "framework/scripting/ConditionVariableBool.h"
#include "framework/scripting/ConditionVariableColor.h"
#include "framework/scripting/ConditionVariableNumber.h"
#include "framework/scripting/ConditionVariableSceneObject.h"
#include "framework/scripting/ConditionVariableSprite.h"
#include "framework/scripting/ConditionVariableString.h"
#include "framework/scripting/ConditionVariableTexture2D.h"
#include "framework/scripting/ConditionVariableVector2.h"
#include "framework/scripting/ConditionVariableVector3.h"
#include "framework/scripting/RegisterScriptingTypes.h"
#include "framework/variables/TypeError.h"
#include "framework/variables/VariablesManager.h"

#include "tests/framework/variables/SceneVariables.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

using namespace Tavrin::Variables;
using C = ConditionVariable::Comparison;

// Each test puts a value into a fresh variable or list, points a condition at it and compares the
// outcome of Check with a table row. Number comparisons also go straight to the static Holds, with
// no variable involved. Holding and Missing build the variable side of a condition, while the
// tests set the comparand themselves. Check takes the invoking object, which stays null except
// where the comparand is the invoker. Mismatches that cannot be evaluated must surface as
// TypeError rather than as false.
class VariableConditionsTest : public test::SceneVariables {
protected:
    // GoogleTest constructs a new fixture for each test, so registration runs again within one
    // process and has to tolerate being repeated.
    VariableConditionsTest() { Tavrin::RegisterScriptingTypes(); }

    /// A local variable "v" of `type` holding `value` on a new object, and a property designating it.
    VariableProperty Holding(DataType type, const Boxed& value) {
        // A new holder per call lets several properties coexist although every variable is called
        // "v".
        eng::SceneObject& holder = W().CreateObject("holder");
        Locals(holder, {Variable("v", type, value)});
        VariableProperty p(VariableProperty::GetVarType::LocalVariable);
        p.local.name = "v";
        // The property finds its holder by this pointer, not by the shared name "holder", so the
        // object must still exist when Check runs.
        p.local.targetObject = &holder;
        return p;
    }
    // Sets only the global name and leaves the lookup kind at its default. No test here creates a
    // variable called "nowhere", and none may, or the missing cases would lose their meaning.
    static VariableProperty Missing() {
        VariableProperty p;
        p.global.name = "nowhere";
        return p;
    }
};

TEST_F(VariableConditionsTest, NumberComparisons) {
    struct Case {
        C comparison;
        float a;
        float b;
        bool holds;
    };
    // Small multiples of the smallest denormal are exact, so 7 and 8 times it sit precisely on
    // either side of the bound. A millionth of such values rounds to nothing, which leaves the
    // absolute floor to decide, and the failing 8 shows that the bound is strict.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // For the first row the difference is 0.5 and the tolerance about 1.0; for 1 and 1.001 it is
    // 0.001 against about 0.000001. Rounding takes both 2.6 and 3.4 to 3. Clamping 3e9 and 4e9 to
    // the integer range would make them equal, hence that row. The last row uses equal operands so
    // that an unlisted comparison falling back to any kind of equality would be caught.
    const Case cases[] = {
        {C::Equal, 1000000.0f, 1000000.5f, true}, // within one millionth of the larger
        {C::Equal, 1.0f, 1.001f, false},
        {C::Equal, 0.0f, 7.0f * tiny, true}, // below eight times the smallest float
        {C::Equal, 0.0f, 8.0f * tiny, false},
        {C::Equal, nan, nan, false},
        {C::EqualInteger, 2.5f, 2.0f, true}, // halves go to the even neighbour
        {C::EqualInteger, 3.5f, 4.0f, true},
        {C::EqualInteger, 2.5f, 3.0f, false},
        {C::EqualInteger, -2.5f, -2.0f, true},
        {C::EqualInteger, 2.6f, 3.4f, true},
        {C::EqualInteger, 3e9f, 4e9f, false}, // beyond the integer range, still told apart
        {C::Less, 1.0f, 2.0f, true},
        {C::Less, 2.0f, 2.0f, false},
        {C::LessOrEqual, 2.0f, 2.0f, true},
        {C::LessOrEqual, 3.0f, 2.0f, false},
        {C::Greater, 3.0f, 2.0f, true},
        {C::Greater, 2.0f, 2.0f, false},
        {C::GreaterOrEqual, 2.0f, 2.0f, true},
        {C::GreaterOrEqual, 1.0f, 2.0f, false},
        {C::Less, nan, 1.0f, false},
        {static_cast<C>(9), 1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        // std::to_string prints six decimals, so both denormal rows read as 0.000000 in a failure
        // message.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.comparison)) + ": " + std::to_string(c.a) + " vs " +
                     std::to_string(c.b));
        EXPECT_EQ(ConditionVariableNumber::Holds(c.comparison, c.a, c.b), c.holds);
    }
}

TEST_F(VariableConditionsTest, NumberConditionConvertsTheVariable) {
    struct Case {
        const char* name;
        VariableProperty variable;
        float compareTo;
        bool holds;
    };
    // The comparison is left at its default, and each row pairs equal values, so what is tested is
    // the conversion to a number. The table also creates its holders up front, and they live side
    // by side during the loop.
    const Case cases[] = {
        {"number", Holding(DataType::Number, Boxed(2.5f)), 2.5f, true},
        {"text parsed", Holding(DataType::String, Boxed("7")), 7.0f, true},
        {"missing is 0", Missing(), 0.0f, true},
        {"boolean true is 1", Holding(DataType::Bool, Boxed(true)), 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConditionVariableNumber condition;
        condition.variable = c.variable;
        condition.compareTo = NumberProperty(c.compareTo);
        EXPECT_EQ(condition.Check(nullptr), c.holds);
    }
    ConditionVariableNumber words;
    // Text that does not parse is an error, unlike a missing variable, which counts as 0.
    words.variable = Holding(DataType::String, Boxed("seven"));
    EXPECT_THROW(words.Check(nullptr), TypeError);
}

TEST_F(VariableConditionsTest, BoolAndStringConditions) {
    ConditionVariableBool boolean;
    boolean.variable = Holding(DataType::Bool, Boxed(true));
    boolean.compareTo = BoolProperty(true);
    EXPECT_TRUE(boolean.Check(nullptr));
    // Only the property changes between the two checks, so the condition must read it anew each
    // time instead of keeping the first result.
    boolean.compareTo = BoolProperty(false);
    EXPECT_FALSE(boolean.Check(nullptr));
    // Unlike the number condition, this one neither gives a missing variable a default nor
    // converts a number to a boolean.
    for (VariableProperty wrong : {Missing(), Holding(DataType::Number, Boxed(1.0f))}) {
        boolean.variable = wrong;
        EXPECT_THROW(boolean.Check(nullptr), TypeError);
    }

    struct Case {
        std::optional<std::string> variable; // none: the variable holds none
        std::optional<std::string> compareTo;
        bool holds;
    };
    // The third pair is the same accented letter, once as a single code point and once as "e" plus
    // a combining accent. They look alike but differ in bytes, so strings are compared without
    // normalisation. None equals none but differs from an empty string.
    const Case cases[] = {
        {"hello", "hello", true},           {"hello", "Hello", false}, {"\xC3\xA9", "e\xCC\x81", false},
        {std::nullopt, std::nullopt, true}, {std::nullopt, "", false}, {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable.value_or("(none)") + " vs " + c.compareTo.value_or("(none)"));
        ConditionVariableString text;
        // An empty Boxed gives a variable that exists and holds nothing, which is a different case
        // from Missing.
        text.variable = Holding(DataType::String, c.variable ? Boxed(*c.variable) : Boxed());
        text.compareTo = StringProperty(c.compareTo);
        EXPECT_EQ(text.Check(nullptr), c.holds);
    }
    ConditionVariableString missing;
    missing.variable = Missing();
    EXPECT_TRUE(missing.Check(nullptr)) << "a missing variable and a property of none";
    ConditionVariableString number;
    // A number is not turned into text for the comparison, although the number condition does
    // parse text.
    number.variable = Holding(DataType::Number, Boxed(1.0f));
    EXPECT_THROW(number.Check(nullptr), TypeError);
}

TEST_F(VariableConditionsTest, ColoursAndVectorsAreEqualWithinATinySquaredDistance) {
    struct Case {
        const char* name;
        float offset; // added to one component of the property
        bool holds;
    };
    // Squared, 9e-6 is 8.1e-11, below the bound; 1e-5 is 1e-10, above it.
    const Case cases[] = {{"same", 0.0f, true}, {"9e-6 apart", 9e-6f, true}, {"1e-5 apart", 1e-5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConditionVariableColor colour;
        colour.variable = Holding(DataType::Color, Boxed(eng::Color(1, 0, 0, 1)));
        colour.compareTo = ColorProperty(eng::Color(1, c.offset, 0, 1));
        EXPECT_EQ(colour.Check(nullptr), c.holds);
        ConditionVariableVector2 v2;
        v2.variable = Holding(DataType::Vector2, Boxed(eng::Vector2(1, 2)));
        // Near 2, neighbouring floats are about 2.4e-7 apart, so the sum is rounded: 9e-6 becomes
        // about 9.06e-6, squared 8.2e-11, and 1e-5 becomes about 1.0014e-5, squared 1.003e-10.
        // Both stay on their side of the bound; a much larger base value would not guarantee that.
        v2.compareTo = Vector2Property(eng::Vector2(1, 2 + c.offset));
        EXPECT_EQ(v2.Check(nullptr), c.holds);
        ConditionVariableVector3 v3;
        v3.variable = Holding(DataType::Vector3, Boxed(eng::Vector3(0, 0, 0)));
        v3.compareTo = Vector3Property(eng::Vector3(0, 0, c.offset));
        EXPECT_EQ(v3.Check(nullptr), c.holds);
    }
    ConditionVariableColor colour;
    ConditionVariableVector2 v2;
    ConditionVariableVector3 v3;
    // A missing colour has no default, and vectors are neither cut down nor padded to the other
    // size.
    colour.variable = Missing();
    v2.variable = Holding(DataType::Vector3, Boxed(eng::Vector3()));
    v3.variable = Holding(DataType::Vector2, Boxed(eng::Vector2()));
    EXPECT_THROW(colour.Check(nullptr), TypeError);
    EXPECT_THROW(v2.Check(nullptr), TypeError);
    EXPECT_THROW(v3.Check(nullptr), TypeError);
}

TEST_F(VariableConditionsTest, ObjectsAndAssetsAreTheSameOneOrBothMissing) {
    eng::SceneObject& a = W().CreateObject("A");
    eng::SceneObject& b = W().CreateObject("B");
    eng::SceneObject& gone = W().CreateObject("Gone");
    struct Case {
        const char* name;
        eng::SceneObject* held;
        eng::SceneObject* selected;
        bool holds;
    };
    // The destroyed row has to stay last, because the loop destroys that object and later rows
    // could no longer use it.
    const Case cases[] = {
        {"same", &a, &a, true},
        {"other", &a, &b, false},
        {"none and none", nullptr, nullptr, true},
        {"none and one", nullptr, &a, false},
        {"destroyed and none", &gone, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConditionVariableSceneObject same;
        same.variable = Holding(DataType::SceneObject, c.held != nullptr ? Boxed(c.held) : Boxed());
        same.compareTo.sceneObject = c.selected;
        // Destruction comes after the variable has stored the object and before Check, so the
        // condition meets a reference to something that no longer exists and must treat it as
        // none. The test itself compares only the address.
        if (c.held == &gone) W().DestroyImmediate(gone);
        EXPECT_EQ(same.Check(nullptr), c.holds);
    }
    ConditionVariableSceneObject invoker;
    invoker.variable = Holding(DataType::SceneObject, Boxed(&b));
    // The comparand now comes from the argument of Check, so passing &b makes it match the held
    // object.
    invoker.compareTo.target = Tavrin::Core::TargetSceneObject::Target::Invoker;
    EXPECT_TRUE(invoker.Check(&b));
    invoker.variable = Holding(DataType::Number, Boxed(1.0f));
    EXPECT_THROW(invoker.Check(&b), TypeError);

    struct Asset {
        const char* held; // "" for none
        const char* property;
        bool holds;
    };
    // One table serves sprites and textures. The two references in a row are built separately, so
    // equality has to come from their contents.
    const Asset assets[] = {
        {"ui/icon", "ui/icon", true}, {"ui/icon", "ui/other", false}, {"", "", true}, {"", "ui/icon", false}};
    for (const Asset& c : assets) {
        SCOPED_TRACE(std::string(c.held) + " vs " + c.property);
        ConditionVariableSprite sprite;
        sprite.variable = Holding(DataType::Sprite, Boxed(SpriteRef{c.held}));
        sprite.compareTo = SpriteProperty(SpriteRef{c.property});
        EXPECT_EQ(sprite.Check(nullptr), c.holds);
        ConditionVariableTexture2D texture;
        texture.variable = Holding(DataType::Texture2D, Boxed(Texture2DRef{c.held}));
        texture.compareTo = Texture2DProperty(Texture2DRef{c.property});
        EXPECT_EQ(texture.Check(nullptr), c.holds);
    }
}

TEST_F(VariableConditionsTest, ListCountComparesTheItemsOfAListThatExists) {
    using LC = ConditionListVariableCount::Comparison;
    struct Case {
        LC comparison;
        std::int32_t count;
        bool holds; // for a list of one item; a missing list never holds
    };
    // The list's item count is the left operand: with one item, LessThan 2 asks whether 1 < 2.
    // LessThan 1 and GreaterThan 1 fail because both are strict.
    const Case cases[] = {
        {LC::Equals, 1, true},      {LC::Equals, 0, false},      {LC::Different, 0, true},
        {LC::Different, 1, false},  {LC::LessThan, 2, true},     {LC::LessThan, 1, false},
        {LC::GreaterThan, 0, true}, {LC::GreaterThan, 1, false}, {static_cast<LC>(7), 1, false},
    };
    eng::SceneObject& wave = W().CreateObject("wave");
    List(wave, DataType::Number, {Boxed(1.0f)});
    eng::SceneObject& bare = W().CreateObject("bare");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.comparison)) + " " + std::to_string(c.count));
        ConditionListVariableCount condition;
        condition.comparison = c.comparison;
        condition.count = c.count;
        condition.listVariable.targetObject = &wave;
        EXPECT_EQ(condition.Check(nullptr), c.holds);
        condition.listVariable.targetObject = &bare;
        // A missing list is not a list of zero items. Counted as zero, it would satisfy Equals 0,
        // Different 1 and LessThan 2, yet these must fail too.
        EXPECT_FALSE(condition.Check(nullptr));
    }
}

TEST_F(VariableConditionsTest, InListFindsThatVeryObjectInAListOfObjectsWithoutMovingTheCursor) {
    eng::SceneObject& a = W().CreateObject("A");
    eng::SceneObject& b = W().CreateObject("B");
    eng::SceneObject& c = W().CreateObject("C");
    eng::SceneObject& squad = W().CreateObject("squad");
    // The empty item in the middle makes the search for B pass over a slot without an object. The
    // returned reference is kept so that the cursor can be read after the checks.
    ListVariables& list = List(squad, DataType::SceneObject, {Boxed(&a), Boxed(), Boxed(&b)});
    eng::SceneObject& names = W().CreateObject("names");
    List(names, DataType::String, {Boxed("C")});
    // The cursor starts at a known position that differs from B's index 2, so a search that used
    // it to walk the list would show up at the end.
    list.SetInterator(0);

    ConditionSceneObjectInList condition;
    condition.listVariables.targetObject = &squad;
    struct Case {
        eng::SceneObject* object;
        eng::SceneObject* list;
        bool holds;
    };
    // Searching for none fails even though the list has an empty item. The list of names contains
    // the text "C", which must not match the object named C, and a list of another type gives
    // false instead of throwing. In the last row the target object has no list at all.
    const Case cases[] = {
        {&b, &squad, true}, {&c, &squad, false}, {nullptr, &squad, false}, {&c, &names, false}, {&a, &c, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE((k.object != nullptr ? k.object->Name() : "none") + " in " + k.list->Name());
        condition.containsObject.sceneObject = k.object;
        condition.listVariables.targetObject = k.list;
        EXPECT_EQ(condition.Check(nullptr), k.holds);
    }
    // Checked once after all rows, so neither a successful nor a failed search may have left the
    // cursor elsewhere.
    EXPECT_EQ(list.iterator, 0);
}

} // namespace
