/*
 * Turns touch or mouse movement into a view turn for one frame. The platform picks one of two
 * separate paths: touches on a handset, mouse axes elsewhere. The only state is the caller's
 * `lastMode`, which the mouse path alone uses and which must persist between calls.
 */
#include "framework/camera/MotorInput.h"

#include "engine/core/PlatformIdentity.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace Tavrin::Camera {

eng::Vector2 MotorInput::Read(eng::World& world, int mouseButton, eng::Vector2 sensitivity,
                              eng::CursorLockMode& lastMode) {
    const eng::Input* input = world.GetService<eng::Input>();
    if (input == nullptr) return eng::Vector2::zero;
    const float timeScale = world.TimeScale();
    if (eng::PlatformIdentity::Of(world).isMobile) {
        const eng::Screen* screen = world.GetService<eng::Screen>();
        const eng::Screen size = screen != nullptr ? *screen : eng::Screen{};
        const float width = static_cast<float>(size.width);
        const float height = static_cast<float>(size.height);
        const eng::Rect area{MOBILE_RECT.x * width, MOBILE_RECT.y * height, MOBILE_RECT.width * width,
                             MOBILE_RECT.height * height};
        // The first finger that qualifies decides the turn and the rest are ignored; one resting
        // still is passed over, so it does not block another that moves.
        for (int i = 0; i < input->TouchCount(); ++i) {
            const eng::Touch touch = input->GetTouch(i);
            // Touches are in top-left pixels; the rectangle spans the whole height, so only x tells.
            if (touch.phase != eng::TouchPhase::Moved || !area.Contains({touch.position.x, height - touch.position.y}))
                continue;
            // On a screen 1000 pixels wide, a 50 pixel move with sensitivity 180 and time scale 1
            // gives 180 × 0.05 × 10 = 90. The y movement is negated because touch y grows
            // downwards while pitch grows upwards.
            return {sensitivity.x * (touch.deltaPosition.x / width) * 10.0f * timeScale,
                    sensitivity.y * (-touch.deltaPosition.y / height) * 10.0f * timeScale};
        }
        return eng::Vector2::zero;
    }
    // A negative button skips the check. Returning here leaves `lastMode` alone, so a mode change
    // made while the button is up is still noticed later.
    if (mouseButton >= 0 && !input->GetMouseButton(mouseButton)) return eng::Vector2::zero;
    const eng::Vector2 turn{input->GetAxisRaw(INPUT_MOUSE_X) * sensitivity.x * timeScale,
                            input->GetAxisRaw(INPUT_MOUSE_Y) * sensitivity.y * timeScale};
    const eng::CursorLockMode mode = input->GetCursorLockMode();
    // While the turn is zero the change stays pending, so the first non-zero turn after it is the
    // one dropped, even some frames later.
    if (mode != lastMode && (turn.x != 0.0f || turn.y != 0.0f)) {
        // Locking or freeing the cursor warps it: that jump is no turn.
        lastMode = mode;
        return eng::Vector2::zero;
    }
    return turn;
}

eng::CursorLockMode MotorInput::CursorLock(const eng::World& world) {
    const eng::Input* input = world.GetService<eng::Input>();
    return input != nullptr ? input->GetCursorLockMode() : eng::CursorLockMode::None;
}

} // namespace Tavrin::Camera
