// What a variable does with each kind of value written to it, and what a typed property makes of each kind of
// variable it reads.
#include "framework/variables/BoolProperty.h"
#include "framework/variables/ColorProperty.h"
#include "framework/variables/NumberProperty.h"
#include "framework/variables/SceneObjectProperty.h"
#include "framework/variables/SpriteProperty.h"
#include "framework/variables/StringProperty.h"
#include "framework/variables/Texture2DProperty.h"
#include "framework/variables/Variable.h"
#include "framework/variables/Vector2Property.h"
#include "framework/variables/Vector3Property.h"

#include "tests/framework/variables/StoreFixture.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;
using Tavrin::Variables::PropertyOption;
using Tavrin::Variables::SpriteRef;
using Tavrin::Variables::Texture2DRef;
using Tavrin::Variables::TypeError;
using Tavrin::Variables::Variable;
using K = Boxed::Kind;

// One row of the write table. readKind and readText describe the variable after the write in both
// outcomes, so a refused row repeats its start value there: number_word starts at 1, is refused
// the text "four" and must still read as 1.
struct WriteCase {
    const char* name;
    DataType type;
    Boxed start;
    Boxed write;
    // False means Update must throw TypeError. True only means that it doesn't throw: null_int is
    // accepted, yet its value stays none.
    bool accepted;
    // The kind can differ from the declared type, since a String, Sprite or SceneObject variable
    // that holds none reads back as K::None.
    K readKind;
    // An empty optional stands for none and "" for an empty text; string_none and string_empty
    // differ in exactly this.
    std::optional<std::string> readText; // the value read back, as text
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of WriteCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state of its own: the test body builds a new Variable for each row, so the rows can't
// affect each other and their order is free.
class VariableWrite : public ::testing::TestWithParam<WriteCase> {};

// Runs one row: build the variable, try the write, then check type, kind and text. The three final
// checks run for accepted and refused writes alike, which is what proves that a refusal has no
// side effect.
TEST_P(VariableWrite, ConvertsOrRefusesByTypeAndNeverChangesTheType) {
    const WriteCase& c = GetParam();
    Variable v("v", c.type, c.start);
    // Taken from the variable and not from c.start, because construction may already have
    // converted the start value. Get().ToText() gives an optional, so a none that stays none
    // compares as equal too.
    const std::optional<std::string> before = v.Get().ToText();
    if (c.accepted) {
        EXPECT_NO_THROW(v.Update(c.write));
    } else {
        EXPECT_THROW(v.Update(c.write), TypeError);
        EXPECT_EQ(v.Get().ToText(), before) << "a refused write leaves the value";
    }
    // A write converts the value to the variable's type and not the reverse: Boxed(7) written to a
    // Number leaves the type Number and reads back as a Float.
    EXPECT_EQ(v.GetType(), c.type);
    EXPECT_EQ(v.Get().GetKind(), c.readKind);
    EXPECT_EQ(v.Get().ToText(), c.readText);
}

// Shared by several rows, as a start value in some and as a written value in others. The text form
// includes alpha, hence "#FF0000FF" for red in the refused rows.
const Boxed RED(eng::Color::red);
const Boxed BLUE(eng::Color::blue);
// Components are joined by a comma without padding zeros, so this one reads back as "1.5,-2" and
// V3 as "0.1,0,3".
const Boxed V2(eng::Vector2{1.5f, -2.0f});
const Boxed V3(eng::Vector3{0.1f, 0.0f, 3.0f});

// Start values are mostly chosen to differ from the expected result, so that a write which did
// nothing would show: number_true and number_false start at 5 because they must end at 1 and 0,
// and number_none starts at 1 because none becomes 0. The last argument turns the row's name into
// the test's name, and googletest needs those to be unique within the suite, so give a new row a
// name of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, VariableWrite,
    ::testing::Values(
        // Numbers take every number, booleans and numeric texts, and store a 32-bit float.
        WriteCase{"number_int", DataType::Number, Boxed(1.0f), Boxed(7), true, K::Float, "7"},
        WriteCase{"number_int64", DataType::Number, Boxed(1.0f), Boxed(std::int64_t{-3}), true, K::Float, "-3"},
        WriteCase{"number_float", DataType::Number, Boxed(1.0f), Boxed(0.1f), true, K::Float, "0.1"},
        WriteCase{"number_double", DataType::Number, Boxed(1.0f), Boxed(0.1), true, K::Float, "0.1"},
        WriteCase{"number_true", DataType::Number, Boxed(5.0f), Boxed(true), true, K::Float, "1"},
        WriteCase{"number_false", DataType::Number, Boxed(5.0f), Boxed(false), true, K::Float, "0"},
        WriteCase{"number_text", DataType::Number, Boxed(1.0f), Boxed("-4.5"), true, K::Float, "-4.5"},
        WriteCase{"number_none", DataType::Number, Boxed(1.0f), Boxed(), true, K::Float, "0"},
        WriteCase{"number_word", DataType::Number, Boxed(1.0f), Boxed("four"), false, K::Float, "1"},
        WriteCase{"number_empty_text", DataType::Number, Boxed(1.0f), Boxed(""), false, K::Float, "1"},
        WriteCase{"number_colour", DataType::Number, Boxed(1.0f), RED, false, K::Float, "1"},
        WriteCase{"number_vector", DataType::Number, Boxed(1.0f), V2, false, K::Float, "1"},
        // Texts take texts and none, which stays apart from the empty text.
        WriteCase{"string_text", DataType::String, Boxed("a"), Boxed("b"), true, K::String, "b"},
        WriteCase{"string_none", DataType::String, Boxed("a"), Boxed(), true, K::None, std::nullopt},
        WriteCase{"string_empty", DataType::String, Boxed(), Boxed(""), true, K::String, ""},
        WriteCase{"string_number", DataType::String, Boxed("a"), Boxed(3), false, K::String, "a"},
        WriteCase{"string_bool", DataType::String, Boxed("a"), Boxed(true), false, K::String, "a"},
        // Booleans, colours and vectors take exactly their kind; none is refused.
        WriteCase{"bool_bool", DataType::Bool, Boxed(false), Boxed(true), true, K::Bool, "true"},
        WriteCase{"bool_float", DataType::Bool, Boxed(false), Boxed(1.0f), false, K::Bool, "false"},
        WriteCase{"bool_int", DataType::Bool, Boxed(false), Boxed(1), false, K::Bool, "false"},
        WriteCase{"bool_text", DataType::Bool, Boxed(false), Boxed("true"), false, K::Bool, "false"},
        WriteCase{"bool_none", DataType::Bool, Boxed(false), Boxed(), false, K::Bool, "false"},
        WriteCase{"colour_colour", DataType::Color, RED, BLUE, true, K::Color, "#0000FFFF"},
        WriteCase{"colour_vector", DataType::Color, RED, V3, false, K::Color, "#FF0000FF"},
        WriteCase{"colour_none", DataType::Color, RED, Boxed(), false, K::Color, "#FF0000FF"},
        WriteCase{"vector2_vector2", DataType::Vector2, Boxed(eng::Vector2{}), V2, true, K::Vector2, "1.5,-2"},
        WriteCase{"vector2_vector3", DataType::Vector2, V2, V3, false, K::Vector2, "1.5,-2"},
        WriteCase{"vector3_vector3", DataType::Vector3, Boxed(eng::Vector3{}), V3, true, K::Vector3, "0.1,0,3"},
        WriteCase{"vector3_vector2", DataType::Vector3, V3, V2, false, K::Vector3, "0.1,0,3"},
        WriteCase{"vector3_none", DataType::Vector3, V3, Boxed(), false, K::Vector3, "0.1,0,3"},
        // Asset references take their own kind or none.
        WriteCase{"sprite_sprite", DataType::Sprite, Boxed(SpriteRef{"a"}), Boxed(SpriteRef{"b"}), true, K::Sprite,
                  "b"},
        WriteCase{"sprite_texture", DataType::Sprite, Boxed(SpriteRef{"a"}), Boxed(Texture2DRef{"b"}), false, K::Sprite,
                  "a"},
        WriteCase{"sprite_none", DataType::Sprite, Boxed(SpriteRef{"a"}), Boxed(), true, K::None, std::nullopt},
        WriteCase{"texture_text", DataType::Texture2D, Boxed(Texture2DRef{"a"}), Boxed("a"), false, K::Texture2D, "a"},
        WriteCase{"texture_texture", DataType::Texture2D, Boxed(), Boxed(Texture2DRef{"t"}), true, K::Texture2D, "t"},
        WriteCase{"object_none", DataType::SceneObject, Boxed(), Boxed(), true, K::None, std::nullopt},
        WriteCase{"object_text", DataType::SceneObject, Boxed(), Boxed("Body"), false, K::None, std::nullopt},
        // A typeless variable ignores writes.
        WriteCase{"null_int", DataType::Null, Boxed(), Boxed(5), true, K::None, std::nullopt}),
    [](const ::testing::TestParamInfo<WriteCase>& p) { return test::ParamName(p.param.name); });

