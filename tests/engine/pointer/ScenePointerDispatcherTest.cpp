#include "engine/pointer/ScenePointerDispatcher.h"

#include "engine/camera/Camera.h"
#include "engine/camera/ScreenSpace.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiRect.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::PointerKind;
using eng::ScenePointerData;
using eng::Vector2;
using eng::Vector3;
using Notes = std::vector<std::string>;

/// Writes every scene pointer event it receives into a shared list as "kind object pointer button".
class Recorder : public eng::Behavior,
                 public eng::IScenePointerEnterHandler,
                 public eng::IScenePointerExitHandler,
                 public eng::IScenePointerDownHandler,
                 public eng::IScenePointerUpHandler,
                 public eng::IScenePointerClickHandler {
public:
    void OnScenePointerEnter(const ScenePointerData& d) override { Note("enter", d); }
    void OnScenePointerExit(const ScenePointerData& d) override { Note("exit", d); }
    void OnScenePointerDown(const ScenePointerData& d) override { Note("down", d); }
    void OnScenePointerUp(const ScenePointerData& d) override { Note("up", d); }
    void OnScenePointerClick(const ScenePointerData& d) override { Note("click", d); }

    Notes* notes = nullptr;
    std::vector<ScenePointerData> data;
    std::function<void(const char*)> then;

private:
    void Note(const char* kind, const ScenePointerData& d) {
        notes->push_back(std::string(kind) + " " + Name() + " " + std::to_string(d.pointerId) + " " +
                         std::to_string(d.button));
        data.push_back(d);
        if (then) then(kind);
    }
};

class ClickOnly : public eng::Behavior, public eng::IScenePointerClickHandler {
public:
    void OnScenePointerClick(const ScenePointerData&) override { notes->push_back("click-only " + Name()); }
    Notes* notes = nullptr;
};

class Thrower : public eng::Behavior, public eng::IScenePointerClickHandler {
public:
    void OnScenePointerClick(const ScenePointerData&) override { throw std::runtime_error("boom"); }
};

/// A 1280 x 720 screen, input, the UI's and the scene's pointer dispatchers, physics, and the main camera at the
/// origin looking along +z.
class ScenePointerTest : public test::WorldFixture {
protected:
    ScenePointerTest() : input(W()), ui(W()), physics(W()), scene(W()) {
        W().SetService(&screen);
        auto& o = W().CreateObject("Camera");
        o.SetTag("MainCamera");
        camera = &o.AddComponent<eng::Camera>();
    }
    ~ScenePointerTest() override { W().SetService<eng::Screen>(nullptr); }

    /// A 2 x 2 x 2 box collider at `position`, with a Recorder unless `record` is false.
    eng::SceneObject& Box(const std::string& name, Vector3 position, bool record = true,
                          eng::SceneObject* parent = nullptr) {
        auto& o = W().CreateObject(name);
        if (parent) o.GetTransform().SetParent(&parent->GetTransform());
        o.GetTransform().SetPosition(position);
        o.AddComponent<eng::BoxCollider>().size = {2, 2, 2};
        if (record) RecorderOn(o);
        return o;
    }
    Recorder& RecorderOn(eng::SceneObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.notes = &notes;
        return r;
    }
    /// Where a world point is on the screen, in input pixels (top-left origin).
    Vector2 PixelOf(Vector3 point) const {
        const Vector3 s = camera->WorldToScreenPoint(point);
        return eng::ScreenToInputPoint({s.x, s.y}, 720.0f);
    }
    void Pointer(PointerKind kind, Vector2 p, int id = eng::MOUSE_POINTER, int button = 0) {
        input.QueueEvent(eng::InputEvent::Pointer(kind, p, id, button));
    }
    /// One frame, then the notes it produced.
    Notes Frame() {
        notes.clear();
        Frames(1);
        return notes;
    }

    static constexpr Vector2 CENTRE{640, 360};
    static constexpr Vector2 CORNER{5, 5}; // nothing there

    eng::Screen screen{1280, 720};
    eng::Input input;
    eng::PointerDispatcher ui;
    eng::PhysicsWorld physics;
    eng::ScenePointerDispatcher scene;
    eng::Camera* camera = nullptr;
    Notes notes;
};

