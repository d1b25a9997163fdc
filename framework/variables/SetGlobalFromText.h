#pragma once

#include <string>
#include <string_view>

namespace Tavrin::Variables {

/// Sets the declared global variable `name` from its text form, converted to the variable's type: Number as
/// a decimal number, Bool "true" or "false", String as it is, Color "#rrggbb" (or "#rrggbbaa"), Vector2
/// "x,y", Vector3 "x,y,z". Then the change is notified as by SetGlobal. False with `error` set when the name
/// is not declared ("unknown global variable"), the text does not fit the type, or the type has no text form.
bool SetGlobalFromText(std::string_view name, std::string_view text, std::string& error);

} // namespace Tavrin::Variables
