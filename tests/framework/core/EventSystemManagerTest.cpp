/*
 * JSON scenes are loaded into a live world to check how the event system manager reacts to what
 * each scene holds. It takes the place of the first event system and input module it finds, hooks
 * a camera on scene load and gives it the raycasters it lacks, and reports which object lies under
 * a pointer. The order of calls matters: the replacement test loads its scene before first asking
 * for the manager, while the other two wake the manager before loading. Pointer events are only
 * queued, so a frame has to run before a query can see them.
 */
#include "tests/framework/core/InputFixture.h"

#include "framework/core/EventSystemManager.h"
#include "framework/core/HookCamera.h"

#include "engine/pointer/EventSystem.h"
#include "engine/pointer/Physics2DPointerRaycaster.h"
#include "engine/pointer/PhysicsPointerRaycaster.h"
#include "engine/pointer/StandaloneInputModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tavrin::Core::EventSystemManager;
using Tavrin::Core::HookCamera;

// Adds a compact way to compare raycasters to the fixture's scene loading, input queue and frame
// stepping.
class EventSystemManagerTest : public test::InputFixture {
protected:
    /// The objects of the camera hook's object, by their raycasters' kinds.
    static std::string Raycasters(const eng::SceneObject& o) {
        // Counts the components instead of looking for one, so a duplicate shows up: a second 3-D
        // raycaster would read "2 3d, 1 2d".
        return std::to_string(o.GetComponents<eng::PhysicsPointerRaycaster>().size()) + " 3d, " +
               std::to_string(o.GetComponents<eng::Physics2DPointerRaycaster>().size()) + " 2d";
    }
};

