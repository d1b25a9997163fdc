/*
 * Fills the type registry with the components that scenes can be built from. Control runs once
 * from top to bottom: the engine's groups, then the framework's, then the game's own groups, and
 * last the single behaviours that are registered here directly. The groups are free functions
 * without arguments or results, so the registry is the only thing they and this code share.
 */
#include "game/RegisterGameTypes.h"

#include "game/ads/RegisterAdsTypes.h"
#include "game/bullettime/Bullet.h"
#include "game/bullettime/BulletTimeController.h"
#include "game/bullettime/CameraCartController.h"
#include "game/bullettime/TimeScaleController.h"
#include "game/bullettime/TrackcamBulletPathController.h"
#include "game/bullettime/TrackcamEnemyPathController.h"
#include "game/bullettime/TrackcamPathController.h"
#include "game/effects/RegisterEffectsTypes.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/levels/RegisterLevelsTypes.h"
#include "game/shooting/PlayerMovementController.h"
#include "game/shooting/PlayerShootingController.h"
#include "game/shooting/RotateCamera.h"
#include "game/shooting/Scope.h"
#include "game/ui/RegisterUiTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/rig/RigTypes.h"
#include "engine/scene/EngineTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/audio/RegisterAudioTypes.h"
#include "framework/camera/RegisterCameraTypes.h"
#include "framework/characters/RegisterCharactersTypes.h"
#include "framework/localization/RegisterLocalizationTypes.h"
#include "framework/messages/RegisterMessagesTypes.h"
#include "framework/scripting/RegisterScriptingTypes.h"

// Call it before a scene file that uses these types is parsed.
void RegisterGameTypes() {
    // Everything the game's scenes are made of, below the game first; each registration is idempotent.
    eng::RegisterEngineTypes();
    eng::RegisterAnimTypes();
    eng::RegisterAudioTypes();
    eng::RegisterCameraTypes();
    eng::RegisterGraphicsTypes();
    eng::RegisterPhysicsTypes();
    // The qualifier matters: without `eng::` this would still compile, but call the game's own
    // RegisterUiTypes, which also runs further down.
    eng::RegisterUiTypes();
    eng::rig::RegisterRigTypes();
    Tavrin::RegisterScriptingTypes(); // with the variables, the event bus and the core before it
    // A different function from `eng::RegisterAudioTypes` above, despite the shared name; the
    // camera pair is split in the same way, so both calls of each are needed.
    Tavrin::RegisterAudioTypes();
    Tavrin::RegisterCharactersTypes();
    Tavrin::RegisterCameraTypes();
    Tavrin::RegisterLocalizationTypes();
    Tavrin::RegisterMessagesTypes();
    RegisterLevelsTypes();
    RegisterAdsTypes();
    RegisterUiTypes();
    RegisterEffectsTypes();

    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    // The template arguments are the class and its base, and the first text repeats the class
    // name. A new behaviour that belongs to none of the groups above gets its own line here.
    registry.Register<Scope, eng::Behavior>("Scope", "");
    registry.Register<PlayerShootingController, eng::Behavior>("PlayerShootingController", "");
    registry.Register<PlayerMovementController, eng::Behavior>("PlayerMovementController", "");
    registry.Register<RotateCamera, eng::Behavior>("RotateCamera", "");
    registry.Register<Bullet, eng::Behavior>("Bullet", "");
    registry.Register<BulletTimeController, eng::Behavior>("BulletTimeController", "");
    registry.Register<TrackcamPathController, eng::Behavior>("TrackcamPathController", "");
    // This and the next type name TrackcamPathController as their base instead of `eng::Behavior`,
    // so they follow its registration; keep that order when moving lines.
    registry.Register<TrackcamBulletPathController, TrackcamPathController>("TrackcamBulletPathController", "");
    registry.Register<TrackcamEnemyPathController, TrackcamPathController>("TrackcamEnemyPathController", "");
    registry.Register<CameraCartController, eng::Behavior>("CameraCartController", "");
    registry.Register<TimeScaleController, eng::Behavior>("TimeScaleController", "");
    registry.Register<EnemyController, eng::Behavior>("EnemyController", "");
    registry.Register<ZombieBehaviour, eng::Behavior>("ZombieBehaviour", "");
}
