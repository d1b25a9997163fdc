/*
 * Turns a cart's distance along a Track into its transform, on each update and at once when the
 * track changes.
 */
#include "engine/rig/TrackCart.h"

#include "engine/core/World.h"

namespace eng::rig {

void TrackCart::SetTrack(Ref<Track> newTrack) {
    track = std::move(newTrack);
    if (const Track* t = track.Get()) {
        position = t->DistanceClamp(position);
        Place(*t);
    }
}

void TrackCart::OnUpdate() {
    const Track* t = track.Get();
    if (!t) return;
    // Storing the clamped value stops the distance growing past an open end, so reversing the
    // speed moves the cart at once.
    position = t->DistanceClamp(position + speed * GetWorld().GetTime().deltaTime);
    Place(*t);
}

void TrackCart::Place(const Track& on) {
    Transform& self = GetTransform();
    if (updateOrientation)
        self.SetPositionAndRotation(on.PositionAt(position), on.OrientationAt(position));
    else
        self.SetPosition(on.PositionAt(position));
}

} // namespace eng::rig
