#pragma once

#include "engine/camera/ScreenSpace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiRect.h"
#include "tests/support/WorldFixture.h"

#include <string>

namespace test {

/// A 1920 x 1080 screen with Input and the PointerDispatcher, and helpers that build UI in bottom-left pixels.
class UiFixture : public WorldFixture {
protected:
    UiFixture() : input(W()), dispatcher(W()) { W().SetService(&screen); }
    ~UiFixture() override { W().SetService<eng::Screen>(nullptr); }

    eng::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        auto& o = W().CreateObject(name);
        o.AddComponent<eng::UiRect>();
        auto& c = o.AddComponent<eng::Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }
    /// A UI object whose rect is (x, y, w, h) pixels inside a parent at the canvas origin and scale 1.
    eng::UiRect& MakeUi(const std::string& name, eng::SceneObject& parent, eng::Rect r) {
        auto& o = W().CreateObject(name);
        o.GetTransform().SetParent(&parent.GetTransform());
        auto& ui = o.AddComponent<eng::UiRect>();
        ui.anchorMin = ui.anchorMax = ui.pivot = {0, 0};
        ui.anchoredPosition = {r.x, r.y};
        ui.sizeDelta = {r.width, r.height};
        return ui;
    }
    /// A button with an image over (x, y, w, h).
    eng::Button& MakeButton(const std::string& name, eng::SceneObject& parent, eng::Rect r) {
        auto& ui = MakeUi(name, parent, r);
        ui.Object().AddComponent<eng::Image>();
        return ui.Object().AddComponent<eng::Button>();
    }

    /// Queues a pointer event at (x, y) in bottom-left pixels, as the input layer takes it (top-left).
    void Pointer(eng::PointerKind kind, float x, float y, int id = eng::MOUSE_POINTER) {
        const eng::Vector2 p = eng::ScreenToInputPoint({x, y}, 1080.0f);
        input.QueueEvent(eng::InputEvent::Pointer(kind, p, id));
    }
    void Tap(float x, float y, int id = eng::MOUSE_POINTER) {
        Pointer(eng::PointerKind::Down, x, y, id);
        Pointer(eng::PointerKind::Up, x, y, id);
    }
    std::string HitName(float x, float y) const {
        eng::SceneObject* o = dispatcher.HitTest({x, y});
        return o ? o->Name() : "none";
    }

    eng::Screen screen{1920, 1080};
    eng::Input input;
    eng::PointerDispatcher dispatcher;
};

} // namespace test
