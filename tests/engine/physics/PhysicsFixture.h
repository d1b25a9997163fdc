/*
 * Gives tests a world with physics attached and short calls that place colliders and shoot rays.
 * The box and sphere helpers go through ObjectAt, add the collider and then set its size, so size
 * changes after the component is added must reach the next query. They return references, which
 * lets a test alter the collider or its object further.
 */
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/WorldFixture.h"

#include <limits>
#include <string>

namespace test {

/// A World with its PhysicsWorld, and helpers that place colliders.
class PhysicsFixture : public WorldFixture {
protected:
    // The base is built first and destroyed last, so W() can be used here and the physics goes
    // before the base's members do.
    eng::PhysicsWorld physics{W()};

    eng::SceneObject& ObjectAt(eng::Vector3 position, std::string name = "o") {
        eng::SceneObject& o = W().CreateObject(std::move(name));
        o.GetTransform().SetPosition(position);
        return o;
    }
    eng::BoxCollider& BoxAt(eng::Vector3 position, std::string name = "box", eng::Vector3 size = {1, 1, 1}) {
        auto& box = ObjectAt(position, std::move(name)).AddComponent<eng::BoxCollider>();
        box.size = size;
        return box;
    }
    eng::SphereCollider& SphereAt(eng::Vector3 position, std::string name = "sphere", float radius = 0.5f) {
        auto& sphere = ObjectAt(position, std::move(name)).AddComponent<eng::SphereCollider>();
        sphere.radius = radius;
        return sphere;
    }
    /// The name of the object the ray from `origin` along `direction` hits first, or "" for none.
    std::string HitName(eng::Vector3 origin, eng::Vector3 direction = {0, 0, 1}, int mask = eng::DEFAULT_RAYCAST_LAYERS,
                        eng::QueryTriggers triggers = eng::QueryTriggers::Collide) {
        // An object with an empty name would look like a miss, so colliders meant to be found need
        // a name.
        auto hit = physics.Raycast(eng::Ray(origin, direction), std::numeric_limits<float>::infinity(), mask, triggers);
        return hit ? hit->object()->Name() : std::string();
    }
};

} // namespace test
