#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rig/ShotCamera.h"
#include "engine/rig/Track.h"
#include "engine/rig/TrackCart.h"

/// A dolly template of the bullet-time sequence: a cart carrying a shot camera. The template stays in the level;
/// the sequence clones it and puts the clone on a cloned track.
class CameraCartController : public eng::Behavior {
public:
    /// Whether InitDolly aims the camera at the target it is given.
    bool followTarget = false;
    /// The cart on this object; found when the component is created.
    eng::Ref<eng::rig::TrackCart> cart;
    /// The shot camera the cart carries: the first on this object or an active descendant, found when the
    /// component is created.
    eng::Ref<eng::rig::ShotCamera> virtualCamera;

    template <class V> void Fields(V& v) { v("followTarget", followTarget); }

    /// Puts the cart on `dollyTrack`, sets its speed to `speed` unless that is 0 (the template's speed then stays)
    /// and, with followTarget, aims the camera at `target`. A missing cart (or camera, when it is to be aimed) is
    /// a configuration error.
    void InitDolly(eng::rig::Track* dollyTrack, eng::Transform* target, float speed);

    /// Finds the cart and the camera.
    void OnCreated() override;
};
