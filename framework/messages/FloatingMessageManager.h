#pragma once

#include "engine/core/StaticReset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>
#include <string_view>

namespace eng {
class SceneObject;
class Transform;
} // namespace eng

namespace Tavrin::Messages {

/// Shows short-lived labels above scene objects: each is a copy of the floating-message template made a child of
/// its target (so it follows it), turned to the main camera by its LookAtConstraint, closed by its animator's
/// "Close" and destroyed on real time, whatever the time scale.
class FloatingMessageManager {
public:
    /// Resource path of the template used when the general settings name none.
    static constexpr std::string_view CANVAS_ASSET_PATH = "Tavrin/Messages/FloatingMessage";
    /// Real seconds the closing animation takes before the label is destroyed.
    static constexpr float TRANSITION_TIME = 0.3f;
    /// The animator's trigger that starts the closing animation.
    static constexpr std::string_view ANIMATOR_CLOSE = "Close";

    /// The template in use once resolved; reset with the World.
    static inline std::shared_ptr<eng::SceneObject> TEMPLATE;
    static inline bool INITIALIZED = false;

    /// Makes a label of `message` in `color` at `offset` (local to `target`) for `duration` real seconds: its
    /// closing animation starts TRANSITION_TIME before the end (at once for a shorter duration). Returns the
    /// label, or null when there is no template (an error is logged).
    static eng::SceneObject* Show(const std::string& message, const eng::Color& color, eng::Transform& target,
                                  const eng::Vector3& offset, float duration);

private:
    static void Reset() {
        TEMPLATE.reset();
        INITIALIZED = false;
    }
    static inline eng::StaticReset RESET{&FloatingMessageManager::Reset};
};

} // namespace Tavrin::Messages
