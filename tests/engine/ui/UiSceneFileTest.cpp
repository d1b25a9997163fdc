/*
 * Loads a camera and a small UI from JSON text and checks that the authored fields arrive on the
 * live components. The text is parsed into a scene file, which is then instantiated into a fresh
 * world, and objects are looked up there by the ids they were given. No frame is run, so whatever
 * is checked must already hold once instantiation returns.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/World.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Scene files are how UI and cameras are authored: every key, enum value and reference must read back.
TEST(UiSceneFileTest, CameraAndUiFieldsLoadFromASceneFile) {
    // Registration comes before parsing so that type names in the text, such as "Camera" and
    // "Slider", can be matched to components.
    eng::RegisterCameraTypes();
    eng::RegisterUiTypes();
    // The slider's handleRect names "knob", an object that appears only later in the text as a
    // child of the slider's own object, so the reference has to work forwards.
    const std::string text = R"({"objects": [
      {"id": "cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 40, "depth": 2, "orthographic": true,
         "rect": {"x": 0.25, "y": 0, "width": 0.5, "height": 1}}]},
      {"id": "Canvas", "components": [{"type": "UiRect"}, {"type": "Canvas", "sortOrder": 3, "referenceHeight": 540}],
       "children": [
         {"id": "volume", "components": [
           {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 30]},
           {"type": "Image", "color": "#ff0000", "raycastTarget": false},
           {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 12, "wholeNumbers": true,
            "direction": "TopToBottom", "handleRect": {"ref": "knob"}}],
          "children": [{"id": "knob", "components": [{"type": "UiRect"}]}]},
         {"id": "label", "components": [{"type": "UiRect"}, {"type": "Text", "text": "Hi", "alignment": "MiddleCenter"}]}]}
    ]})";
    eng::World world;
    world.GetLog().SetEcho(false);
    eng::ResourceLoader res;
    std::vector<eng::LoadError> errors;
    auto file = eng::SceneFile::Parse(text, "ui.json", res, errors);
    // Stops the test here, since the next line dereferences the file. The list is tested for
    // emptiness because front() on an empty vector is undefined.
    ASSERT_TRUE(file) << (errors.empty() ? std::string() : errors.front().ToString());
    file->Instantiate(world, world.CreateScene("ui"));

    eng::Camera* cam = eng::Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->rect, eng::Rect(0.25f, 0, 0.5f, 1));

    // No Screen service: 1280 x 720.
    EXPECT_FLOAT_EQ(world.FindObject("Canvas")->GetComponent<eng::Canvas>()->ScaleFactor(), 720.0f / 540.0f);
    eng::Slider* s = world.FindObject("volume")->GetComponent<eng::Slider>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->direction, eng::Slider::Direction::TopToBottom);
    EXPECT_EQ(s->Value(), 10.0f); // an authored value out of range is clamped when the slider comes alive
    // Compares the component itself, not just the object: a reference written as an object id
    // resolves to the UiRect on that object.
    ASSERT_EQ(s->handleRect.Get(), world.FindObject("knob")->GetComponent<eng::UiRect>());
    // Value 10 of 0 to 10 is fraction 1, which top to bottom reverses to 1 - 1 = 0. The knob's
    // anchors are not authored and would otherwise keep their centred default, so 0 shows that the
    // slider placed its handle while loading.
    EXPECT_EQ(s->handleRect->anchorMin.y, 0.0f); // at the maximum, which is the bottom end
    EXPECT_FALSE(world.FindObject("volume")->GetComponent<eng::Image>()->raycastTarget);
    eng::Text* label = world.FindObject("label")->GetComponent<eng::Text>();
    EXPECT_EQ(label->text, "Hi");
    EXPECT_EQ(label->alignment, eng::TextAlignment::MiddleCenter);
    // The text sets no font size, so this is the default of a field left out of the file.
    EXPECT_EQ(label->fontSize, 14);
}

} // namespace
