/*
 * Turns a drop of exactly one in the global ammunition counter into a short, fading roll of the
 * camera. The listener added in OnEnabled calls Kick, which picks the camera and restarts the
 * clock; OnLateUpdate then sets a new roll each frame until the time is up, and Settle puts the
 * rest rotation back. base_ is the rotation without the roll and written_ the one last set here.
 */
#include "game/ui/ScreenShake.h"

#include "game/common/GameNames.h"
#include "game/shooting/PlayerMovementController.h"
#include "game/ui/GameSettings.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace {

/// The global ammunition counter, when it holds a number.
bool ReadAmmo(float& out) {
    const auto value = Tavrin::Variables::VariablesManager::GetGlobal(GameNames::TOTAL_AMMO);
    if (!value.Is<float>()) return false;
    out = value.As<float>();
    return true;
}

bool Same(const eng::Quaternion& a, const eng::Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

void ScreenShake::Refresh() {
    on_ = GameSettings::Get(GetWorld(), GameSettings::Flag::ScreenShake);
    if (!on_) Settle();
}

void ScreenShake::OnEnabled() {
    knowAmmo_ = ReadAmmo(lastAmmo_);
    // One shot spends exactly one round; the level's start (-1, then the stored count) and rewards do not kick.
    listener_ = GetWorld().Events().globalVariableChanged.Add([this](std::string_view name) {
        if (name != GameNames::TOTAL_AMMO) return;
        float now = 0.0f;
        const bool known = ReadAmmo(now);
        if (known && knowAmmo_ && lastAmmo_ - now == 1.0f && on_) Kick();
        // Kept up to date while the setting is off too, so that switching it on later does not
        // compare with an old count.
        lastAmmo_ = now;
        knowAmmo_ = known;
    });
    // Last, because the base class ends by calling Refresh, which reads on_ from the settings.
    SettingWidget::OnEnabled();
}

void ScreenShake::OnDisabled() {
    GetWorld().Events().globalVariableChanged.Remove(listener_);
    Settle();
    SettingWidget::OnDisabled();
}

void ScreenShake::Kick() {
    auto* aim = GetWorld().FindFirst<PlayerMovementController>();
    eng::Transform* camera = aim != nullptr ? aim->rifleTransformParent.Get() : nullptr;
    if (camera == nullptr) return;
    // A kick during a kick on the same camera only restarts the clock: taking base_ again would
    // make the roll of the moment part of the rest rotation.
    if (camera_.Get() != camera) {
        Settle();
        camera_ = eng::Ref<eng::Transform>(camera);
        base_ = camera->LocalRotation();
        written_ = base_;
    }
    elapsed_ = 0.0f;
}

void ScreenShake::Settle() {
    if (eng::Transform* camera = camera_.Get()) camera->SetLocalRotation(base_);
    camera_.Reset();
}

void ScreenShake::OnLateUpdate() {
    eng::Transform* camera = camera_.Get();
    if (camera == nullptr) return;
    // The controller turned the camera since the last frame: that is the rest the roll swings about now.
    const eng::Quaternion now = camera->LocalRotation();
    if (!Same(now, written_)) base_ = now;
    elapsed_ += GetWorld().GetTime().deltaTime;
    // The negated test also catches a NaN, for which the first comparison is false, and ends the
    // kick before the division below.
    if (elapsed_ >= seconds || !(seconds > 0.0f)) return Settle();
    const float fade = 1.0f - elapsed_ / seconds;
    // Halfway through the default 0.3 s, fade is 0.5 and the swing at most 1.6 * 0.25 = 0.4
    // degrees. The sine starts from 0, so a fresh kick begins without a jump.
    const float roll = rollDegrees * fade * fade * std::sin(2.0f * eng::math::PI * frequency * elapsed_);
    written_ = base_ * eng::Quaternion::Euler(0.0f, 0.0f, roll);
    camera->SetLocalRotation(written_);
}
