#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng::rig {

class ShotCamera;

/// Sits next to the rendering Camera and shows the best live ShotCamera through it. Every frame, after all late
/// updates (FramePhase::LateLast, through the World's one rig hook; switchers run in the order they were enabled),
/// it takes the live shot camera of highest priority (ties: the one enabled last) and hard-cuts to it: its object's
/// world pose becomes the shot's view position and rotation, and the Camera's fieldOfView, nearClipPlane and
/// farClipPlane become the shot's. There is no blend: the first frame shows the new pose exactly.
///
/// The camera's own local pose and lens are stored when a cut starts and put back when no shot camera is live any
/// more, or when the switcher is disabled. The World's CameraRegistry, when there is one, is told the shot's object
/// as the camera's view source while it drives the camera, and no source afterwards. A disabled switcher does
/// nothing. Without a Camera on its object it moves only the pose.
class CameraSwitcher : public Behavior {
public:
    /// The shot camera shown through this switcher's camera at the last cut; null when it shows its own view.
    ShotCamera* Current() const;

    /// Cuts to `shot`, or back to the camera's own view when null. The rig's hook calls it with the best shot.
    void Cut(ShotCamera* shot);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct OwnView {
        Vector3 localPosition;
        Quaternion localRotation;
        float fieldOfView = 60.0f;
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000.0f;
    };

    void Restore();
    void Report(Camera* camera, ShotCamera* shot);

    bool cutting_ = false;
    OwnView own_;
    Ref<Camera> ownCamera_; // the camera whose lens own_ holds
    Ref<ShotCamera> current_;
};

} // namespace eng::rig