TEST_F(ScenePointerTest, TheMouseEntersPressesClicksAndExitsACollider) {
    eng::SceneObject& box = Box("box", {0, 0, 10});
    Recorder& r = *box.GetComponent<Recorder>();
    EXPECT_EQ(W().GetService<eng::ScenePointerDispatcher>(), &scene);
    EXPECT_EQ(Frame(), Notes{}) << "no mouse yet";

    Pointer(PointerKind::Move, CENTRE);
    EXPECT_EQ(Frame(), Notes{"enter box -1 0"});
    EXPECT_EQ(scene.ObjectUnder(eng::MOUSE_POINTER), &box);
    EXPECT_EQ(Frame(), Notes{}) << "staying over it is no news";

    Pointer(PointerKind::Down, CENTRE);
    EXPECT_EQ(Frame(), Notes{"down box -1 0"});
    Pointer(PointerKind::Up, CENTRE);
    EXPECT_EQ(Frame(), (Notes{"up box -1 0", "click box -1 0"}));
    const ScenePointerData& click = r.data.back();
    EXPECT_EQ(click.object, &box);
    EXPECT_EQ(click.collider, box.GetComponent<eng::BoxCollider>());
    EXPECT_NEAR(click.worldPosition.z, 9.0f, 1e-4f) << "where the ray entered the box";
    EXPECT_NEAR(click.worldNormal.z, -1.0f, 1e-5f);
    EXPECT_EQ(click.position.x, 640.0f);
    EXPECT_EQ(click.position.y, 360.0f) << "bottom-left pixels";

    Pointer(PointerKind::Move, CORNER);
    EXPECT_EQ(Frame(), Notes{"exit box -1 0"});
    EXPECT_EQ(r.data.back().object, nullptr) << "an exit says where the pointer went: nowhere";
    EXPECT_EQ(scene.ObjectUnder(eng::MOUSE_POINTER), nullptr);

    // Right and middle buttons press and click as well, each on its own.
    Pointer(PointerKind::Down, CENTRE, eng::MOUSE_POINTER, 1);
    Pointer(PointerKind::Down, CENTRE, eng::MOUSE_POINTER, 2);
    EXPECT_EQ(Frame(), (Notes{"enter box -1 0", "down box -1 1", "down box -1 2"}));
    Pointer(PointerKind::Up, CENTRE, eng::MOUSE_POINTER, 2);
    EXPECT_EQ(Frame(), (Notes{"up box -1 2", "click box -1 2"}));
    Pointer(PointerKind::Up, CENTRE, eng::MOUSE_POINTER, 1);
    EXPECT_EQ(Frame(), (Notes{"up box -1 1", "click box -1 1"}));
}

TEST_F(ScenePointerTest, AClickNeedsTheSameHandlerAtBothEnds) {
    Box("a", {-3, 0, 10});
    Box("b", {3, 0, 10});
    const Vector2 a = PixelOf({-3, 0, 9});
    const Vector2 b = PixelOf({3, 0, 9});
    Pointer(PointerKind::Down, a);
    Frame();
    Pointer(PointerKind::Move, b);
    EXPECT_EQ(Frame(), (Notes{"exit a -1 0", "enter b -1 0"}));
    Pointer(PointerKind::Up, b);
    EXPECT_EQ(Frame(), Notes{"up a -1 0"}) << "the up goes to the press, the click to nobody";

    // A press over nothing clicks nothing where it ends.
    Pointer(PointerKind::Down, CORNER);
    EXPECT_EQ(Frame(), Notes{"exit b -1 0"});
    Pointer(PointerKind::Up, a);
    EXPECT_EQ(Frame(), Notes{"enter a -1 0"});
}

