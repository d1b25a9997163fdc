#include "game/RegisterGameTypes.h"

#include "game/bullettime/Bullet.h"
#include "game/bullettime/BulletTimeController.h"
#include "game/bullettime/CameraCartController.h"
#include "game/bullettime/TimeScaleController.h"
#include "game/bullettime/TrackcamBulletPathController.h"
#include "game/bullettime/TrackcamEnemyPathController.h"
#include "game/bullettime/TrackcamPathController.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/shooting/PlayerMovementController.h"
#include "game/shooting/PlayerShootingController.h"
#include "game/shooting/Scope.h"

#include "engine/core/TypeRegistry.h"
#include "engine/rig/RigTypes.h"

void RegisterGameTypes() {
    // The bullet-time templates are made of the camera rig's parts, so scenes that use them need its types too.
    eng::rig::RegisterRigTypes();

    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<Scope, eng::Behavior>("Scope", "");
    registry.Register<PlayerShootingController, eng::Behavior>("PlayerShootingController", "");
    registry.Register<PlayerMovementController, eng::Behavior>("PlayerMovementController", "");
    registry.Register<Bullet, eng::Behavior>("Bullet", "");
    registry.Register<BulletTimeController, eng::Behavior>("BulletTimeController", "");
    registry.Register<TrackcamPathController, eng::Behavior>("TrackcamPathController", "");
    registry.Register<TrackcamBulletPathController, TrackcamPathController>("TrackcamBulletPathController", "");
    registry.Register<TrackcamEnemyPathController, TrackcamPathController>("TrackcamEnemyPathController", "");
    registry.Register<CameraCartController, eng::Behavior>("CameraCartController", "");
    registry.Register<TimeScaleController, eng::Behavior>("TimeScaleController", "");
    registry.Register<EnemyController, eng::Behavior>("EnemyController", "");
    registry.Register<ZombieBehaviour, eng::Behavior>("ZombieBehaviour", "");
}
