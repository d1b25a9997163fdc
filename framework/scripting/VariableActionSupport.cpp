/*
 * Holds the checks and conversions that variable actions share, turning a missing player, a
 * missing invoker or a wrong kind into an exception that says what was wrong.
 */
#include "framework/scripting/VariableActionSupport.h"

#include "framework/variables/MissingReferenceError.h"
#include "framework/variables/SceneHookLookup.h"
#include "framework/variables/TypeError.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Tavrin::Variables {

float ReadNumberOrZero(VariableProperty& variable, eng::SceneObject* target) {
    const Boxed value = variable.Get(target);
    // None must be caught before the kind check, which would otherwise throw for a missing
    // variable.
    if (value.IsNone()) return 0.0f;
    // No conversion is attempted: an Int32 variable is refused here although Boxed::ToNumber would
    // accept it.
    ExpectKind(value, Boxed::Kind::Float, variable);
    return value.As<float>();
}

void ExpectKind(const Boxed& value, Boxed::Kind kind, const VariableProperty& variable) {
    if (value.GetKind() == kind) return;
    throw TypeError(fmt::format("variable '{}' holds {}, not {}", variable.ToString(), Boxed::KindName(value.GetKind()),
                                Boxed::KindName(kind)));
}

eng::SceneObject& RequirePlayer() {
    eng::SceneObject* player = SceneHookLookup::HookPlayer();
    if (player == nullptr) throw MissingReferenceError("no player: the scene has no HookPlayer");
    return *player;
}

eng::SceneObject& RequireInvoker(eng::SceneObject* target) {
    if (target == nullptr) throw MissingReferenceError("no invoker: the run was started without one");
    return *target;
}

std::int32_t TruncateToInt(float value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // Compared as floats first: converting a float outside the range is undefined.
    constexpr float LOW = -2147483648.0f;
    // This is one above the largest integer, because 2147483647 has no exact float form; hence >=
    // rather than >.
    constexpr float HIGH = 2147483648.0f;
    if (value <= LOW) return std::numeric_limits<std::int32_t>::min();
    if (value >= HIGH) return std::numeric_limits<std::int32_t>::max();
    // The cast drops the fraction, so 2.7 gives 2 and -2.7 gives -2.
    return static_cast<std::int32_t>(value);
}

} // namespace Tavrin::Variables