TEST_F(ScenePointerTest, AWidgetThatTakesPointersHidesTheSceneBehindIt) {
    Box("box", {0, 0, 10});
    auto& canvas = W().CreateObject("Canvas");
    canvas.AddComponent<eng::UiRect>();
    canvas.AddComponent<eng::Canvas>();
    auto& panel = W().CreateObject("Panel");
    panel.GetTransform().SetParent(&canvas.GetTransform());
    auto& rect = panel.AddComponent<eng::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {540, 260};
    rect.sizeDelta = {200, 200}; // over the middle of the screen
    auto& image = panel.AddComponent<eng::Image>();
    int clicks = 0;
    panel.AddComponent<eng::Button>().onClick.Add([&clicks] { ++clicks; });

    Pointer(PointerKind::Move, CENTRE);
    Pointer(PointerKind::Down, CENTRE);
    Pointer(PointerKind::Up, CENTRE);
    EXPECT_EQ(Frame(), Notes{});
    EXPECT_EQ(clicks, 1) << "the UI took the press";
    EXPECT_TRUE(scene.PointerOverUi(eng::MOUSE_POINTER));
    EXPECT_EQ(scene.ObjectUnder(eng::MOUSE_POINTER), nullptr);
    EXPECT_TRUE(scene.Raycast(CENTRE).has_value()) << "the ray itself ignores the UI";

    // A widget that takes no pointers lets them through; one that comes back in the way ends the hover.
    image.raycastTarget = false;
    EXPECT_EQ(Frame(), Notes{"enter box -1 0"});
    EXPECT_FALSE(scene.PointerOverUi(eng::MOUSE_POINTER));
    image.raycastTarget = true;
    EXPECT_EQ(Frame(), Notes{"exit box -1 0"});

    // A finger is over the UI where its touch is.
    Pointer(PointerKind::Down, CENTRE, 4);
    Frames(1);
    EXPECT_TRUE(scene.PointerOverUi(4));
    EXPECT_FALSE(scene.PointerOverUi(5)) << "no such finger";
}

TEST_F(ScenePointerTest, CollidersBelowAHandlerReportToItKindByKind) {
    auto& parent = W().CreateObject("parent");
    RecorderOn(parent);
    Box("left", {-1.5f, 0, 10}, false, &parent);
    eng::SceneObject& right = Box("right", {1.5f, 0, 10}, false, &parent);
    auto& own = right.AddComponent<ClickOnly>();
    own.notes = &notes;

    Pointer(PointerKind::Move, PixelOf({-1.5f, 0, 9}));
    EXPECT_EQ(Frame(), Notes{"enter parent -1 0"});
    EXPECT_EQ(scene.ObjectUnder(eng::MOUSE_POINTER), W().FindObject("left")) << "the object hit, not the handler";
    Pointer(PointerKind::Move, PixelOf({1.5f, 0, 9}));
    EXPECT_EQ(Frame(), Notes{}) << "from child to child under one handler: no exit, no enter";

    // The child's own click handler is nearer than the parent's; the parent still takes down and up.
    Pointer(PointerKind::Down, PixelOf({1.5f, 0, 9}));
    Pointer(PointerKind::Up, PixelOf({1.5f, 0, 9}));
    EXPECT_EQ(Frame(), (Notes{"down parent -1 0", "up parent -1 0", "click-only right"}));

    Pointer(PointerKind::Move, CORNER);
    EXPECT_EQ(Frame(), Notes{"exit parent -1 0"});
}

TEST_F(ScenePointerTest, AFingerHoversOnlyWhileDownAndPointersKeepTheirArrivalOrder) {
    Box("a", {-3, 0, 10});
    Box("b", {3, 0, 10});
    const Vector2 a = PixelOf({-3, 0, 9});
    const Vector2 b = PixelOf({3, 0, 9});

    Pointer(PointerKind::Down, a, 0);
    EXPECT_EQ(Frame(), (Notes{"enter a 0 0", "down a 0 0"}));
    EXPECT_EQ(scene.ObjectUnder(0), W().FindObject("a"));
    Pointer(PointerKind::Up, a, 0);
    EXPECT_EQ(Frame(), (Notes{"up a 0 0", "click a 0 0", "exit a 0 0"}));
    EXPECT_EQ(scene.ObjectUnder(0), nullptr);

    // A tap within one frame is seen whole; the mouse and two fingers, in the order their events came.
    Pointer(PointerKind::Down, b, 7);
    Pointer(PointerKind::Move, a);
    Pointer(PointerKind::Down, a, 3);
    Pointer(PointerKind::Up, b, 7);
    EXPECT_EQ(Frame(), (Notes{"enter b 7 0", "down b 7 0", "enter a 3 0", "down a 3 0", "up b 7 0", "click b 7 0",
                              "exit b 7 0", "enter a -1 0"}));
    // A finger dragged off its object leaves it, and its up clicks nothing.
    Pointer(PointerKind::Move, CORNER, 3);
    EXPECT_EQ(Frame(), Notes{"exit a 3 0"});
    Pointer(PointerKind::Up, CORNER, 3);
    EXPECT_EQ(Frame(), Notes{"up a 3 0"});
    // A cancelled touch ends without a click.
    Pointer(PointerKind::Down, b, 1);
    Frame();
    Pointer(PointerKind::Cancel, b, 1);
    EXPECT_EQ(Frame(), (Notes{"up b 1 0", "exit b 1 0"}));
}

