/*
 * Moves a bullet by its position each frame and turns its arrival at the hit point into a single
 * kill report. Launch sets the flight and clears the reported flag; each update then moves before
 * it measures, so the distance includes the frame's own step. ReportHit may also be called from
 * outside, and the flag keeps the two callers from reporting the same kill twice.
 */
#include "game/bullettime/Bullet.h"

#include "game/common/ConfigurationError.h"
#include "game/enemies/EnemyController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <string_view>

namespace {
constexpr std::string_view TYPE = "Bullet";
constexpr float MIN_AIM_LENGTH = 0.00001f;
} // namespace

void Bullet::Launch(float force, eng::Transform* hit, eng::Vector3 point) {
    const eng::Vector3 v = point - GetTransform().Position();
    const float length = v.Magnitude();
    // Avoids dividing by a length near zero. Such a bullet stays where it is, already within
    // arrival distance.
    direction = length > MIN_AIM_LENGTH ? v / length : eng::Vector3::zero;
    shootingForce = force;
    hitTransform = eng::Ref<eng::Transform>(hit);
    hitPoint = point;
    isEnemyShot = false;
}

void Bullet::Move() {
    const float dt = GetWorld().GetTime().deltaTime;
    GetTransform().Translate(direction * shootingForce * dt, eng::Space::World);
}

void Bullet::Rotate() {
    eng::Transform& visual = Require(visualTransform.Get(), *this, TYPE, "no visualTransform");
    // The time is scaled, so the spin slows with the game: a 0.02 s frame turns the model 24
    // degrees, a 0.004 s one 4.8.
    visual.Rotate(eng::Vector3::forward, SPIN_SPEED * GetWorld().GetTime().deltaTime, eng::Space::Self);
}

void Bullet::CheckDistanceToEnemy() {
    // The distance is a float and the limit a double: a float distance of exactly 0.1f lies just beyond 0.1.
    const float d = eng::Vector3::Distance(GetTransform().Position(), hitPoint);
    if (static_cast<double>(d) <= ARRIVAL_DISTANCE) ReportHit();
}

bool Bullet::ReportHit() {
    eng::Transform* hit = hitTransform.Get();
    if (isEnemyShot || hit == nullptr) return false;
    EnemyController* enemy = EnemyController::Find(hit->Object());
    if (enemy == nullptr) return false;
    ShootEnemy(hit, *enemy);
    return true;
}

void Bullet::ShootEnemy(eng::Transform* hit, EnemyController& enemy) {
    // Set before the call, so anything it triggers that comes back to ReportHit finds the report
    // already made.
    isEnemyShot = true;
    enemy.OnEnemyShot(hit ? &hit->Object() : nullptr);
}

void Bullet::OnUpdate() {
    Move();
    Rotate();
    CheckDistanceToEnemy();
}
