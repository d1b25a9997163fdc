// What lies under the pointer, as the store action records it: the point and the object of a hit through the
// main camera on the default layers, and nothing written otherwise.
#include "framework/scripting/ActionStoreRaycastMouse.h"
#include "framework/scripting/RegisterScriptingTypes.h"

#include "framework/core/HookCamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include "tests/framework/core/ActionTestSupport.h"
#include "tests/framework/variables/StoreFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Tavrin::Core::ActionStoreRaycastMouse;
using Tavrin::Variables::Boxed;
using Tavrin::Variables::VariablesManager;

class ActionStoreRaycastMouseTest : public test::StoreFixture {
protected:
    ActionStoreRaycastMouseTest() {
        Tavrin::RegisterScriptingTypes();
        input = std::make_unique<eng::Input>(W());
    }
    ~ActionStoreRaycastMouseTest() override { input.reset(); }

    /// A main camera at the origin looking along +z, marked by the camera hook.
    eng::SceneObject& Camera() {
        eng::SceneObject& camera = W().CreateObject("camera");
        camera.AddComponent<eng::Camera>();
        camera.AddComponent<Tavrin::Core::HookCamera>();
        return camera;
    }
    /// A 2-unit box whose front face is at z = 9, straight ahead of the camera.
    eng::SceneObject& Wall(int layer) {
        eng::SceneObject& wall = W().CreateObject("wall");
        wall.SetLayer(layer);
        wall.GetTransform().SetPosition({0, 0, 10});
        wall.AddComponent<eng::BoxCollider>().size = {2, 2, 2};
        return wall;
    }
    /// Moves the mouse to `at` (input pixels) and runs the store action once, with `invoker` as the target.
    void Store(eng::Vector2 at, eng::SceneObject* invoker = nullptr) {
        input->QueueEvent(eng::InputEvent::Pointer(eng::PointerKind::Move, at));
        Frames(1);
        test::ListBuilder list(W(), "store");
        auto& action = list.Add<ActionStoreRaycastMouse>();
        action.storePoint.global.name = "aim";
        action.storeSceneObject.global.name = "target";
        list.Actions().ExecuteWithTarget(invoker);
        EXPECT_FALSE(list.List().isExecuting) << "finishes at once";
    }
    static std::string Aim() { return VariablesManager::GetGlobal("aim").ToText().value_or("-"); }
    static eng::SceneObject* Target() {
        const Boxed value = VariablesManager::GetGlobal("target");
        return value.Is<eng::Ref<eng::SceneObject>>() ? value.As<eng::Ref<eng::SceneObject>>().Get() : nullptr;
    }

    eng::PhysicsWorld physics{W()};
    std::unique_ptr<eng::Input> input;
};

TEST_F(ActionStoreRaycastMouseTest, AHitWritesThePointAndTheObject) {
    Camera();
    eng::SceneObject& wall = Wall(0);
    Store({640, 360});
    EXPECT_EQ(Target(), &wall);
    const Boxed aim = VariablesManager::GetGlobal("aim");
    ASSERT_TRUE(aim.Is<eng::Vector3>());
    EXPECT_NEAR(aim.As<eng::Vector3>().z, 9.0f, 1e-4f);
    EXPECT_NEAR(aim.As<eng::Vector3>().x, 0.0f, 1e-4f);
}

TEST_F(ActionStoreRaycastMouseTest, WithoutAHitNothingIsWritten) {
    struct Case {
        const char* name;
        bool camera;
        int layer;
        eng::Vector2 at;
    };
    const Case cases[] = {
        {"beside the wall", true, 0, {20, 20}},
        {"a wall on the Ignore Raycast layer", true, 2, {640, 360}},
        {"no camera hook", false, 0, {640, 360}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        eng::SceneObject* camera = tc.camera ? &Camera() : nullptr;
        eng::SceneObject& wall = Wall(tc.layer);
        const std::string before = Aim();
        Store(tc.at);
        EXPECT_EQ(Aim(), before);
        EXPECT_EQ(Target(), nullptr);
        if (camera != nullptr) W().DestroyImmediate(*camera);
        W().DestroyImmediate(wall);
    }
}

} // namespace
