#pragma once

#include "framework/core/IHook.h"

namespace Tavrin::Core {

/// Marks the main camera's object; everything that needs the main camera finds it through
/// `HookCamera::Instance()`.
class HookCamera : public IHook<HookCamera> {};

} // namespace Tavrin::Core
