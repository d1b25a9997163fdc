#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace eng::rig {

/// A view the camera switcher can cut to: its object's world position, looking at `lookAt` when set (else along
/// its own rotation), with its own lens. It draws nothing itself; while live (enabled on an active object) it
/// competes by `priority` for every CameraSwitcher of its World.
class ShotCamera : public Behavior {
public:
    std::int32_t priority = 10; ///< the live shot camera of highest priority is shown; ties go to the one enabled last
    Ref<Transform> lookAt;      ///< optional: the view aims at this transform's position
    float fieldOfView = 60.0f;  ///< full vertical angle in degrees
    float nearClipPlane = 0.3f; ///< world units along the view axis
    float farClipPlane = 1000.0f; ///< world units along the view axis

    template <class V> void Fields(V& v) {
        v("priority", priority);
        v("lookAt", lookAt);
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
    }

    /// Where the view is: the object's world position.
    Vector3 ViewPosition() const { return GetTransform().Position(); }
    /// Which way the view looks: towards lookAt with world up when it is set and not at the view position itself,
    /// else the object's world rotation.
    Quaternion ViewRotation() const;

    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace eng::rig
