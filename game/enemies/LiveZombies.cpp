/*
 * Builds a fresh list of aim points by walking the zombies in the world, dropping the inactive and
 * the fallen, and taking the aim from whichever collider is enabled.
 */
#include "game/enemies/LiveZombies.h"

#include "game/enemies/ZombieBehaviour.h"

#include "framework/characters/Character.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"

std::vector<ZombieAim> LiveZombies(const eng::World& world) {
    std::vector<ZombieAim> out;
    for (const ZombieBehaviour* zombie : world.FindAll<ZombieBehaviour>()) {
        const eng::SceneObject& body = zombie->Object();
        if (!body.ActiveInHierarchy()) continue;
        const auto* character = body.GetComponent<Tavrin::Characters::Character>();
        // A zombie without a Character cannot be a ragdoll here, so it stays in the list.
        if (character != nullptr && character->IsRagdoll()) continue;
        ZombieAim aim;
        aim.point = body.GetTransform().Position();
        // The character controller wins over a capsule collider. With neither enabled, the aim
        // stays at the object's position with the default radius of 0.5.
        if (const auto* controller = body.GetComponent<eng::CharacterController>();
            controller != nullptr && controller->Enabled()) {
            // The centre is in local space and is transformed to world space, but the radius is
            // taken as it is, without the object's scale.
            aim.point = body.GetTransform().TransformPoint(controller->center);
            aim.radius = controller->radius;
        } else if (const auto* capsule = body.GetComponent<eng::CapsuleCollider>();
                   capsule != nullptr && capsule->Enabled()) {
            aim.point = body.GetTransform().TransformPoint(capsule->center);
            aim.radius = capsule->radius;
        }
        out.push_back(aim);
    }
    return out;
}
