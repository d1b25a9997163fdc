#include "game/bullettime/BulletTimeController.h"

void BulletTimeController::ResetVariables() {
    activeBullet.Reset();
    targetPosition = eng::Vector3::zero;
}

void BulletTimeController::StartSequence(Bullet* /*bullet*/, eng::Vector3 /*target*/) {
    ResetVariables();
    // No bullet-following setup is a candidate for any distance, so no sequence is played: the bullet's own
    // arrival report kills the zombie.
}