// Conversion happens when a value goes in, not when it comes out. Get with a type argument returns
// an optional that is empty for none, and throws TypeError when the stored kind is another one.
TEST(VariableUnbox, GetAsTIsStrictAndNoneStaysNone) {
    // The constructor converts like a write does: the integer 7 is held as the float 7.0, which is
    // why the int32 read below is refused although an integer was passed in.
    const Variable ammo("total-ammo", DataType::Number, Boxed(7));
    EXPECT_EQ(ammo.Get<float>(), 7.0f) << "an integer written is a float read";
    EXPECT_THROW((void)ammo.Get<std::int32_t>(), TypeError);
    // A Number accepts a boolean on write, but it is kept as 1 or 0 and can't be read back as a
    // boolean.
    EXPECT_THROW((void)ammo.Get<bool>(), TypeError);
    const Variable title("title", DataType::String, Boxed());
    // None isn't a type mismatch here: the result is an empty optional and no exception, so
    // callers have to tell the two outcomes apart.
    EXPECT_EQ(title.Get<std::string>(), std::nullopt);
    EXPECT_THROW((void)Variable("flag", DataType::Bool, Boxed(true)).Get<std::string>(), TypeError);
    EXPECT_EQ(Variable("tint", DataType::Color, RED).Get<eng::Color>(), eng::Color::red);
}

