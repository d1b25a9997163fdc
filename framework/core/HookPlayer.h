#pragma once

#include "framework/core/IHook.h"

namespace Tavrin::Core {

/// Marks the player's object; everything that needs the player finds it through `HookPlayer::Instance()`.
class HookPlayer : public IHook<HookPlayer> {};

} // namespace Tavrin::Core
