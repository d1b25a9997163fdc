#include "framework/variables/Variable.h"

#include "engine/core/World.h"
#include "engine/scene/FieldRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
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
    EXPECT_TRUE(v.save);
    EXPECT_EQ(v.tags, 0);
    EXPECT_EQ(v.varCol.value, eng::Color::white);
    EXPECT_EQ(v.varNum.value, 0.0f);
    EXPECT_TRUE(v.Get().IsNone());
    EXPECT_FALSE(v.CanSave());
}

TEST(VariableTest, WritesConvertOrRefuseByType) {
    struct Case {
        DataType type;
        Boxed start;
        Boxed write;
        bool accepted;
        Boxed::Kind readKind;
    };
    using K = Boxed::Kind;
    const Case cases[] = {
        {DataType::Number, Boxed(1.0f), Boxed(7), true, K::Float},
        {DataType::Number, Boxed(1.0f), Boxed(true), true, K::Float},
        {DataType::Number, Boxed(1.0f), Boxed("4.5"), true, K::Float},
        {DataType::Number, Boxed(1.0f), Boxed(), true, K::Float},
        {DataType::Number, Boxed(1.0f), Boxed("four"), false, K::Float},
        {DataType::Number, Boxed(1.0f), Boxed(eng::Color::red), false, K::Float},
        {DataType::Bool, Boxed(false), Boxed(true), true, K::Bool},
        {DataType::Bool, Boxed(false), Boxed(1.0f), false, K::Bool},
        {DataType::Bool, Boxed(false), Boxed(1), false, K::Bool},
        {DataType::Bool, Boxed(false), Boxed(), false, K::Bool},
        {DataType::String, Boxed("a"), Boxed("b"), true, K::String},
        {DataType::String, Boxed("a"), Boxed(), true, K::None},
        {DataType::String, Boxed(), Boxed(""), true, K::String},
        {DataType::String, Boxed("a"), Boxed(3), false, K::String},
        {DataType::Color, Boxed(eng::Color::red), Boxed(eng::Color::blue), true, K::Color},
        {DataType::Color, Boxed(eng::Color::red), Boxed(eng::Vector3{}), false, K::Color},
        {DataType::Vector2, Boxed(eng::Vector2{1, 2}), Boxed(eng::Vector3{1, 2, 3}), false, K::Vector2},
        {DataType::Vector3, Boxed(eng::Vector3{1, 2, 3}), Boxed(eng::Vector3{4, 5, 6}), true, K::Vector3},
        {DataType::Vector3, Boxed(eng::Vector3{1, 2, 3}), Boxed(), false, K::Vector3},
        {DataType::Sprite, Boxed(SpriteRef{"a"}), Boxed(SpriteRef{"b"}), true, K::Sprite},
        {DataType::Sprite, Boxed(SpriteRef{"a"}), Boxed(Texture2DRef{"b"}), false, K::Sprite},
        {DataType::Sprite, Boxed(SpriteRef{"a"}), Boxed(), true, K::None},
        {DataType::Texture2D, Boxed(Texture2DRef{"a"}), Boxed("a"), false, K::Texture2D},
        {DataType::Null, Boxed(), Boxed(5), true, K::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(eng::EnumOf<DataType>().NameOf(static_cast<std::int64_t>(c.type))) + " <- " +
                     std::string(Boxed::KindName(c.write.GetKind())));
        Variable v("v", c.type, c.start);
        const auto before = v.Get().ToText();
        if (c.accepted) {
            EXPECT_NO_THROW(v.Update(c.write));
        } else {
            EXPECT_THROW(v.Update(c.write), TypeError);
            EXPECT_EQ(v.Get().ToText(), before) << "a refused write leaves the value";
        }
        EXPECT_EQ(v.GetType(), c.type) << "a write never changes the type";
        EXPECT_EQ(v.Get().GetKind(), c.readKind);
    }
}

TEST(VariableTest, ACopyOfAStringKeepsNoneApartFromTheEmptyText) {
    const Variable none("title", DataType::String, Boxed());
    const Variable empty("title", DataType::String, Boxed(""));
    EXPECT_TRUE(Variable(none).Get().IsNone());
    EXPECT_EQ(Variable(empty).Get().ToText(), "");
    EXPECT_TRUE(Variable().varStr.Get() == std::nullopt) << "a new holder holds none";

    // A copy through the fields, as cloning makes one.
    for (const Variable* original : {&none, &empty}) {
        Variable source = *original;
        eng::FieldCapture capture;
        source.Fields(capture);
        Variable copy;
        copy.varStr.Set(std::string("stale"));
        eng::PlainReplayContext nothingMapped;
        eng::FieldReplay replay(capture.values.data(), capture.values.size(), nothingMapped);
        copy.Fields(replay);
        EXPECT_EQ(copy.Get().ToText(), original->Get().ToText());
        EXPECT_EQ(copy.Get().IsNone(), original->Get().IsNone());
    }
}

TEST(VariableTest, IntegerWrittenToANumberReadsBackAsAFloat) {
    Variable v("total-ammo", DataType::Number, Boxed(50.0f));
    v.Update(Boxed(7));
    EXPECT_EQ(v.Get().As<float>(), 7.0f);
    v.Update(Boxed());
    EXPECT_EQ(v.Get().As<float>(), 0.0f) << "none gives 0";
}

TEST(VariableTest, SceneObjectReadsAsNoneOnceDestroyed) {
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::SceneObject& zombie = world.CreateObject("zombie");
    Variable v("enemy-gameobject", DataType::SceneObject, Boxed(&zombie));
    EXPECT_EQ(v.Get().As<eng::Ref<eng::SceneObject>>().Get(), &zombie);
    world.Destroy(zombie);
    EXPECT_TRUE(v.Get().IsNone());
}

TEST(VariableTest, OnlySceneObjectsAndTypelessVariablesCannotBeSaved) {
    for (std::int32_t type = -1; type <= 10; ++type) {
        SCOPED_TRACE(type);
        Variable v;
        v.type = type;
        const bool saveable = type >= 1 && type <= 8;
        EXPECT_EQ(v.CanSave(), saveable);
        EXPECT_EQ(Variable::CanSave(static_cast<DataType>(type)), saveable);
    }
}

} // namespace