// A property bound to a global variable: value types need exactly their kind, reference types take none.
enum class Prop { Number, Bool, String, Color, Vector2, Vector3, Sprite, Texture2D, SceneObject };

// One row of the read table: which property type reads which declared variable, and the text
// expected from Read.
struct ReadCase {
    const char* variable; // of the "store" declarations
    Prop property;
    const char* shown; // the value read, as the property names it; "TypeError" when refused
};

// Used for both the failure output and the test names. The enumerator's value is the array index,
// so Prop::Color, which is 3, gives "Color".
const char* PropName(Prop p) {
    // Must keep the order and length of Prop. An enumerator added there without a name here would
    // index past the end of this array.
    constexpr const char* NAMES[] = {"Number",  "Bool",   "String",    "Color",      "Vector2",
                                     "Vector3", "Sprite", "Texture2D", "SceneObject"};
    return NAMES[static_cast<int>(p)];
}

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << PropName(c.property) << "Property <- " << c.variable;
}

// Reads a global variable through a property of type P and returns the result as text, with
// "TypeError" standing for a refusal. One template serves the whole table because the property
// types share the members used here.
template <class P> std::string Read(const char* name) {
    P property;
    // With this option GetValue takes its result from the global variable named below and not from
    // the property's own value.
    property.optionIndex = PropertyOption::UseGlobalVariable;
    property.global.name = name;
    try {
        // No invoker is needed, as a global variable is found by name alone. The result is kept in
        // the property's own value so that ToString can format it below.
        property.value = property.GetValue(nullptr);
    } catch (const TypeError&) {
        // Only a type refusal becomes text that a row can expect; another exception would leave
        // this function and fail the test.
        return "TypeError";
    }
    // ToString describes the source as long as the property is bound, for example "(Global
    // Variable)". Back on Value it prints the value just read.
    property.optionIndex = PropertyOption::Value;
    return property.ToString();
}

