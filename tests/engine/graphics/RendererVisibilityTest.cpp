#include "engine/graphics/RendererVisibility.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/VisibilityHandler.h"
#include "engine/input/Screen.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Vector3;
using Notes = std::vector<std::string>;

/// Writes "name entered" and "name left" into a shared list, and runs `then` after each.
class Watcher : public eng::Behavior, public eng::IVisibilityHandler {
public:
    void OnEnteredView() override { Note("entered"); }
    void OnLeftView() override { Note("left"); }

    Notes* notes = nullptr;
    std::function<void()> then;

private:
    void Note(const char* what) {
        notes->push_back(Name() + " " + what);
        if (then) then();
    }
};

class Thrower : public eng::Behavior, public eng::IVisibilityHandler {
public:
    void OnEnteredView() override { throw std::runtime_error("boom"); }
};

/// Moves its object in the late update, after every update, as a camera controller would move things.
class LateMover : public eng::Behavior {
public:
    void OnLateUpdate() override {
        if (move) GetTransform().SetPosition(to);
        move = false;
    }
    bool move = false;
    Vector3 to;
};

/// A camera at the origin looking along +z (60° high, 16:9, 0.3 to 1000), the registry and the visibility.
class RendererVisibilityTest : public test::WorldFixture {
protected:
    RendererVisibilityTest() {
        W().SetService(&screen);
        camera = &W().CreateObject("Camera").AddComponent<eng::Camera>();
        registry = std::make_unique<eng::CameraRegistry>(W());
        visibility = std::make_unique<eng::RendererVisibility>(W());
    }
    ~RendererVisibilityTest() override {
        visibility.reset();
        registry.reset();
        W().SetService<eng::Screen>(nullptr);
    }

    /// A unit box at `position` with a Watcher.
    Watcher& Shape(const std::string& name, Vector3 position) {
        auto& o = W().CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<eng::ShapeRenderer>();
        auto& w = o.AddComponent<Watcher>();
        w.notes = &notes;
        return w;
    }
    eng::ShapeRenderer& RendererOf(Watcher& w) { return *w.Object().GetComponent<eng::ShapeRenderer>(); }
    /// One frame, then the notes it produced.
    Notes Frame() {
        notes.clear();
        Frames(1);
        return notes;
    }

    eng::Screen screen{1280, 720};
    eng::Camera* camera = nullptr;
    std::unique_ptr<eng::CameraRegistry> registry;
    std::unique_ptr<eng::RendererVisibility> visibility;
    Notes notes;
};

TEST_F(RendererVisibilityTest, AnObjectMovingInAndOutOfViewIsToldOnce) {
    // The right edge of the view is at x = z * 1.0264 (tan 30° times 16/9).
    struct Step {
        const char* what;
        Vector3 position;
        Notes notes;
        bool visible;
    };
    const Step steps[] = {
        {"ahead", {0, 0, 10}, {"box entered"}, true},
        {"farther ahead", {0, 0, 50}, {}, true},
        {"behind", {0, 0, -10}, {"box left"}, false},
        {"off to the right", {100, 0, 10}, {}, false},
        {"half over the right edge", {10.5f, 0, 10}, {"box entered"}, true},
        {"just past the right edge", {12.0f, 0, 10}, {"box left"}, false},
        {"beyond the far plane", {0, 0, 1000.6f}, {}, false},
        {"reaching over the far plane", {0, 0, 999.9f}, {"box entered"}, true},
        {"straddling the camera", {0, 0, 0}, {}, true},
        {"below", {0, -50, 10}, {"box left"}, false},
    };
    Watcher& w = Shape("box", {0, 0, -100});
    EXPECT_EQ(Frame(), Notes{});
    for (const Step& s : steps) {
        w.GetTransform().SetPosition(s.position);
        EXPECT_EQ(Frame(), s.notes) << s.what;
        EXPECT_EQ(visibility->IsVisible(RendererOf(w)), s.visible) << s.what;
    }
}

