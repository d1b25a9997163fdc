/*
 * Pins down the names under which graphics components and enums are registered, because scene
 * files refer to them by those names. Each test first runs the registration itself, so either can
 * run alone, then reads the result back from the shared type registry or the enum tables.
 */
#include "engine/graphics/GraphicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ShapeRenderer.h"
#include "tests/engine/camera/FieldNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(GraphicsTypesTest, ComponentsAreRegisteredWithTheirSceneFileKeys) {
    eng::RegisterGraphicsTypes();
    // If a second call added the fields again, the lists below would come out too long.
    eng::RegisterGraphicsTypes(); // idempotent
    // The whole list is compared, in order: a field that is added, dropped, renamed or moved shows
    // up here, so these lists have to change together with the registration.
    EXPECT_EQ(test::FieldNames::Of("ShapeRenderer"),
              (Names{"shape", "size", "color", "material", "castShadows", "sharedMaterial"}));
    EXPECT_EQ(test::FieldNames::Of("Light"), (Names{"lightType", "color", "intensity"}));
    EXPECT_EQ(test::FieldNames::Of("RenderSettings"), (Names{"ambientColor",
                                                             "backgroundColor",
                                                             "ambientMode",
                                                             "ambientGroundColor",
                                                             "sky",
                                                             "skyZenithColor",
                                                             "skyHorizonColor",
                                                             "skyGroundColor",
                                                             "sunSize",
                                                             "sunGlow",
                                                             "fogMode",
                                                             "fogDensity",
                                                             "fogStart",
                                                             "fogEnd",
                                                             "shadows",
                                                             "shadowResolution",
                                                             "shadowStrength",
                                                             "shadowSoftness",
                                                             "shadowDistance",
                                                             "shadowBias",
                                                             "toneMapping",
                                                             "exposure"}));
    EXPECT_EQ(test::FieldNames::Of("ScopeOverlay"), (Names{"radius", "color", "lineWidth"}));
    EXPECT_EQ(test::FieldNames::Of("ShaderMaterial"), (Names{"shader", "floats", "colors"}));
    EXPECT_EQ(test::FieldNames::Of("ScreenEffectProfile"), (Names{"settings", "priority"}));
    EXPECT_EQ(test::FieldNames::Of("ScreenEffectStack"), (Names{"effects"}));
    const eng::TypeInfo* shape = eng::TypeRegistry::Instance().Find("ShapeRenderer");
    // Stops the test here, as the pointer is dereferenced on the next line.
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->IsA(*eng::TypeRegistry::Instance().Find("Behavior")));
}

TEST(GraphicsTypesTest, EnumValuesReadByName) {
    eng::RegisterGraphicsTypes();
    const auto& enums = eng::TypeRegistry::Instance().Enums();
    // Looks only at whether each enum is present under its name; the checks below then read single
    // values.
    for (const char* name : {"Shape", "Material", "LightType", "AmbientMode", "FogMode", "ToneMapping"})
        EXPECT_TRUE(enums.count(name)) << name;
    // Parse writes through v and reports success as a bool. ASSERT is used where the value is read
    // next, so a failed parse never leads to a comparison with a stale number.
    std::int64_t v = -1;
    ASSERT_TRUE(eng::EnumOf<eng::Shape>().Parse("Capsule", v));
    EXPECT_EQ(static_cast<eng::Shape>(v), eng::Shape::Capsule);
    ASSERT_TRUE(eng::EnumOf<eng::Shape>().Parse("Plane", v));
    EXPECT_EQ(static_cast<eng::Shape>(v), eng::Shape::Plane);
    ASSERT_TRUE(eng::EnumOf<eng::Material>().Parse("Unlit", v));
    EXPECT_EQ(static_cast<eng::Material>(v), eng::Material::Unlit);
    // A name outside the enum is reported by a false result; v is not looked at afterwards.
    EXPECT_FALSE(eng::EnumOf<eng::Shape>().Parse("Torus", v));
}

} // namespace
