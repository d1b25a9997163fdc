#pragma once

#include "framework/core/Singleton.h"

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace Tavrin::Messages {

/// The one-line message panel of the screen: made from the simple-message template under the manager's own
/// object on first use, filled with a text and colour, and opened and closed through the template's animator
/// ("Show", "Hide", "IsOpen"). Belongs to the scene that first used it (not kept across loads).
class SimpleMessageManager : public Core::Singleton<SimpleMessageManager> {
public:
    /// Resource path of the template used when the general settings name none.
    static constexpr std::string_view CANVAS_ASSET_PATH = "Tavrin/Messages/SimpleMessage";
    /// The animator's parameters: triggers "Show" and "Hide", bool "IsOpen".
    static constexpr std::string_view ANIMATOR_SHOW = "Show";
    static constexpr std::string_view ANIMATOR_HIDE = "Hide";
    static constexpr std::string_view ANIMATOR_OPEN = "IsOpen";
    /// Whether a message is shown; a hide that finds it set again after its wait does nothing. Reset with the
    /// World.
    static inline bool MESSAGE_STATE_OPEN = false;

    /// The panel's animator and text widget, found in the instantiated template; null without a template.
    eng::Ref<eng::Animator> messageAnimator;
    eng::Ref<eng::Text> text;

    /// Shows `message` in `color` and opens the panel.
    void ShowText(const std::string& message, const eng::Color& color);
    /// Closes the panel 0.1 s of game time from now, unless a message is shown again meanwhile.
    void HideText();

    /// Instantiates the template (DatabaseGeneral's templateSimpleMessage, else CANVAS_ASSET_PATH); without
    /// either it logs an error and shows nothing.
    void OnCreate() override;
    bool ShouldNotDestroyOnLoad() override { return false; }

private:
    static void ResetState() { MESSAGE_STATE_OPEN = false; }
    static inline eng::StaticReset RESET_STATE{&SimpleMessageManager::ResetState};
};

} // namespace Tavrin::Messages
