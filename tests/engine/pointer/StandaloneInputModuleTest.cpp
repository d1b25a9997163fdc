/*
 * Checks which object the module names under the mouse or a touching finger. The fixture registers
 * a screen with the world and builds input, pointer dispatch and physics on it, and the tests then
 * place cameras, boxes and a canvas at run time. Pointer events are queued and take effect in the
 * next frame, so each event is followed by a frame before its result is asked for. Changes to
 * raycasters and to the panel are expected to show in the next query, with no frame between.
 */
#include "engine/pointer/StandaloneInputModule.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pointer/Physics2DPointerRaycaster.h"
#include "engine/pointer/PhysicsPointerRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiRect.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::Vector2;
using eng::Vector3;

/// A 1280 x 720 screen, input, the UI's pointer dispatch and physics, and a module on an object of its own.
class StandaloneInputModuleTest : public test::WorldFixture {
protected:
    StandaloneInputModuleTest() : input(W()), ui(W()), physics(W()) {
        W().SetService(&screen);
        module = &W().CreateObject("EventSystem").AddComponent<eng::StandaloneInputModule>();
    }
    // The world is usable before this class's members are built and outlives them, so the pointer
    // to `screen` has to be withdrawn while the screen still exists.
    ~StandaloneInputModuleTest() override { W().SetService<eng::Screen>(nullptr); }

    eng::SceneObject& Camera(const std::string& name, Vector3 at) {
        auto& o = W().CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<eng::Camera>();
        return o;
    }
    void Box(const std::string& name, Vector3 at) {
        auto& o = W().CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<eng::BoxCollider>().size = {2, 2, 2};
    }
    // Gives the name rather than the pointer, so a failed check prints which object was hit; a
    // null result reads as "none".
    std::string Under(int pointer) const {
        const eng::SceneObject* o = module->ObjectUnderPointer(pointer);
        return o ? o->Name() : "none";
    }
    // The queued move counts only once a frame has run, hence the frame here.
    void Mouse(Vector2 at) {
        input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, at));
        Frames(1);
    }

    static constexpr Vector2 CENTRE{640, 360};

    eng::Screen screen{1280, 720};
    eng::Input input;
    eng::PointerDispatcher ui;
    eng::PhysicsWorld physics;
    eng::StandaloneInputModule* module = nullptr;
};

TEST_F(StandaloneInputModuleTest, SceneObjectsAreFoundOnlyThroughRaycastersAndTheNearestHitWins) {
    // Each camera sees a box of its own straight ahead: the near one 9 away, the far one 49.
    eng::SceneObject& near = Camera("Near", {0, 0, 0});
    // The cameras stand 10 apart in x and the boxes are 2 wide, so the ray through the centre of
    // one view passes the other's box. For the far pair the hit is at z = 30 - 1 = 29, which is 49
    // from z = -20.
    eng::SceneObject& far = Camera("Far", {10, 0, -20});
    Box("NearBox", {0, 0, 10});
    Box("FarBox", {10, 0, 30});
    EXPECT_EQ(Under(eng::MOUSE_POINTER), "none") << "the mouse has no position yet";
    Mouse(CENTRE);
    EXPECT_EQ(Under(eng::MOUSE_POINTER), "none") << "no raycaster";

    far.AddComponent<eng::Physics2DPointerRaycaster>();
    EXPECT_EQ(Under(eng::MOUSE_POINTER), "none") << "there are no 2-D colliders";
    far.AddComponent<eng::PhysicsPointerRaycaster>();
    EXPECT_EQ(Under(eng::MOUSE_POINTER), "FarBox");
    // The near raycaster is added last and still wins, so distance decides here and not the order
    // of adding.
    near.AddComponent<eng::PhysicsPointerRaycaster>();
    EXPECT_EQ(Under(eng::MOUSE_POINTER), "NearBox");
    near.GetComponent<eng::PhysicsPointerRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Under(eng::MOUSE_POINTER), "FarBox");
}

TEST_F(StandaloneInputModuleTest, TheInterfaceComesFirstAndFingersCountWhileTheyTouch) {
    Camera("Cam", {0, 0, 0}).AddComponent<eng::PhysicsPointerRaycaster>();
    Box("Box", {0, 0, 10});
    auto& canvas = W().CreateObject("HUD");
    canvas.AddComponent<eng::UiRect>();
    canvas.AddComponent<eng::Canvas>();
    auto& panel = W().CreateObject("Panel");
    panel.GetTransform().SetParent(&canvas.GetTransform());
    // On the 1280 x 720 screen this spans 590 to 690 across and 310 to 410 down, so CENTRE falls
    // inside it, in front of the box.
    panel.AddComponent<eng::UiRect>().sizeDelta = {100, 100}; // centred on the screen
    panel.AddComponent<eng::Image>();

    const int finger = 2;
    // A finger that has not touched yet has no position, so nothing is under it.
    EXPECT_EQ(Under(finger), "none");
    input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Down, CENTRE, finger));
    Frames(1);
    EXPECT_EQ(Under(finger), "Panel");
    // With the panel inactive the same touch reaches the box behind it, without a new event.
    panel.SetActive(false);
    EXPECT_EQ(Under(finger), "Box");
    input.QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Up, CENTRE, finger));
    Frames(1);
    EXPECT_EQ(Under(finger), "Box") << "in the frame it lifts";
    Frames(1);
    EXPECT_EQ(Under(finger), "none");
}

} // namespace
