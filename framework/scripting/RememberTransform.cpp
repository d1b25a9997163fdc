/*
 * Saves an object's world position, world rotation and local scale as one record and writes the
 * chosen parts back on load. The choice is made only at load time.
 */
#include "framework/scripting/RememberTransform.h"

#include "engine/core/NumberText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace Tavrin::Core {

namespace {

std::string Text(const eng::Vector3& v) {
    return fmt::format("({}, {}, {})", eng::FormatFloat(v.x), eng::FormatFloat(v.y), eng::FormatFloat(v.z));
}

} // namespace

std::any RememberTransform::GetSaveData() {
    const eng::Transform& transform = Object().GetTransform();
    // All three parts are stored whatever the remember flags say, so the record has the same shape
    // for each object.
    Memory memory{transform.Position(), transform.Rotation(), transform.LocalScale()};
    GetWorld().GetLog().Info("Saving data: {}", Text(memory.scale));
    return memory;
}

void RememberTransform::OnLoad(const std::any& generic) {
    const auto* memory = std::any_cast<Memory>(&generic);
    if (memory == nullptr || isDestroyed || IsDestroyed()) return;
    GetWorld().GetLog().Info("On Load Memory Transform: {}", Text(memory->scale));
    eng::Transform& transform = Object().GetTransform();
    // Each flag acts alone: with rememberScale false, a saved scale is logged above but the object
    // keeps its own.
    if (rememberPosition) transform.SetPosition(memory->position);
    if (rememberRotation) transform.SetRotation(memory->rotation);
    if (rememberScale) transform.SetLocalScale(memory->scale);
}

} // namespace Tavrin::Core
