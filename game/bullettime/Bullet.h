#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class EnemyController;

/// The visible projectile of a bullet-time shot. Launched at the point the player's ray hit, it flies in a
/// straight line at a constant speed of game time, spins its model about its flight axis, and reports the kill
/// once when a frame ends within 0.1 of that point. It moves by position, not physics, and never stops by
/// itself: it flies on past the point until the bullet-time sequence destroys it.
class Bullet : public eng::Behavior {
public:
    /// Degrees per second of game time the model spins about its forward axis.
    static constexpr float SPIN_SPEED = 1200.0f;
    /// Distance from the hit point within which a frame's end counts as arrival, compared in double precision.
    static constexpr double ARRIVAL_DISTANCE = 0.1;

    /// The child that carries the model; it spins, the bullet's own transform does not.
    eng::Ref<eng::Transform> visualTransform;
    /// Transform of the collider the shot hit.
    eng::Ref<eng::Transform> hitTransform;
    /// True once this bullet has reported its hit.
    bool isEnemyShot = false;
    /// World units per second of game time.
    float shootingForce = 0.0f;
    /// Unit direction of flight, or zero.
    eng::Vector3 direction;
    /// World point the bullet flies to.
    eng::Vector3 hitPoint;

    template <class V> void Fields(V& v) { v("visualTransform", visualTransform); }

    /// Aims the bullet from where it is at `point` (a zero direction when it is within 1e-5 of it) and arms its
    /// report for `hit`.
    void Launch(float force, eng::Transform* hit, eng::Vector3 point);
    /// Speed in world units per second.
    float GetBulletSpeed() const { return shootingForce; }
    /// The transform of the collider the shot hit; null once it is gone.
    eng::Transform* GetHitEnemyTransform() const { return hitTransform.Get(); }

    /// Moves along `direction` by the frame's scaled time.
    void Move();
    /// Spins the model; a missing visualTransform is a configuration error.
    void Rotate();
    /// ReportHit when the bullet is within ARRIVAL_DISTANCE of the hit point.
    void CheckDistanceToEnemy();
    /// The shot's one report, owned by its bullet: when the bullet has not reported yet and EnemyController::Find
    /// gives a controller for the hit object, ShootEnemy. True when this call reported. While there is nothing to
    /// report to, the bullet stays unreported and a later call tries again.
    bool ReportHit();
    /// Marks the bullet as having reported, then reports the kill of `hit`'s object to `enemy`.
    void ShootEnemy(eng::Transform* hit, EnemyController& enemy);

    /// Move, Rotate, CheckDistanceToEnemy, in that order.
    void OnUpdate() override;
};