TEST_F(EventSystemManagerTest, ReplacesTheFirstEventSystemAndModuleWithItsOwn) {
    // Two complete pairs are in the scene before the manager is first asked for, and only the
    // first names a selected object, so the test can tell which pair was replaced and whose
    // setting was carried over.
    ASSERT_TRUE(LoadScene("Old", R"(
        {"id": "menu", "name": "Menu"},
        {"id": "es1", "name": "EventSystem", "components": [
          {"type": "EventSystem", "firstSelected": {"ref": "menu"}}, {"type": "StandaloneInputModule"}]},
        {"id": "es2", "name": "EventSystem2", "components": [
          {"type": "EventSystem"}, {"type": "StandaloneInputModule"}]})"));
    // References to the objects stay usable below because only components are taken off them; the
    // objects themselves remain.
    eng::SceneObject& first = *W().FindObject("EventSystem");
    eng::SceneObject& second = *W().FindObject("EventSystem2");

    EventSystemManager* manager = EventSystemManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(first.GetComponents<eng::EventSystem>().empty());
    EXPECT_TRUE(first.GetComponents<eng::StandaloneInputModule>().empty());
    EXPECT_EQ(second.GetComponents<eng::EventSystem>().size(), 1u) << "only the first of each kind goes";
    EXPECT_EQ(second.GetComponents<eng::StandaloneInputModule>().size(), 1u);

    const eng::EventSystem* own = manager->Object().GetComponent<eng::EventSystem>();
    ASSERT_NE(own, nullptr);
    // The selection of the removed event system must survive the replacement, or the menu would
    // lose its initial focus.
    EXPECT_EQ(own->firstSelected.Get(), W().FindObject("Menu"));
    // The module in use is the framework's own type, on the manager's own object, not one borrowed
    // from the scene.
    EXPECT_EQ(manager->inputModule.Get(), manager->Object().GetComponent<Tavrin::Core::TavrinStandaloneInputModule>());
    EXPECT_EQ(EventSystemManager::Instance(), manager);
}

TEST_F(EventSystemManagerTest, EachSceneLoadHooksACameraAndGivesItBothRaycastersOnce) {
    // The manager has to be awake before the first load, since the camera is hooked in response to
    // the load and no further call is made before the checks.
    EventSystemManager::Instance()->Wakeup();
    // The tagged object wins over a camera found earlier.
    ASSERT_TRUE(LoadScene("Tagged", R"(
        {"id": "other", "name": "OtherCamera", "components": [{"type": "Camera"}]},
        {"id": "main", "name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]})"));
    // The hook is asked for again after each load, because every load replaces the previous scene
    // and its camera. The check is fatal as the next lines dereference the result.
    ASSERT_NE(HookCamera::Instance(), nullptr);
    EXPECT_EQ(HookCamera::Instance()->Object().Name(), "Main");
    EXPECT_EQ(Raycasters(HookCamera::Instance()->Object()), "1 3d, 1 2d");
    // Repeats the initialization on a camera that is already hooked and equipped, which must leave
    // both counts at one.
    EventSystemManager::Instance()->RequireInit();
    EXPECT_EQ(Raycasters(HookCamera::Instance()->Object()), "1 3d, 1 2d") << "nothing is added twice";

    // No tag: the first camera; it already has a 3-D raycaster and gets only the 2-D one.
    ASSERT_TRUE(LoadScene("Untagged", R"(
        {"id": "a", "name": "A"},
        {"id": "cam", "name": "Cam", "components": [{"type": "Camera"}, {"type": "PhysicsPointerRaycaster"}]})"));
    ASSERT_NE(HookCamera::Instance(), nullptr);
    EXPECT_EQ(HookCamera::Instance()->Object().Name(), "Cam");
    // The 3-D raycaster counted here is the one the scene declared; a blind add would give "2 3d,
    // 1 2d".
    EXPECT_EQ(Raycasters(HookCamera::Instance()->Object()), "1 3d, 1 2d");

    // The hook of the previous scene's camera must not linger when the new scene offers no camera
    // to take its place.
    ASSERT_TRUE(LoadScene("NoCamera", R"({"id": "a", "name": "A"})"));
    EXPECT_EQ(HookCamera::Instance(), nullptr);
}

TEST_F(EventSystemManagerTest, TellsWhatIsUnderAPointerAndWhetherItIsInterface) {
    EventSystemManager::Instance()->Wakeup();
    ASSERT_TRUE(LoadScene("Mixed", R"(
        {"id": "cam", "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"id": "box", "name": "Box", "position": [0, 0, 10], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
        {"id": "hud", "name": "HUD", "components": [{"type": "UiRect"}, {"type": "Canvas"}], "children": [
          {"id": "button", "name": "Button", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
            {"type": "Image"}, {"type": "Button"}]}]})"));
    EventSystemManager& manager = *EventSystemManager::Instance();
    const int finger = 4;
    struct Place {
        const char* what;
        eng::Vector2 at; ///< input pixels
        const char* object;
        bool ui;
    };
    // Input y runs down from the top of the 1280 by 720 screen, while the button is anchored and
    // pivoted at the bottom left. At one canvas unit per pixel it covers x 0 to 100 and y 620 to
    // 720, so (50, 670) is its centre. (640, 360) is the screen's centre, where the box lies
    // straight ahead of the camera.
    const Place places[] = {
        {"the button, in front of the box", {50, 670}, "Button", true},
        {"the box, in the middle of the view", {640, 360}, "Box", false},
        {"nothing", {1200, 100}, nullptr, false},
    };
    // The finger stays down through the whole loop so that it has event data to query. This event
    // is handled in the same frame as the first move, which is queued after it.
    Pointer(eng::PointerKind::Down, {640, 360}, finger);
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        Pointer(eng::PointerKind::Move, p.at, finger);
        Frames(1);
        const eng::SceneObject* under = manager.GetPointerObject(finger);
        // A missing object is turned into the name "none" on both sides, so a mismatch prints
        // readable names and a null is never dereferenced.
        EXPECT_EQ(under ? under->Name() : "none", p.object ? p.object : "none");
        EXPECT_EQ(manager.IsPointerOverUI(finger), p.ui);
    }
    Pointer(eng::PointerKind::Up, {640, 360}, finger);
    // The release is handled in the first of these frames; the check after the second doesn't
    // depend on the data vanishing in the very same frame.
    Frames(2);
    EXPECT_EQ(manager.GetPointerObject(finger), nullptr) << "a lifted finger has no event data";
    EXPECT_EQ(manager.GetPointerObject(eng::MOUSE_POINTER), nullptr) << "nor has a mouse that never moved";
}

} // namespace
