/*
 * Decides whether a track fits at a target by one physics box query, whose hits are tested against
 * the excluded layers. The base class's boxCollider supplies only the box's measurements.
 */
#include "game/bullettime/TrackcamEnemyPathController.h"

#include "game/common/ConfigurationError.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

bool TrackcamEnemyPathController::CheckIfPathISClear(const eng::Transform& target, float /*distance*/,
                                                     eng::Quaternion orientation) {
    constexpr std::string_view TYPE = "TrackcamEnemyPathController";
    const eng::BoxCollider& box = Require(boxCollider.Get(), *this, TYPE, "no boxCollider");
    eng::World& world = GetWorld();
    eng::PhysicsWorld& physics = Require(world.GetService<eng::PhysicsWorld>(), *this, TYPE, "no physics world");

    // With the target at (10, 0, 5) and a box centre of (0, 1, 0), the query is centred on (10, 1,
    // 5), however the target is turned.
    const eng::Vector3 center = target.Position() + box.center;
    // The query takes half sizes: a box of (2, 4, 6) becomes (1, 2, 3).
    const eng::Vector3 halfExtents = box.size * 0.5f;
    for (eng::Collider* collider : physics.OverlapBox(center, halfExtents, orientation, eng::ALL_LAYERS)) {
        const int layer = collider->Object().Layer();
        // An empty excludedMasks matches nothing, so the track then counts as clear.
        const bool excluded = std::any_of(excludedMasks.begin(), excludedMasks.end(),
                                          [layer](std::int32_t mask) { return mask == layer; });
        if (!excluded) continue;
        world.GetLog().Info(collider->Object().Name());
        world.GetLog().Error("not free");
        return false;
    }
    return true;
}
