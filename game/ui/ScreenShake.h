#pragma once

#include "game/ui/SettingWidget.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

/// The kick of a shot, while the screen-shake setting is on: when a shot is fired ("total-ammo" goes down by one)
/// the view rolls about its line of sight and settles back over `seconds` of game time. A roll leaves the centre
/// of the screen where it was, so the aim—and the next shot—stays true while the picture shakes. Works on the
/// aim controller's pitch object (the camera); a turn made meanwhile is kept.
class ScreenShake : public SettingWidget {
public:
    /// Largest roll, degrees.
    float rollDegrees = 1.6f;
    /// How long a kick lasts, game seconds.
    float seconds = 0.3f;
    /// Swings per second.
    float frequency = 9.0f;

    template <class V> void Fields(V& v) {
        v("rollDegrees", rollDegrees);
        v("seconds", seconds);
        v("frequency", frequency);
    }

    /// Starts a kick (also when one is going on).
    void Kick();
    /// Whether a kick is going on.
    bool Shaking() const { return static_cast<bool>(camera_); }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

protected:
    void Refresh() override;

private:
    void Settle();

    bool on_ = true;
    int listener_ = 0;
    float lastAmmo_ = 0.0f;
    bool knowAmmo_ = false;
    eng::Ref<eng::Transform> camera_;
    eng::Quaternion base_;
    eng::Quaternion written_;
    float elapsed_ = 0.0f;
};
