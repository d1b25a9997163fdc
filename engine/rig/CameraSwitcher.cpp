/*
 * Overlays a shot camera's pose and lens on the object and puts the stored ones back afterwards.
 * The first Cut saves them, later cuts overwrite only the live values, and Restore runs on a null
 * shot or on disabling. Enabling and disabling also join and leave the World's ShotCameraSet.
 */
#include "engine/rig/CameraSwitcher.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/core/World.h"
#include "engine/rig/ShotCamera.h"
#include "engine/rig/ShotCameraSet.h"

namespace eng::rig {

ShotCamera* CameraSwitcher::Current() const {
    return current_.Get();
}

void CameraSwitcher::Cut(ShotCamera* shot) {
    if (IsDestroyed() || !IsActiveAndEnabled()) return;
    Camera* camera = Object().GetComponent<Camera>();
    if (!shot) {
        if (cutting_) Restore();
        Report(camera, nullptr);
        return;
    }
    Transform& self = GetTransform();
    // Saves only when no cut is running: on a change from one shot to another the camera holds the
    // first shot's view, and saving that would lose the camera's own.
    if (!cutting_) {
        own_.localPosition = self.LocalPosition();
        own_.localRotation = self.LocalRotation();
        if (camera) {
            own_.fieldOfView = camera->fieldOfView;
            own_.nearClipPlane = camera->nearClipPlane;
            own_.farClipPlane = camera->farClipPlane;
        }
        ownCamera_ = Ref<Camera>(camera);
        cutting_ = true;
    }
    self.SetPositionAndRotation(shot->ViewPosition(), shot->ViewRotation());
    if (camera) {
        camera->fieldOfView = shot->fieldOfView;
        camera->nearClipPlane = shot->nearClipPlane;
        camera->farClipPlane = shot->farClipPlane;
    }
    current_ = Ref<ShotCamera>(shot);
    Report(camera, shot);
}

void CameraSwitcher::Restore() {
    cutting_ = false;
    current_.Reset();
    Transform& self = GetTransform();
    self.SetLocalPosition(own_.localPosition);
    self.SetLocalRotation(own_.localRotation);
    // The lens goes back to the camera it was read from, even if the object has a different one by
    // now.
    if (Camera* camera = ownCamera_.Get()) {
        camera->fieldOfView = own_.fieldOfView;
        camera->nearClipPlane = own_.nearClipPlane;
        camera->farClipPlane = own_.farClipPlane;
    }
    ownCamera_.Reset();
}

void CameraSwitcher::Report(Camera* camera, ShotCamera* shot) {
    // Told every frame: the registry reports only changes, and so stays right if the camera was swapped meanwhile.
    if (!camera) return;
    if (CameraRegistry* registry = GetWorld().GetService<CameraRegistry>())
        registry->SetViewSource(*camera, shot ? &shot->Object() : nullptr);
}

void CameraSwitcher::OnEnabled() {
    ShotCameraSet::Of(GetWorld()).AddSwitcher(*this);
}

void CameraSwitcher::OnDisabled() {
    if (ShotCameraSet* set = ShotCameraSet::Find(GetWorld())) set->RemoveSwitcher(*this);
    // Restores directly, since Cut returns early on a switcher that is not active and enabled.
    if (cutting_) Restore();
    Report(Object().GetComponent<Camera>(), nullptr);
}

} // namespace eng::rig
