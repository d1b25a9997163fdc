#include "game/RegisterGameTypes.h"

#include "game/bullettime/Bullet.h"
#include "game/bullettime/BulletTimeController.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/shooting/PlayerShootingController.h"
#include "game/shooting/Scope.h"

#include "engine/core/TypeRegistry.h"

void RegisterGameTypes() {
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<Scope, eng::Behavior>("Scope", "");
    registry.Register<PlayerShootingController, eng::Behavior>("PlayerShootingController", "");
    registry.Register<Bullet, eng::Behavior>("Bullet", "");
    registry.Register<BulletTimeController, eng::Behavior>("BulletTimeController", "");
    registry.Register<EnemyController, eng::Behavior>("EnemyController", "");
    registry.Register<ZombieBehaviour, eng::Behavior>("ZombieBehaviour", "");
}
