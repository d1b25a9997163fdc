/*
 * Checks the variable as a value: its defaults, what a copy carries over, which types can be
 * saved, and the texts and numbers derived from it. A variable holds a type together with separate
 * holders such as varNum, varStr and varCol; Update writes and Get reads according to the type.
 * Copies are made in several ways (constructor, assignment, field capture and replay), and the
 * tests pin down where these agree and where tags are treated differently. The last tests turn to
 * colours, rounding and the texts of properties and designators.
 */
#include "framework/variables/Variable.h"
#include "framework/variables/GlobalTags.h"
#include "framework/variables/HexColor.h"
#include "framework/variables/NumberProperty.h"
#include "framework/variables/SOVariable.h"
#include "framework/variables/StringProperty.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/World.h"
#include "engine/scene/FieldRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;
using Tavrin::Variables::SpriteRef;
using Tavrin::Variables::Texture2DRef;
using Tavrin::Variables::TypeError;
using Tavrin::Variables::Variable;

TEST(VariableTest, NewVariableIsTypelessAndSavedWithDefaultHolders) {
    const Variable v;
    EXPECT_EQ(v.GetType(), DataType::Null);
    // save is only the wish to be saved. CanSave looks at the type, so a typeless variable reports
    // false although this flag is set.
    EXPECT_TRUE(v.save);
    EXPECT_EQ(v.tags, 0);
    EXPECT_EQ(v.varCol.value, eng::Color::white);
    EXPECT_EQ(v.varNum.value, 0.0f);
    EXPECT_TRUE(v.Get().IsNone());
    EXPECT_FALSE(v.CanSave());
}

// None and "" are different values of a String variable, and both ways of copying, by constructor
// and through the fields, must keep them apart.
TEST(VariableTest, ACopyOfAStringKeepsNoneApartFromTheEmptyText) {
    const Variable none("title", DataType::String, Boxed());
    const Variable empty("title", DataType::String, Boxed(""));
    EXPECT_TRUE(Variable(none).Get().IsNone());
    EXPECT_EQ(Variable(empty).Get().ToText(), "");
    EXPECT_TRUE(Variable().varStr.Get() == std::nullopt) << "a new holder holds none";

    // A copy through the fields, as cloning makes one.
    for (const Variable* original : {&none, &empty}) {
        // A working copy, because the originals are const and Fields is called on an object that
        // can be changed.
        Variable source = *original;
        eng::FieldCapture capture;
        source.Fields(capture);
        Variable copy;
        // Filled beforehand so that the replay has something to overwrite. If it skipped the
        // holder for none, "stale" would remain and the comparison would fail.
        copy.varStr.Set(std::string("stale"));
        eng::PlainReplayContext nothingMapped;
        eng::FieldReplay replay(capture.values.data(), capture.values.size(), nothingMapped);
        // The same Fields function records and restores, so the captured values are consumed in
        // the order in which they were written.
        copy.Fields(replay);
        EXPECT_EQ(copy.Get().ToText(), original->Get().ToText());
        EXPECT_EQ(copy.Get().IsNone(), original->Get().IsNone());
    }
}

TEST(VariableTest, IntegerWrittenToANumberReadsBackAsAFloat) {
    Variable v("total-ammo", DataType::Number, Boxed(50.0f));
    v.Update(Boxed(7));
    EXPECT_EQ(v.Get().As<float>(), 7.0f);
    // Writing none to a Number doesn't make it empty: it stores 0, so a read afterwards still
    // finds a float.
    v.Update(Boxed());
    EXPECT_EQ(v.Get().As<float>(), 0.0f) << "none gives 0";
}

TEST(VariableTest, SceneObjectReadsAsNoneOnceDestroyed) {
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::SceneObject& zombie = world.CreateObject("zombie");
    Variable v("enemy-gameobject", DataType::SceneObject, Boxed(&zombie));
    EXPECT_EQ(v.Get().As<eng::Ref<eng::SceneObject>>().Get(), &zombie);
    // The variable doesn't keep the object alive. Its reference notices the destruction, and Get
    // then gives none, not a dangling pointer.
    world.Destroy(zombie);
    EXPECT_TRUE(v.Get().IsNone());
}

TEST(VariableTest, OnlySceneObjectsAndTypelessVariablesCannotBeSaved) {
    // Starts below and ends above the saveable range of 1 to 8, so that type numbers such as -1
    // and 10, which a stored integer could hold, are checked as well.
    for (std::int32_t type = -1; type <= 10; ++type) {
        SCOPED_TRACE(type);
        Variable v;
        // The field is a plain integer, so it takes values that no enumerator has. The member and
        // the static CanSave must give the same answer for them.
        v.type = type;
        const bool saveable = type >= 1 && type <= 8;
        EXPECT_EQ(v.CanSave(), saveable);
        EXPECT_EQ(Variable::CanSave(static_cast<DataType>(type)), saveable);
    }
}

