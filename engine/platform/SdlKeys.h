#pragma once

#include "engine/input/Key.h"

#include <optional>

namespace eng {

/// The engine key at an SDL scancode (a key's position, so the layout does not move the keys scripts name);
/// none for keys the engine does not know, the keypad's among them.
std::optional<Key> KeyFromScancode(int scancode);

} // namespace eng