// Takes the parameter through WithParamInterface because StoreFixture already brings in the
// googletest base class; TestWithParam would add that base a second time.
class PropertyRead : public test::StoreFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PropertyRead, UnboxesTheVariableStrictly) {
    const ReadCase& c = GetParam();
    using namespace Tavrin::Variables;
    std::string shown;
    // The property type is a template argument and must be known at compile time, so the row's
    // run-time Prop has to be mapped to an instantiation by hand. A new Prop needs a case here, or
    // shown stays empty.
    switch (c.property) {
    case Prop::Number:
        shown = Read<NumberProperty>(c.variable);
        break;
    case Prop::Bool:
        shown = Read<BoolProperty>(c.variable);
        break;
    case Prop::String:
        shown = Read<StringProperty>(c.variable);
        break;
    case Prop::Color:
        shown = Read<ColorProperty>(c.variable);
        break;
    case Prop::Vector2:
        shown = Read<Vector2Property>(c.variable);
        break;
    case Prop::Vector3:
        shown = Read<Vector3Property>(c.variable);
        break;
    case Prop::Sprite:
        shown = Read<SpriteProperty>(c.variable);
        break;
    case Prop::Texture2D:
        shown = Read<Texture2DProperty>(c.variable);
        break;
    case Prop::SceneObject:
        shown = Read<SceneObjectProperty>(c.variable);
        break;
    }
    EXPECT_EQ(shown, c.shown);
}

// A missing variable reads as none: Number and Color refuse that, while String gives "(none)". The
// "digits" row shows that a numeric text, which a Number variable would accept on write, isn't
// converted on read. Booleans appear as "False" here, but as "false" in the text of a Boxed value.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertyRead,
    ::testing::Values(ReadCase{"total-ammo", Prop::Number, "50"}, ReadCase{"flag", Prop::Number, "TypeError"},
                      ReadCase{"digits", Prop::Number, "TypeError"}, // a numeric text
                      ReadCase{"missing", Prop::Number, "TypeError"}, ReadCase{"flag", Prop::Bool, "False"},
                      ReadCase{"total-ammo", Prop::Bool, "TypeError"}, ReadCase{"title", Prop::String, "hello"},
                      ReadCase{"subtitle", Prop::String, ""}, ReadCase{"caption", Prop::String, "(none)"},
                      ReadCase{"missing", Prop::String, "(none)"}, ReadCase{"total-ammo", Prop::String, "TypeError"},
                      ReadCase{"tint", Prop::Color, "#FF0000FF"}, ReadCase{"missing", Prop::Color, "TypeError"},
                      ReadCase{"spot", Prop::Vector2, "1,2"}, ReadCase{"aim", Prop::Vector2, "TypeError"},
                      ReadCase{"aim", Prop::Vector3, "1,2,3"}, ReadCase{"icon", Prop::Sprite, "ui/icon"},
                      ReadCase{"title", Prop::Sprite, "TypeError"}, ReadCase{"icon", Prop::Texture2D, "TypeError"},
                      ReadCase{"target", Prop::SceneObject, "(none)"},
                      ReadCase{"title", Prop::SceneObject, "TypeError"}),
    [](const ::testing::TestParamInfo<ReadCase>& p) {
        // The test name is made of property and variable, so the same pair may appear only once in
        // the table.
        return test::ParamName(PropName(p.param.property), p.param.variable);
    });

} // namespace
