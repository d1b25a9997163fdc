/*
 * Keeps a World's enabled motor types and camera controllers and steps them from one frame hook.
 * Motor types go first because the controllers then follow the poses they have just computed. Both
 * passes walk snapshots of weakly held entries, so the lists may change while a step runs.
 */
#include "framework/camera/CameraUpdates.h"

#include "framework/camera/CameraController.h"
#include "framework/camera/ICameraMotorType.h"

#include "engine/core/Guarded.h"
#include "engine/core/World.h"

#include <algorithm>
#include <memory>

namespace Tavrin::Camera {

namespace {
// Compares addresses and does nothing when the item is absent. Removing one match is enough, since
// the Add methods erase before they append and so keep the lists free of duplicates.
template <class T> void Erase(std::vector<T*>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}
} // namespace

CameraUpdates& CameraUpdates::Of(eng::World& world) {
    if (CameraUpdates* updates = Find(world)) return *updates;
    // The hook owns the list, so it lives exactly as long as the World's hooks.
    std::shared_ptr<CameraUpdates> owned(new CameraUpdates(world));
    // Registered so that later calls of Of find this list instead of adding a second hook, which
    // would step a second list.
    world.SetService<CameraUpdates>(owned.get());
    world.AddFrameHook(eng::FramePhase::LateCamera, [owned] { owned->Run(); });
    return *owned;
}

CameraUpdates* CameraUpdates::Find(const eng::World& world) {
    return world.GetService<CameraUpdates>();
}

void CameraUpdates::AddMotorType(ICameraMotorType& type) {
    Erase(types_, type);
    types_.push_back(&type);
}

void CameraUpdates::RemoveMotorType(ICameraMotorType& type) {
    Erase(types_, type);
}

void CameraUpdates::AddController(CameraController& controller) {
    Erase(controllers_, controller);
    controllers_.push_back(&controller);
}

void CameraUpdates::RemoveController(CameraController& controller) {
    Erase(controllers_, controller);
}

void CameraUpdates::Run() {
    eng::Log& log = world_.GetLog();
    // A type enabled during this pass waits for the next frame; one disabled or destroyed by an
    // earlier step is skipped by the check in the loop.
    runningTypes_.assign(types_.begin(), types_.end());
    for (const eng::Ref<ICameraMotorType>& t : runningTypes_)
        if (ICameraMotorType* type = t.Get(); type && type->IsActiveAndEnabled())
            eng::Guarded(log, "camera motor update", *type, [type] { type->UpdateMotor(); });
    runningTypes_.clear();
    // Taken only after the motor types have run, so a controller enabled by one of them is still
    // stepped this frame.
    runningControllers_.assign(controllers_.begin(), controllers_.end());
    for (const eng::Ref<CameraController>& c : runningControllers_)
        if (CameraController* controller = c.Get(); controller && controller->IsActiveAndEnabled())
            eng::Guarded(log, "camera controller", *controller, [controller] { controller->FollowMotor(); });
    runningControllers_.clear();
}

} // namespace Tavrin::Camera
