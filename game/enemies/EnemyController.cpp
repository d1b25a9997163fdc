/*
 * A kill runs through here in a fixed order: the shared count is lowered, the zombie goes limp and
 * cries out, and the new count decides which event the level gets. The count lives in a global
 * variable and not in the controller, so each controller in a level lowers the same number.
 */
#include "game/enemies/EnemyController.h"

#include "game/common/ConfigurationError.h"
#include "game/common/GameNames.h"
#include "game/enemies/ZombieBehaviour.h"

#include "framework/characters/Character.h"
#include "framework/core/EventDispatchManager.h"
#include "framework/variables/VariablesManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

using Tavrin::Variables::VariablesManager;

EnemyController* EnemyController::Find(const eng::SceneObject& hit) {
    return hit.GetComponentInParent<EnemyController>();
}

float EnemyController::reduceEnemyCount() {
    // Strict unboxing: a count that is not a declared Number variable is a TypeError.
    const float count = VariablesManager::GetGlobal(GameNames::LEVEL_ENEMY_COUNT).As<float>() - 1.0f;
    // Stored before any event goes out, so a listener that reads the global sees the count without
    // this zombie.
    VariablesManager::SetGlobal(GameNames::LEVEL_ENEMY_COUNT, count);
    return count;
}

void EnemyController::OnEnemyShot(eng::SceneObject* shotRB) {
    constexpr std::string_view TYPE = "EnemyController";
    eng::SceneObject& shot = Require(shotRB, *this, TYPE, "no hit object reported");
    // The kill is counted before the component lookups below, so a hit object without a Character
    // throws with the count already lowered.
    const float x = reduceEnemyCount();

    Require(shot.GetComponent<Tavrin::Characters::Character>(), *this, TYPE, "the hit object has no Character")
        .SetRagdoll(true, false);
    Require(shot.GetComponent<ZombieBehaviour>(), *this, TYPE, "the hit object has no ZombieBehaviour").PlayDeadSound();

    auto* events = Tavrin::Core::EventDispatchManager::Instance();
    // From a count of 1, x is 0 and the level ends; from 3, x is 2 and it goes on. Whole numbers
    // of this size are exact in a float, so comparing with == is sound.
    if (x == 0.0f) {
        if (events) events->Dispatch(GameNames::ENEMY_SHOT, &shot);
        // Looked up after the event, so a missing view fails only once the level has heard of its end.
        eng::Transform& afterCam = Require(shot.GetTransform().Find(GameNames::AFTER_CAM), *this, TYPE,
                                           "the hit object has no \"AfterCam\" child");
        afterCam.Object().SetActive(true);
    } else if (x > 0.0f) {
        if (events) events->Dispatch(GameNames::ENEMY_SHOT_BUT_CONTINUE, &shot);
    }
}
