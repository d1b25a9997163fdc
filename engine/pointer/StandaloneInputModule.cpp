/*
 * Answers which object lies under a pointer, or under a given point, by asking at call time and
 * keeping no state. PointerPosition turns a pointer id into input pixels, and ObjectAt tries the
 * UI first and the raycasters only when no widget is hit.
 */
#include "engine/pointer/StandaloneInputModule.h"

#include "engine/camera/ScreenSpace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/pointer/PointerRaycaster.h"
#include "engine/ui/PointerDispatcher.h"

namespace eng {

std::optional<Vector2> StandaloneInputModule::PointerPosition(int pointerId) const {
    const Input* input = GetWorld().GetService<Input>();
    if (!input) return std::nullopt;
    if (pointerId == MOUSE_POINTER) {
        if (!input->MousePresent()) return std::nullopt;
        return input->MousePosition();
    }
    // The same finger may be listed twice in a frame (lifted, then down again): its latest touch counts.
    for (int i = input->TouchCount() - 1; i >= 0; --i)
        if (const Touch t = input->GetTouch(i); t.fingerId == pointerId) return t.position;
    return std::nullopt;
}

SceneObject* StandaloneInputModule::ObjectUnderPointer(int pointerId) const {
    const std::optional<Vector2> at = PointerPosition(pointerId);
    return at ? ObjectAt(*at) : nullptr;
}

SceneObject* StandaloneInputModule::ObjectAt(Vector2 inputPoint) const {
    World& world = GetWorld();
    if (const PointerDispatcher* ui = world.GetService<PointerDispatcher>())
        if (SceneObject* widget = ui->HitTest(InputToScreenPoint(inputPoint, ScreenSize(world).y))) return widget;
    SceneObject* nearest = nullptr;
    // Not compared until a first hit has set nearest, so the starting zero cannot shut out hits.
    float distance = 0.0f;
    // The comparison is strict, so on a tie the raycaster listed first wins: with distances 5, 3
    // and 3, the second one's object is returned.
    for (const PointerRaycaster* raycaster : world.FindAll<PointerRaycaster>())
        if (const std::optional<RaycastHit> hit = raycaster->Raycast(inputPoint))
            if (nearest == nullptr || hit->distance < distance) {
                nearest = hit->object();
                distance = hit->distance;
            }
    return nearest;
}

} // namespace eng
