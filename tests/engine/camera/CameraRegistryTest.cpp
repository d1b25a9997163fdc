#include "engine/camera/CameraRegistry.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using eng::Camera;
using eng::CameraRegistry;

class CameraRegistryTest : public test::WorldFixture {
protected:
    CameraRegistryTest() : registry(std::make_unique<CameraRegistry>(W())) { Listen(); }

    void Listen() {
        W().Events().cameraShown.Add([this](Camera* c) { heard.push_back(c ? c->Name() : std::string("none")); });
    }
    Camera& Make(const char* name, float depth) {
        auto& o = W().CreateObject(name);
        // Depth is set before the enabled hook runs, as a scene load does.
        o.SetActive(false);
        Camera& c = o.AddComponent<Camera>();
        c.depth = depth;
        o.SetActive(true);
        return c;
    }
    std::string Shown() const { return registry->Shown() ? registry->Shown()->Name() : "none"; }

    std::unique_ptr<CameraRegistry> registry;
    std::vector<std::string> heard;
};

TEST_F(CameraRegistryTest, ShowsTheHighestDepthAndTiesGoToTheOneEnabledLast) {
    EXPECT_EQ(registry->Shown(), nullptr);
    ASSERT_EQ(W().GetService<CameraRegistry>(), registry.get());
    Camera& a = Make("a", 0);
    Camera& b = Make("b", 0); // tie: the later one wins
    EXPECT_EQ(Shown(), "b");
    Make("low", -1); // enabled last, but lower
    EXPECT_EQ(Shown(), "b");
    a.SetEnabled(false);
    a.SetEnabled(true); // enabled again: now the last of the tie
    EXPECT_EQ(Shown(), "a");
    b.Object().SetActive(false);
    EXPECT_EQ(Shown(), "a");
    a.SetEnabled(false);
    EXPECT_EQ(Shown(), "low");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a", "low"}));
}

TEST_F(CameraRegistryTest, ListenerHearsOnlyChangesIncludingDepthChangesAtTheEndOfTheFrame) {
    Camera& a = Make("a", 1);
    Camera& b = Make("b", 0);
    Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    b.depth = 2; // counts at the frame's late-last evaluation, not at once
    EXPECT_EQ(Shown(), "a");
    Frames(1);
    EXPECT_EQ(Shown(), "b");
    b.depth = 1; // a tie with a: b was enabled later, so nothing changes
    a.SetEnabled(false);
    a.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    W().Destroy(b.Object()); // never shown once destroyed, though it is freed only at the end of the frame
    Frames(1);
    EXPECT_EQ(Shown(), "none");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "none"}));
}

TEST_F(CameraRegistryTest, TheShownCamerasFieldOfViewIsRaisedAtTheEndOfAFrameWhenItChanges) {
    std::vector<float> fovs;
    W().Events().fieldOfViewChanged.Add([&](float fov) { fovs.push_back(fov); });
    Camera& a = Make("a", 1);
    a.fieldOfView = 40;
    Camera& b = Make("b", 0);
    b.fieldOfView = 70;
    Frames(2);
    EXPECT_EQ(fovs, (std::vector<float>{40}));
    a.fieldOfView = 30; // changed and back within a frame: no change
    a.fieldOfView = 40;
    Frames(1);
    a.fieldOfView = 20;
    Frames(1);
    a.SetEnabled(false); // another camera shown: its own field of view
    Frames(1);
    a.fieldOfView = 70;
    a.SetEnabled(true);
    Frames(1); // a cut to a camera of the same field of view is no change of it
    b.SetEnabled(false);
    a.SetEnabled(false);
    Frames(1); // none shown: nothing, and the next camera is reported whatever it holds
    a.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(fovs, (std::vector<float>{40, 20, 70, 70}));
}

TEST_F(CameraRegistryTest, AControllersSourceIsTheViewUntilARigSourceTakesOverAndAfterItLetsGo) {
    std::vector<std::string> views;
    W().Events().viewChanged.Add([&](eng::SceneObject* o) { views.push_back(o ? o->Name() : "none"); });
    Camera& main = Make("main", 0);
    eng::SceneObject& motorA = W().CreateObject("motorA");
    eng::SceneObject& motorB = W().CreateObject("motorB");
    eng::SceneObject& shot = W().CreateObject("shot");
    Frames(1);
    registry->SetControlledViewSource(main, &motorA);
    Frames(1);
    EXPECT_EQ(registry->ViewObject(), &motorA);
    registry->SetViewSource(main, &shot); // the rig cuts in: it poses the camera last
    registry->SetControlledViewSource(main, &motorB);
    Frames(1);
    EXPECT_EQ(registry->ViewObject(), &shot);
    registry->SetViewSource(main, nullptr); // the rig lets go: the controller's latest source shows
    Frames(1);
    registry->SetControlledViewSource(main, nullptr);
    Frames(1);
    EXPECT_EQ(views, (std::vector<std::string>{"main", "motorA", "shot", "motorB", "main"}));

    registry->SetControlledViewSource(main, &motorA);
    Frames(1);
    W().Destroy(motorA); // gone: the camera's own view, reported when the controller names the next source
    Frames(1);
    EXPECT_EQ(registry->ViewObject(), &main.Object());
    EXPECT_EQ(views.back(), "motorA");
}

TEST_F(CameraRegistryTest, AdoptsCamerasEnabledBeforeItWasMadeAndLetsGoOfTheService) {
    registry.reset();
    EXPECT_EQ(W().GetService<CameraRegistry>(), nullptr);
    Make("first", 0);
    Make("second", 0);
    Camera& off = Make("off", 5);
    off.SetEnabled(false); // no registry: nothing to tell, nothing breaks
    registry = std::make_unique<CameraRegistry>(W());
    heard.clear();
    EXPECT_EQ(Shown(), "second");
    ASSERT_EQ(registry->Enabled().size(), 2u);
    off.SetEnabled(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"off"}));
}

} // namespace
