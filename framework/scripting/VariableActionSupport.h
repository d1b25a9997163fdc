#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/VariableProperty.h"

#include <cstdint>

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Variables {

/// Below this squared distance two colours or vectors are the same value.
inline constexpr float EQUAL_SQUARED_DISTANCE = 9.9999994e-11f;

/// The designated variable's number for the arithmetic actions: none (a missing variable) reads as 0; any kind
/// but a 32-bit float is a TypeError naming the variable.
float ReadNumberOrZero(VariableProperty& variable, eng::SceneObject* target);

/// Throws a TypeError naming `variable` unless `value` is of `kind`.
void ExpectKind(const Boxed& value, Boxed::Kind kind, const VariableProperty& variable);

/// The player's object; a MissingReferenceError while there is no player hook.
eng::SceneObject& RequirePlayer();

/// The run's invoker; a MissingReferenceError when the run has none.
eng::SceneObject& RequireInvoker(eng::SceneObject* target);

/// The float taken towards zero as a 32-bit integer; NaN gives 0, values beyond the range its nearest end.
std::int32_t TruncateToInt(float value);

} // namespace Tavrin::Variables
