/*
 * Prepares a cloned dolly for a shot: OnCreated finds the cart and camera, and InitDolly then
 * relies on both, so creation must come first.
 */
#include "game/bullettime/CameraCartController.h"

#include "game/common/ConfigurationError.h"

#include "engine/core/SceneObject.h"

namespace {
constexpr std::string_view TYPE = "CameraCartController";
} // namespace

void CameraCartController::OnCreated() {
    cart = eng::Ref<eng::rig::TrackCart>(Object().GetComponent<eng::rig::TrackCart>());
    virtualCamera = eng::Ref<eng::rig::ShotCamera>(Object().GetComponentInChildren<eng::rig::ShotCamera>());
}

void CameraCartController::InitDolly(eng::rig::Track* dollyTrack, eng::Transform* target, float speed) {
    eng::rig::TrackCart& c = Require(cart.Get(), *this, TYPE, "no TrackCart on the dolly");
    // Since 0 means "keep the template's speed", a cart cannot be stopped through this argument.
    if (speed != 0.0f) c.speed = speed;
    c.SetTrack(eng::Ref<eng::rig::Track>(dollyTrack));
    // Without followTarget the camera's lookAt is left as it was, and a missing camera raises no
    // error.
    if (followTarget)
        Require(virtualCamera.Get(), *this, TYPE, "no ShotCamera on the dolly").lookAt =
            eng::Ref<eng::Transform>(target);
}
