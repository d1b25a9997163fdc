#pragma once

#include "engine/input/InputEvent.h"
#include "engine/pointer/StandaloneInputModule.h"

namespace Tavrin::Core {

/// The framework's input module: the engine's standalone module, which the event-system manager puts on its own
/// object so that the framework can ask what lies under a pointer.
class TavrinStandaloneInputModule : public eng::StandaloneInputModule {
public:
    using eng::StandaloneInputModule::ObjectUnderPointer;

    /// The object under the mouse (pointer -1, the left button); null without a mouse position or over nothing.
    eng::SceneObject* ObjectUnderPointer() const { return ObjectUnderPointer(eng::MOUSE_POINTER); }
};

} // namespace Tavrin::Core
