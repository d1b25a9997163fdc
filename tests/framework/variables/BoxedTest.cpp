/*
 * Pins down the box that carries variable values: which kind each C++ value gets, how strictly it
 * comes out again and how it converts. As accepts the exact kind and nothing else, while ToNumber
 * and ToText convert across kinds. The two fail differently: ToNumber throws a TypeError, ToText
 * gives an empty optional.
 */
#include "framework/variables/Boxed.h"

#include "engine/core/World.h"

#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::SpriteRef;
using Tavrin::Variables::TypeError;

TEST(BoxedTest, IntegersAndFloatsStayDistinctAndUnboxingIsStrict) {
    EXPECT_EQ(Boxed(7).GetKind(), Boxed::Kind::Int32);
    EXPECT_EQ(Boxed(std::int64_t{7}).GetKind(), Boxed::Kind::Int64);
    EXPECT_EQ(Boxed(7.0f).GetKind(), Boxed::Kind::Float);
    EXPECT_EQ(Boxed(7.0).GetKind(), Boxed::Kind::Double);
    EXPECT_EQ(Boxed("text").GetKind(), Boxed::Kind::String) << "a literal is a text, not a boolean";
    EXPECT_EQ(Boxed(nullptr).GetKind(), Boxed::Kind::None);
    EXPECT_TRUE(Boxed().IsNone());

    EXPECT_EQ(Boxed(7).As<std::int32_t>(), 7);
    EXPECT_EQ(Boxed(2.5f).As<float>(), 2.5f);
    // Even a harmless conversion is refused: a stored 7 does not come out as 7.0f. ToNumber is the
    // call that takes mixed numeric kinds.
    EXPECT_THROW((void)Boxed(7).As<float>(), TypeError);
    EXPECT_THROW((void)Boxed(7.0f).As<std::int32_t>(), TypeError);
    EXPECT_THROW((void)Boxed(1.0).As<float>(), TypeError);
    EXPECT_THROW((void)Boxed().As<bool>(), TypeError) << "none is not a value of any kind";
    EXPECT_THROW((void)Boxed(true).As<std::string>(), TypeError);
    // The message is part of the check, so the exception is caught by hand: it names the wanted
    // kind first, then the stored one.
    try {
        (void)Boxed(true).As<eng::Vector3>();
        FAIL() << "expected a TypeError";
    } catch (const TypeError& e) {
        EXPECT_STREQ(e.what(), "expected a Vector3 value, got Bool");
    }
}

TEST(BoxedTest, GeneralNumericConversion) {
    struct Case {
        Boxed value;
        float number;
    };
    const Case converts[] = {
        {Boxed(7), 7.0f},     {Boxed(std::int64_t{-3}), -3.0f},
        {Boxed(0.1f), 0.1f},  {Boxed(0.1), 0.1f},
        {Boxed(true), 1.0f},  {Boxed(false), 0.0f},
        {Boxed("2.5"), 2.5f}, {Boxed("-12"), -12.0f},
        {Boxed(), 0.0f},
    };
    for (const Case& c : converts) {
        SCOPED_TRACE(c.value.ToText().value_or("none"));
        // The comparison is exact, so the double 0.1 has to round to the very float that 0.1f is.
        EXPECT_EQ(c.value.ToNumber(), c.number);
    }
    // A text counts as a number only when all of it parses: "12 apples" is refused and not read as
    // 12. Empty text is refused too, although an empty box gives 0.
    const Boxed refused[] = {Boxed("abc"),           Boxed("12 apples"),        Boxed(""),
                             Boxed(eng::Color::red), Boxed(eng::Vector2{1, 2}), Boxed(SpriteRef{"ui/icon"})};
    for (const Boxed& b : refused) {
        SCOPED_TRACE(Boxed::KindName(b.GetKind()));
        EXPECT_THROW((void)b.ToNumber(), TypeError);
    }
}

TEST(BoxedTest, TextForms) {
    struct Case {
        Boxed value;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {Boxed(), std::nullopt},
        {Boxed(49), "49"},
        {Boxed(std::int64_t{-5000000000}), "-5000000000"},
        {Boxed(0.1f), "0.1"},
        {Boxed(-0.5), "-0.5"},
        {Boxed(50.0f), "50"},
        {Boxed(true), "true"},
        {Boxed("as is "), "as is "},
        {Boxed(eng::Color::red), "#FF0000FF"},
        {Boxed(eng::Vector2{1.5f, -2}), "1.5,-2"},
        {Boxed(eng::Vector3{0.1f, 0, 3}), "0.1,0,3"},
        {Boxed(SpriteRef{"ui/icon"}), "ui/icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Boxed::KindName(c.value.GetKind()));
        EXPECT_EQ(c.value.ToText(), c.text);
    }
}

TEST(BoxedTest, SceneObjectTextIsItsNameUntilDestroyed) {
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::SceneObject& zombie = world.CreateObject("zombie");
    // The box refers to the object and does not copy its name, so the text is gone right after
    // Destroy, before a frame has ended.
    const Boxed boxed(&zombie);
    EXPECT_EQ(boxed.GetKind(), Boxed::Kind::SceneObject);
    EXPECT_EQ(boxed.ToText(), "zombie");
    world.Destroy(zombie);
    EXPECT_EQ(boxed.ToText(), std::nullopt);
}

} // namespace
