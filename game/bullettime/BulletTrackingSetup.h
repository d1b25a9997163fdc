#pragma once

#include "game/bullettime/TargetTrackingSetup.h"

/// A setup for the view beside the bullet, usable for shots whose distance lies strictly inside its window.
struct BulletTrackingSetup : TargetTrackingSetup {
    /// Shot distances above this (world units) may use the setup.
    float minDistance = 0.0f;
    /// Shot distances below this (world units) may use the setup.
    float maxDistance = 0.0f;

    /// Whether `distance` lies strictly inside (minDistance, maxDistance).
    bool Holds(float distance) const { return minDistance < distance && distance < maxDistance; }

    template <class V> void Fields(V& v) {
        TargetTrackingSetup::Fields(v);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
    }
};
