#pragma once

#include "tests/support/WorldFixture.h"

#include "framework/characters/Character.h"
#include "framework/characters/RegisterCharactersTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace test {

/// A World with physics and a 40 m square floor whose top is at y = 0. Characters made on it stand on a capsule
/// controller (radius 0.4, 2 m high) whose bottom is a skin above the object's origin, so they start on the floor.
class CharacterFixture : public WorldFixture {
protected:
    using Character = Tavrin::Characters::Character;
    using CharacterLocomotion = Tavrin::Characters::CharacterLocomotion;
    using Vector3 = eng::Vector3;

    CharacterFixture() {
        Tavrin::RegisterCharactersTypes();
        physics = std::make_unique<eng::PhysicsWorld>(W());
        Box({0, -0.5f, 0}, {40, 1, 40}, "Floor");
    }

    eng::BoxCollider& Box(Vector3 center, Vector3 size, std::string name = "box") {
        eng::SceneObject& o = W().CreateObject(std::move(name));
        o.GetTransform().SetPosition(center);
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.size = size;
        return box;
    }

    /// A character at `at` facing +z, made whole before it wakes; `configure` may set its fields first.
    Character& MakeCharacter(Vector3 at, const std::function<void(Character&)>& configure = {},
                             std::string name = "Walker") {
        eng::SceneObject& o = W().CreateObject(std::move(name));
        o.SetActive(false);
        o.GetTransform().SetPosition(at);
        auto& controller = o.AddComponent<eng::CharacterController>();
        controller.radius = 0.4f;
        controller.height = 2.0f;
        controller.center = {0, 1.0f + controller.skinWidth, 0};
        Character& character = o.AddComponent<Character>();
        if (configure) configure(character);
        o.SetActive(true);
        return character;
    }

    static eng::CharacterController& Controller(Character& c) { return *c.characterLocomotion.characterController; }
    static Vector3 Position(const Character& c) { return c.GetTransform().Position(); }
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    /// The body's heading in degrees, 0 along +z, 90 along +x.
    static float Heading(const Character& c) {
        const Vector3 f = c.GetTransform().Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }

    std::unique_ptr<eng::PhysicsWorld> physics;
};

} // namespace test
