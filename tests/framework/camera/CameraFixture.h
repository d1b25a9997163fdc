#pragma once

#include "framework/camera/CameraController.h"
#include "framework/camera/CameraMotor.h"
#include "framework/camera/RegisterCameraTypes.h"

#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/WorldFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace test {

/// A World with input, physics and the camera registry, and helpers that place a main camera with its controller,
/// a player with the player hook, and camera motors.
class CameraFixture : public WorldFixture {
public:
    CameraFixture() { Tavrin::RegisterCameraTypes(); }

    /// "Main Camera": a Camera, the camera hook and a controller starting with `motor` (may be null).
    Tavrin::Camera::CameraController& MakeCamera(Tavrin::Camera::CameraMotor* motor = nullptr) {
        eng::SceneObject& o = W().CreateObject("Main Camera");
        o.SetActive(false);
        o.AddComponent<eng::Camera>();
        o.AddComponent<Tavrin::Core::HookCamera>();
        auto& controller = o.AddComponent<Tavrin::Camera::CameraController>();
        controller.currentCameraMotor = eng::Ref<Tavrin::Camera::CameraMotor>(motor);
        o.SetActive(true);
        return controller;
    }

    /// "Player" with the player hook, at `position` turned by Euler angles `euler`.
    eng::SceneObject& MakePlayer(eng::Vector3 position, eng::Vector3 euler = {}) {
        eng::SceneObject& o = W().CreateObject("Player");
        o.GetTransform().SetPositionAndRotation(position, eng::Quaternion::Euler(euler));
        o.AddComponent<Tavrin::Core::HookPlayer>();
        return o;
    }

    /// A motor object `name` at `position` turned by `euler`, carrying a CameraMotor and a T; `setup` sets their
    /// fields before they wake, as a scene file does.
    template <class T>
    T& MakeMotor(const std::string& name, eng::Vector3 position, eng::Vector3 euler = {},
                 const std::function<void(Tavrin::Camera::CameraMotor&, T&)>& setup = {}) {
        eng::SceneObject& o = W().CreateObject(name);
        o.GetTransform().SetPositionAndRotation(position, eng::Quaternion::Euler(euler));
        o.SetActive(false);
        auto& motor = o.AddComponent<Tavrin::Camera::CameraMotor>();
        T& type = o.AddComponent<T>();
        if (setup) setup(motor, type);
        o.SetActive(true);
        return type;
    }

    static Tavrin::Camera::CameraMotor& MotorOf(Tavrin::Camera::ICameraMotorType& type) {
        return *type.Object().GetComponent<Tavrin::Camera::CameraMotor>();
    }

    eng::Input input{W()};
    eng::PhysicsWorld physics{W()};
    eng::CameraRegistry registry{W()};
};

} // namespace test
