/*
 * Finds a motor's direct child by name or makes it, so repeated calls share one child while it
 * lives and keeps its name.
 */
#include "framework/camera/MotorHead.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <string>

namespace Tavrin::Camera {

eng::SceneObject& MotorChild(eng::SceneObject& motor, std::string_view name) {
    eng::Transform& parent = motor.GetTransform();
    for (eng::Transform* child : parent.Children())
        if (child->Object().Name() == name && !child->Object().IsDestroyed()) return child->Object();
    eng::SceneObject& made = motor.GetWorld().CreateObject(std::string(name), motor.GetScene());
    made.GetTransform().SetParent(&parent, false);
    // Set after parenting, as local values count from the parent: zero and identity put the child
    // exactly at the motor.
    made.GetTransform().SetLocalPosition(eng::Vector3::zero);
    made.GetTransform().SetLocalRotation(eng::Quaternion::identity);
    return made;
}

} // namespace Tavrin::Camera