TEST_F(ScenePointerTest, ObjectsMovingUnderAStillPointerEnterAndExit) {
    eng::SceneObject& box = Box("box", {0, 0, 10});
    Pointer(PointerKind::Move, CENTRE);
    EXPECT_EQ(Frame(), Notes{"enter box -1 0"});
    box.GetTransform().SetPosition({20, 0, 10});
    EXPECT_EQ(Frame(), Notes{"exit box -1 0"});
    camera->GetTransform().SetRotation(eng::Quaternion::LookRotation({20, 0, 10}));
    EXPECT_EQ(Frame(), Notes{"enter box -1 0"}) << "the camera turned to it";
    box.SetActive(false);
    EXPECT_EQ(Frame(), Notes{}) << "a switched-off handler hears nothing";
    box.SetActive(true);
    EXPECT_EQ(Frame(), Notes{"enter box -1 0"});
    W().Destroy(box);
    EXPECT_EQ(Frame(), Notes{});
    EXPECT_EQ(scene.ObjectUnder(eng::MOUSE_POINTER), nullptr);
}

TEST_F(ScenePointerTest, TheRayIsTheMainCamerasWithinItsViewAndTakesTriggers) {
    eng::SceneObject& box = Box("box", {0, 0, 10});
    box.GetComponent<eng::BoxCollider>()->isTrigger = true;
    Pointer(PointerKind::Move, CENTRE);
    EXPECT_EQ(Frame(), Notes{"enter box -1 0"}) << "trigger volumes are hit";

    box.SetLayer(W().IGNORE_RAYCAST_LAYER);
    EXPECT_EQ(Frame(), Notes{"exit box -1 0"});
    box.SetLayer(0);
    EXPECT_EQ(Frame(), Notes{"enter box -1 0"});

    camera->Object().SetTag("Untagged");
    EXPECT_EQ(Frame(), Notes{"exit box -1 0"}) << "no main camera, no ray";
    camera->Object().SetTag("MainCamera");
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(Frame(), Notes{}) << "its view is now the right half of the screen";
    // A box where the rays through the two pixels beside the view's left edge go: only the inner one is cast.
    box.GetTransform().SetPosition(camera->ScreenToWorldPoint({640, 360, 10}));
    EXPECT_TRUE(scene.Raycast({641, 360}).has_value());
    EXPECT_FALSE(scene.Raycast({639, 360}).has_value());

    // The ray ends on the far plane, which an oblique ray reaches later than the far distance along it.
    camera->rect = {0, 0, 1, 1};
    box.GetTransform().SetPosition({4, 0, 10}); // its face at z = 9, about 9.85 from the eye along the ray
    const Vector2 side = PixelOf({4, 0, 9});
    camera->farClipPlane = 9.2f;
    EXPECT_TRUE(scene.Raycast(side).has_value());
    camera->farClipPlane = 8.9f;
    EXPECT_FALSE(scene.Raycast(side).has_value()) << "the face is beyond the far plane";
}

TEST_F(ScenePointerTest, HandlersRunThroughTheGuard) {
    eng::SceneObject& box = Box("box", {0, 0, 10});
    box.AddComponent<Thrower>();
    auto& second = RecorderOn(box);
    eng::LogCapture log(W().GetLog());
    Pointer(PointerKind::Down, CENTRE);
    Pointer(PointerKind::Up, CENTRE);
    EXPECT_EQ(Frame(), (Notes{"enter box -1 0", "enter box -1 0", "down box -1 0", "down box -1 0", "up box -1 0",
                              "up box -1 0", "click box -1 0", "click box -1 0"}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Exception in scene pointer handler of 'box': boom"));

    // A handler that destroys its object on the down: the press's up and click find nobody, and nothing breaks.
    second.then = [&](const char* kind) {
        if (std::string(kind) == "down") W().Destroy(box);
    };
    Pointer(PointerKind::Down, CENTRE);
    Pointer(PointerKind::Up, CENTRE);
    EXPECT_EQ(Frame(), (Notes{"down box -1 0", "down box -1 0"}));
    EXPECT_EQ(Frame(), Notes{});
}

} // namespace