TEST_F(RendererVisibilityTest, SwitchingTheRendererOrItsObjectOffLeavesTheView) {
    Watcher& w = Shape("box", {0, 0, 10});
    EXPECT_EQ(Frame(), Notes{"box entered"});

    RendererOf(w).SetEnabled(false);
    EXPECT_EQ(Frame(), Notes{"box left"});
    EXPECT_FALSE(visibility->IsVisible(RendererOf(w)));
    RendererOf(w).SetEnabled(true);
    EXPECT_EQ(Frame(), Notes{"box entered"});

    // Off and on again within one frame: nothing happened as far as the view goes.
    RendererOf(w).SetEnabled(false);
    RendererOf(w).SetEnabled(true);
    EXPECT_EQ(Frame(), Notes{});

    // A switched-off object's behaviours hear nothing; the renderer is out of view all the same.
    w.Object().SetActive(false);
    EXPECT_EQ(Frame(), Notes{});
    EXPECT_FALSE(visibility->IsVisible(RendererOf(w)));
    w.Object().SetActive(true);
    EXPECT_EQ(Frame(), Notes{"box entered"});

    // A handler switched off hears nothing; one destroyed with its object is never called.
    w.SetEnabled(false);
    w.GetTransform().SetPosition({0, 0, -10});
    EXPECT_EQ(Frame(), Notes{});
    w.SetEnabled(true);
    w.GetTransform().SetPosition({0, 0, 10});
    EXPECT_EQ(Frame(), Notes{"box entered"});
    W().Destroy(w.Object());
    EXPECT_EQ(Frame(), Notes{});
}

TEST_F(RendererVisibilityTest, AnyEnabledCameraWithAViewportSees) {
    Watcher& w = Shape("box", {0, 0, -10}); // behind the first camera
    auto& back = W().CreateObject("Back").AddComponent<eng::Camera>();
    back.GetTransform().SetRotation(eng::Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(Frame(), Notes{"box entered"});
    back.SetEnabled(false);
    EXPECT_EQ(Frame(), Notes{"box left"});
    back.SetEnabled(true);
    EXPECT_EQ(Frame(), Notes{"box entered"});
    back.rect = {0.2f, 0.2f, 0.0f, 0.5f}; // draws nothing
    EXPECT_EQ(Frame(), Notes{"box left"});

    // Without a registry the enabled cameras are found in the world.
    back.rect = {0, 0, 1, 1};
    registry.reset();
    EXPECT_EQ(Frame(), Notes{"box entered"});
    back.Object().SetActive(false);
    EXPECT_EQ(Frame(), Notes{"box left"});
    (void)w;
}

TEST_F(RendererVisibilityTest, NoticesComeInEnableOrderAfterEverythingHasMoved) {
    Watcher& a = Shape("a", {0, 0, -10});
    Watcher& b = Shape("b", {0, 0, -10});
    Watcher& c = Shape("c", {0, 0, -10});
    RendererOf(a).SetEnabled(false);
    EXPECT_EQ(Frame(), Notes{});
    RendererOf(a).SetEnabled(true); // listed again, after c
    RendererOf(b).SetEnabled(false);
    RendererOf(b).SetEnabled(true); // off and on within a frame: b keeps its place
    EXPECT_EQ(Frame(), Notes{});

    // Moved into view by a late update: the end-of-frame evaluation already sees it.
    auto& mover = b.Object().AddComponent<LateMover>();
    mover.to = {0, 0, 20};
    mover.move = true;
    a.GetTransform().SetPosition({0, 0, 10});
    c.GetTransform().SetPosition({1, 0, 10});
    // A handler that moves objects changes the next evaluation, not the notices of this one.
    c.then = [&] { a.GetTransform().SetPosition({0, 0, -10}); };
    EXPECT_EQ(Frame(), (Notes{"b entered", "c entered", "a entered"}));
    c.then = nullptr;
    EXPECT_EQ(Frame(), Notes{"a left"});
}

TEST_F(RendererVisibilityTest, AThrowingHandlerEndsOnlyItsOwnCall) {
    Watcher& w = Shape("box", {0, 0, 10});
    w.Object().AddComponent<Thrower>();
    auto& second = w.Object().AddComponent<Watcher>();
    second.notes = &notes;
    eng::LogCapture log(W().GetLog());
    EXPECT_EQ(Frame(), (Notes{"box entered", "box entered"}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Exception in visibility handler of 'box': boom"));
}

TEST(RendererVisibility, AdoptsTheRenderersAlreadyEnabled) {
    eng::World world;
    world.GetLog().SetEcho(false);
    world.CreateObject("Camera").AddComponent<eng::Camera>();
    auto& o = world.CreateObject("box");
    o.GetTransform().SetPosition({0, 0, 10});
    auto& r = o.AddComponent<eng::ShapeRenderer>();
    eng::RendererVisibility visibility(world);
    EXPECT_EQ(world.GetService<eng::RendererVisibility>(), &visibility);
    EXPECT_FALSE(visibility.IsVisible(r)) << "not evaluated yet";
    world.Step(1.0f / 60);
    EXPECT_TRUE(visibility.IsVisible(r));
}

} // namespace