TEST(VariableTest, ACopyIsIndependentAndCarriesNoTags) {
    // The last argument sets save to false, which is not the default, so the check on the copy
    // shows that the flag is carried over.
    Variable source("speed", DataType::Number, Boxed(3.5f), false);
    source.tags = 0b101;
    Variable copy(source);
    EXPECT_EQ(copy.name, "speed");
    EXPECT_EQ(copy.GetType(), DataType::Number);
    EXPECT_FALSE(copy.save);
    EXPECT_EQ(copy.Get().As<float>(), 3.5f);
    EXPECT_EQ(copy.tags, 0) << "a working copy carries no tags";
    copy.Update(Boxed(9));
    EXPECT_EQ(source.Get().As<float>(), 3.5f);

    Variable assigned;
    assigned.tags = 2;
    // Assignment takes over the value but leaves the target's tags alone: 2 stays 2 although
    // source has 0b101.
    assigned = source;
    EXPECT_EQ(assigned.Get().As<float>(), 3.5f);
    EXPECT_EQ(assigned.tags, 2) << "assignment copies as the constructor does and keeps its own tags";

    // A declaration's private copy is the whole declaration.
    Tavrin::Variables::SOVariable declaration;
    declaration.variable = source;
    // Set after the assignment, since assigning a variable doesn't bring its tags along. Copying
    // the SOVariable does, unlike copying the Variable inside it.
    declaration.variable.tags = 0b101;
    const Tavrin::Variables::SOVariable declarationCopy(declaration);
    EXPECT_EQ(declarationCopy.variable.tags, 0b101);
}

// GetInt rounds towards minus infinity, so -0.5 gives -1 where a plain cast would give 0. NaN
// gives 0, and values beyond the int32 range are held at its limits, as casting them directly
// would be undefined behaviour.
TEST(VariableTest, GetIntFloors) {
    struct Case {
        float value;
        std::int32_t floored;
    };
    const Case cases[] = {
        {2.7f, 2},
        {-0.5f, -1},
        {-0.0f, 0},
        {3.0f, 3},
        {-3.5f, -4},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e10f, std::numeric_limits<std::int32_t>::max()},
        {-1e10f, std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Tavrin::Variables::NumberProperty property(c.value);
        EXPECT_EQ(property.GetInt(nullptr), c.floored);
    }
}

TEST(VariableTest, TagColoursAndHexColours) {
    using Tavrin::Variables::HexColor;
    using Tavrin::Variables::Tag;
    HexColor red("#f03e3e");
    const eng::Color c = red.GetColor();
    // The hex pairs are divided by 255: f0 is 240, about 0.941, and 3e is 62, about 0.243. Without
    // an alpha pair the colour is opaque.
    EXPECT_NEAR(c.r, 0.94f, 0.005f);
    EXPECT_NEAR(c.g, 0.24f, 0.005f);
    EXPECT_NEAR(c.b, 0.24f, 0.005f);
    EXPECT_EQ(c.a, 1.0f);
    // The parsed colour is cached in the object, so changing hex after the first GetColor has no
    // effect on it.
    red.hex = "#000000";
    EXPECT_EQ(red.GetColor(), c) << "parsed on the first call only";
    EXPECT_EQ(HexColor("not a colour").GetColor(), eng::Color::white);

    EXPECT_EQ(Tag::COLOR_NAMES.size(), 12u);
    EXPECT_EQ(Tag::COLOR_NAMES[11], "Orange");
    Tag tag;
    tag.color = 4; // Indigo
    EXPECT_EQ(tag.GetColor().ToHexRGB(), "#4263EB");
    // One past the last index, 11. An index outside the table gives white instead of reading
    // beyond it.
    tag.color = 12;
    EXPECT_EQ(tag.GetColor(), eng::Color::white);
    EXPECT_EQ(Tavrin::Variables::GlobalTags().tags.size(), 32u);
}

TEST(VariableTest, PropertyAndDesignatorTexts) {
    using Tavrin::Variables::PropertyOption;
    using Tavrin::Variables::StringProperty;
    using Tavrin::Variables::VariableProperty;
    struct Case {
        PropertyOption option;
        const char* text;
    };
    // Only Value prints the property's content, here "(none)" as no text is set. The other options
    // name the kind of source, and 7, which is none of the options listed here, gives "unknown".
    const Case cases[] = {{PropertyOption::Value, "(none)"},
                          {PropertyOption::UseGlobalVariable, "(Global Variable)"},
                          {PropertyOption::UseLocalVariable, "(Local Variable)"},
                          {PropertyOption::UseListVariable, "(List Variable)"},
                          {static_cast<PropertyOption>(7), "unknown"}};
    for (const Case& c : cases) {
        StringProperty property;
        property.optionIndex = c.option;
        EXPECT_EQ(property.ToString(), c.text);
    }
    EXPECT_EQ(Tavrin::Variables::NumberProperty(2.5f).ToString(), "2.5");

    VariableProperty designator;
    EXPECT_EQ(designator.ToString(), "(unknown)") << "a global helper without a name";
    designator.global.name = "total-ammo";
    EXPECT_EQ(designator.ToString(), "total-ammo");
    EXPECT_EQ(designator.GetVariableID(), "total-ammo");
    VariableProperty local(Variable::VarType::LocalVariable);
    local.local.name = "health";
    EXPECT_EQ(local.GetVariableType(), Variable::VarType::LocalVariable);
    EXPECT_EQ(local.GetVariableID(), "health");
    VariableProperty list(VariableProperty::GetVarType::ListVariable);
    list.list.select = Tavrin::Variables::ListVariables::Position::Last;
    EXPECT_EQ(list.ToString(), "list[Last]");
    // For a list the ID is the bare position, while ToString wraps it as "list[Last]".
    EXPECT_EQ(list.GetVariableID(), "Last");
    EXPECT_EQ(VariableProperty(static_cast<Variable::VarType>(5)).variableType,
              VariableProperty::GetVarType::GlobalVariable)
        << "an unknown kind leaves the default";
}

} // namespace
