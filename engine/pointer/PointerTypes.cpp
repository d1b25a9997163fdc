/*
 * Registers the five pointer component types with the shared TypeRegistry, each under a text name
 * and with its base class. Both physics raycasters name PointerRaycaster as their base, while the
 * other three types, PointerRaycaster among them, name Behavior.
 */
#include "engine/pointer/PointerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/pointer/EventSystem.h"
#include "engine/pointer/Physics2DPointerRaycaster.h"
#include "engine/pointer/PhysicsPointerRaycaster.h"
#include "engine/pointer/PointerRaycaster.h"
#include "engine/pointer/StandaloneInputModule.h"

namespace eng {

void RegisterPointerTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<EventSystem, Behavior>("EventSystem", "");
    registry.Register<StandaloneInputModule, Behavior>("StandaloneInputModule", "");
    registry.Register<PointerRaycaster, Behavior>("PointerRaycaster", "");
    registry.Register<PhysicsPointerRaycaster, PointerRaycaster>("PhysicsPointerRaycaster", "");
    registry.Register<Physics2DPointerRaycaster, PointerRaycaster>("Physics2DPointerRaycaster", "");
}

} // namespace eng
