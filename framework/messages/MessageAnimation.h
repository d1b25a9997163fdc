#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

#include <string_view>

namespace Tavrin::Messages {

/// The show, hide and close animations of the message templates, played as the template's Animator asks.
/// One level runs from 0 (hidden) to 1 (shown), eased in and out, and fades `group`, slides `panel` by
/// `hiddenOffset` and scales `scaled` by `hiddenScale` at 0. Each late update it takes what the animator asks:
/// the triggers "Show", "Hide" and "Close" are consumed as transitions consume them; the bool "IsOpen", when the
/// animator declares it, says whether the panel is open (so a Hide followed at once by a Show never hides);
/// without it "Show" opens and "Hide" and "Close" hide. A "Close" is final: nothing opens the message again.
class MessageAnimation : public eng::Behavior {
public:
    static constexpr std::string_view SHOW = "Show";
    static constexpr std::string_view HIDE = "Hide";
    static constexpr std::string_view IS_OPEN = "IsOpen";
    static constexpr std::string_view CLOSE = "Close";

    /// The parameters it follows; null: the Animator on its own object.
    eng::Ref<eng::Animator> animator;
    /// Faded from 0 (hidden) to its alpha when shown; may be null.
    eng::Ref<eng::CanvasGroup> group;
    /// Slid from its position plus `hiddenOffset` (hidden) to its position (shown); may be null.
    eng::Ref<eng::UiRect> panel;
    eng::Vector2 hiddenOffset;
    /// Scaled from `hiddenScale` times its scale (hidden) to its scale (shown); may be null.
    eng::Ref<eng::Transform> scaled;
    float hiddenScale = 1.0f;
    /// Seconds each transition takes.
    float showSeconds = 0.25f;
    float hideSeconds = 0.25f;
    float closeSeconds = 0.3f;
    /// Opens by itself when created.
    bool openOnStart = false;
    /// Runs on real time, so slow motion does not slow the messages down.
    bool unscaledTime = true;

    template <class V> void Fields(V& v) {
        v("animator", animator);
        v("group", group);
        v("panel", panel);
        v("hiddenOffset", hiddenOffset);
        v("scaled", scaled);
        v("hiddenScale", hiddenScale);
        v("showSeconds", showSeconds);
        v("hideSeconds", hideSeconds);
        v("closeSeconds", closeSeconds);
        v("openOnStart", openOnStart);
        v("unscaledTime", unscaledTime);
    }

    /// 0 hidden to 1 shown, before easing.
    float Level() const { return level_; }
    /// Where the level is going: 0 or 1.
    float TargetLevel() const { return target_; }
    bool Closed() const { return closed_; }

    void OnCreated() override;
    void OnLateUpdate() override;

private:
    eng::Animator* Parameters();
    /// Consumes a set trigger; true when it was set.
    static bool Take(eng::Animator& parameters, std::string_view trigger);
    void Apply();

    float level_ = 0.0f;
    float target_ = 0.0f;
    float seconds_ = 0.25f;
    bool closed_ = false;
    float baseAlpha_ = 1.0f;
    eng::Vector2 basePosition_;
    eng::Vector3 baseScale_{1.0f, 1.0f, 1.0f};
};

} // namespace Tavrin::Messages
