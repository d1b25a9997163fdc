/*
 * Turns animator parameters into a fade, a slide and a scale of a message panel. OnCreated records
 * the resting alpha, position and scale; OnLateUpdate then reads the parameters, picks a target of
 * 0 or 1 and moves the level towards it at a constant rate. Apply eases that level and writes the
 * result relative to the recorded values, so these must be taken before its first call.
 */
#include "framework/messages/MessageAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tavrin::Messages {

eng::Animator* MessageAnimation::Parameters() {
    if (eng::Animator* a = animator.Get()) return a;
    return Object().GetComponent<eng::Animator>();
}

// The kind is checked first, so a parameter of the same name but another kind is left untouched.
bool MessageAnimation::Take(eng::Animator& parameters, std::string_view trigger) {
    eng::AnimatorParameterKind kind{};
    if (!parameters.ParameterKind(trigger, kind) || kind != eng::AnimatorParameterKind::Trigger) return false;
    if (!parameters.GetBool(trigger)) return false;
    parameters.ResetTrigger(trigger);
    return true;
}

void MessageAnimation::OnCreated() {
    if (const eng::CanvasGroup* g = group.Get()) baseAlpha_ = g->alpha;
    if (const eng::UiRect* p = panel.Get()) basePosition_ = p->anchoredPosition;
    if (const eng::Transform* t = scaled.Get()) baseScale_ = t->LocalScale();
    if (openOnStart) {
        target_ = 1.0f;
        seconds_ = showSeconds;
    }
    // The level is still 0 here, even with openOnStart, so the panel takes its hidden pose before
    // the first late update.
    Apply();
}

void MessageAnimation::OnLateUpdate() {
    if (eng::Animator* parameters = Parameters()) {
        if (Take(*parameters, CLOSE)) {
            closed_ = true;
            target_ = 0.0f;
            seconds_ = closeSeconds;
        }
        // Both triggers are taken even when IsOpen decides, so that neither stays set for a later
        // update.
        const bool show = Take(*parameters, SHOW);
        const bool hide = Take(*parameters, HIDE);
        eng::AnimatorParameterKind kind{};
        const bool hasOpen = parameters->ParameterKind(IS_OPEN, kind) && kind == eng::AnimatorParameterKind::Bool;
        float wanted = target_;
        if (hasOpen)
            wanted = parameters->GetBool(IS_OPEN) ? 1.0f : 0.0f;
        else if (hide)
            wanted = 0.0f;
        else if (show)
            wanted = 1.0f;
        if (closed_) wanted = 0.0f;
        if (wanted != target_) {
            target_ = wanted;
            // After a close the duration stays at closeSeconds.
            if (!closed_) seconds_ = wanted > 0.5f ? showSeconds : hideSeconds;
        }
    }
    const eng::Time& time = GetWorld().GetTime();
    const float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    // A dt of 0.05 with 0.25 seconds gives a step of 0.2, so a full transition takes about five
    // updates. A duration of zero or less gives 1 and finishes in a single update.
    const float step = seconds_ > 0.0f ? dt / seconds_ : 1.0f;
    if (level_ < target_)
        level_ = level_ + step < target_ ? level_ + step : target_;
    else if (level_ > target_)
        level_ = level_ - step > target_ ? level_ - step : target_;
    Apply();
}

void MessageAnimation::Apply() {
    // Smoothstep: starts and ends at rest.
    const float e = level_ * level_ * (3.0f - 2.0f * level_);
    if (eng::CanvasGroup* g = group.Get()) g->alpha = baseAlpha_ * e;
    if (eng::UiRect* p = panel.Get()) p->anchoredPosition = basePosition_ + hiddenOffset * (1.0f - e);
    // Halfway, e is 0.5, so a hiddenScale of 0.8 gives 0.9 of the resting scale.
    if (eng::Transform* t = scaled.Get()) t->SetLocalScale(baseScale_ * (hiddenScale + (1.0f - hiddenScale) * e));
}

} // namespace Tavrin::Messages
