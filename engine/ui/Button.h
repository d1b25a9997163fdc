#pragma once

#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace eng {

/// Raises onClick when a pointer goes down and up on it (see IPointerClickHandler) while it is interactable.
/// It takes pointers through a Visual on its object or a descendant. The PointerDispatcher delivers clicks after
/// the frame's updates, so listeners run then and game code reacts in the next frame's updates.
class Button : public Behavior, public IPointerClickHandler {
public:
    bool interactable = true; ///< when off, clicks are swallowed (they do not reach ancestors either)
    /// Raised on each click; scene files bind it.
    BoundEvent<> onClick;

    template <class V> void Fields(V& v) {
        v("interactable", interactable);
        v("onClick", onClick);
    }

    void OnPointerClick(const PointerEventData& data) override;
};

} // namespace eng
