#pragma once

#include "game/bullettime/Bullet.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

/// The bullet-time sequence of the last kill of a level: it takes over a shot after the bullet is launched.
///
/// For now it has no camera setups, so every shot takes the sequence's own no-setup path: nothing is staged,
/// the camera, the time scale and the player's controls stay as they are, and the bullet reports the kill
/// itself when it arrives.
class BulletTimeController : public eng::Behavior {
public:
    /// The bullet being followed; none while idle.
    eng::Ref<Bullet> activeBullet;
    /// The shot's hit point.
    eng::Vector3 targetPosition;

    /// Takes over the shot of `bullet` at `target`: starts from a reset, then plays the sequence when a camera
    /// setup suits the shot distance; with none it leaves the shot to the bullet.
    void StartSequence(Bullet* bullet, eng::Vector3 target);
    /// Back to idle: no bullet, a zero target.
    void ResetVariables();
};
