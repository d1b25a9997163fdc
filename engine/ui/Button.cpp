/*
 * Turns a delivered click into onClick, or drops it silently.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable && IsActiveAndEnabled() && !IsDestroyed()) onClick.Invoke();
}

} // namespace eng
