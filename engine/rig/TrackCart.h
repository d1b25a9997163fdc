#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rig/Track.h"

namespace eng::rig {

/// Carries its object along a Track: each update (the update phase, so late updates and the camera switcher see
/// where it is this frame) it advances `position` by `speed` times the frame's scaled time, stops at the ends of an
/// open track or wraps round a looped one, and puts its transform at that point of the track, turned along the
/// track when `updateOrientation` is on. Without a track it stays where it is.
class TrackCart : public Behavior {
public:
    Ref<Track> track;               ///< the path it rides; see SetTrack
    float speed = 0.0f;             ///< world units per second of game time; negative runs backwards
    float position = 0.0f;          ///< distance along the track, world units
    bool updateOrientation = false; ///< whether the cart also turns to the track's direction

    template <class V> void Fields(V& v) {
        v("track", track);
        v("speed", speed);
        v("position", position);
        v("updateOrientation", updateOrientation);
    }

    /// Puts the cart on `newTrack` and places it there at once (its position brought onto the new track).
    void SetTrack(Ref<Track> newTrack);

    void OnUpdate() override;

private:
    void Place(const Track& on);
};

} // namespace eng::rig
