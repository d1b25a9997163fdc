#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Event.h"

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

using eng::Callback;
using eng::HandlerId;

/// The event of one name on the bus: its listeners receive the invoker (may be null).
using Dispatcher = eng::Event<eng::SceneObject*>;
/// A listener of the bus.
using EventCallback = eng::Callback<eng::SceneObject*>;

} // namespace Tavrin::Core
