/*
 * Kept out of the header so that the Require template needs neither fmt nor the full Component
 * type.
 */
#include "game/common/ConfigurationError.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <fmt/format.h>

void ThrowConfigurationError(const eng::Component& component, std::string_view type, std::string_view what) {
    throw ConfigurationError(fmt::format("{} on '{}': {}", type, component.Object().Path(), what));
}
