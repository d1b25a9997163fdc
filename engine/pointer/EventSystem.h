#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

/// The scene's interface event system: where its input module sits (a StandaloneInputModule on the same object)
/// and which object is selected first. The World's pointer dispatchers deliver pointer events whether or not
/// one exists; what it adds is the module's view of what lies under each pointer.
class EventSystem : public Behavior {
public:
    /// The object selected when the event system starts; may be none.
    Ref<SceneObject> firstSelected;

    template <class V> void Fields(V& v) { v("firstSelected", firstSelected); }
};

} // namespace eng
