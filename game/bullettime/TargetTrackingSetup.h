#pragma once

#include "game/bullettime/CameraCartController.h"
#include "game/bullettime/TrackcamPathController.h"

#include "engine/core/Ref.h"

/// One camera setup of the bullet-time sequence, edited inside its arrays: a track template and the dolly
/// template that rides a clone of it.
struct TargetTrackingSetup {
    /// The track template; its `path` is what is cloned. Spelled "avaliable" on purpose: scene files name it so.
    eng::Ref<TrackcamPathController> avaliableTrack;
    /// The dolly template. Spelled "avaliable" on purpose: scene files name it so.
    eng::Ref<CameraCartController> avaliableDolly;

    template <class V> void Fields(V& v) {
        v("avaliableTrack", avaliableTrack);
        v("avaliableDolly", avaliableDolly);
    }
};
