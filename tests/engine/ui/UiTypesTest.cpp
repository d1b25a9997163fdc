/*
 * Registers the UI types, then reads the process-wide type registry back: the field keys of
 * several types in their order, the link from Text to its base Visual, and the names that enum
 * values parse from.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/camera/FieldNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(UiTypesTest, RegistersEveryTypeWithItsSceneFileKeys) {
    eng::RegisterUiTypes();
    // The second call checks that registration can be repeated; the expectations below describe
    // the state after both calls.
    eng::RegisterUiTypes();
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Canvas",
         {"sortOrder", "referenceWidth", "referenceHeight", "matchWidthOrHeight", "renderMode", "worldCamera"}},
        {"CanvasGroup", {"alpha"}},
        {"UiRect", {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"}},
        {"Image", {"raycastTarget", "color", "sprite"}},
        {"Text", {"raycastTarget", "text", "fontSize", "color", "alignment"}},
        {"Button", {"interactable"}},
        {"Slider", {"minValue", "maxValue", "value", "wholeNumbers", "direction", "interactable", "handleRect"}},
    };
    for (const auto& [type, keys] : expected)
        EXPECT_EQ(test::FieldNames::Of(type), keys) << type;

    const eng::TypeRegistry& r = eng::TypeRegistry::Instance();
    ASSERT_NE(r.Find("Visual"), nullptr);
    EXPECT_EQ(r.Find("Visual")->create, nullptr); // a base only
    EXPECT_TRUE(r.Find("Text")->IsA(*r.Find("Visual")));
    std::int64_t v = -1;
    EXPECT_TRUE(r.Enums().at("Slider.Direction")->Parse("TopToBottom", v));
    EXPECT_EQ(v, static_cast<std::int64_t>(eng::Slider::Direction::TopToBottom));
    EXPECT_TRUE(r.Enums().at("TextAlignment")->Parse("LowerRight", v));
    EXPECT_EQ(v, static_cast<std::int64_t>(eng::TextAlignment::LowerRight));
    // Compared with the number itself, so this pins the value of WorldSpace, while the two checks
    // above would follow their enum through a renumbering.
    EXPECT_TRUE(r.Enums().at("Canvas.RenderMode")->Parse("WorldSpace", v));
    EXPECT_EQ(v, 2);
}

} // namespace
