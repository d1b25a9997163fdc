#pragma once

#include "engine/core/Component.h"

namespace eng {
class SceneObject;
} // namespace eng

/// The bookkeeping of a kill, on the direct parent of a zombie's hit object: it lowers "level-enemy-count",
/// ragdolls the zombie, plays its death sound and tells the level whether it is won ("enemy-shot", with the
/// hit object's "AfterCam" child switched on) or goes on ("enemy-shot-but-continue"). A report for a count
/// already at 0 lowers it below 0 and raises nothing. It does not know, nor mark, who reported.
class EnemyController : public eng::Behavior {
public:
    /// The controller a hit on `hit` reports to: on `hit` itself or on its nearest ancestor that has one; null
    /// when there is none. The one rule of the shot, the bullet and the bullet-time cut, so they agree on which
    /// hits are an enemy's.
    static EnemyController* Find(const eng::SceneObject& hit);

    /// Reports one kill of the zombie whose hit object is `shotRB` (with a Character and a ZombieBehaviour).
    void OnEnemyShot(eng::SceneObject* shotRB);
    /// Lowers "level-enemy-count" by 1 and returns the new count.
    float reduceEnemyCount();
};
