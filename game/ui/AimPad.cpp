/*
 * Turns pointer drags into aim by writing the controller's own yaw and pitch fields and then both
 * transforms, so a later joystick turn continues from where the drag ended. Refresh caches the two
 * settings; OnUpdate copies them to the controller, and Turn uses the cached values itself.
 * Without a controller, pitch object, screen or main camera a drag does nothing.
 */
#include "game/ui/AimPad.h"

#include "game/ui/GameSettings.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/math/Quaternion.h"

namespace {
constexpr float PITCH_LIMIT = 90.0f;
} // namespace

PlayerMovementController* AimPad::Controller() {
    // Searched again once the reference no longer resolves, so a controller that arrives with
    // another scene is picked up.
    if (!controller_)
        controller_ = eng::Ref<PlayerMovementController>(GetWorld().FindFirst<PlayerMovementController>());
    return controller_.Get();
}

void AimPad::Refresh() {
    sensitivity_ = GameSettings::AimSensitivity(GetWorld());
    invert_ = GameSettings::Get(GetWorld(), GameSettings::Flag::InvertAim);
}

void AimPad::OnUpdate() {
    if (PlayerMovementController* c = Controller()) {
        c->aimSensitivity = sensitivity_;
        c->invertVertical = invert_;
    }
}

void AimPad::OnDrag(const eng::PointerEventData& data) {
    Turn(data.delta);
}

void AimPad::Turn(eng::Vector2 pixels) {
    PlayerMovementController* c = Controller();
    eng::Transform* pitch = c != nullptr ? c->rifleTransformParent.Get() : nullptr;
    const eng::Screen* screen = GetWorld().GetService<eng::Screen>();
    const eng::Camera* camera = eng::Camera::Main(GetWorld());
    if (pitch == nullptr || screen == nullptr || screen->height <= 0 || camera == nullptr) return;
    // No frame time here, since pixels are already a distance: at a field of view of 60, a height
    // of 1080 and sensitivity 1, 180 pixels turn 10 degrees.
    const float degreesPerPixel = camera->fieldOfView / static_cast<float>(screen->height) * sensitivity_;
    const float up = invert_ ? -pixels.y : pixels.y;
    // As the controller turns: the yaw unwrapped, the pitch limited, each on its own object.
    c->currentRotationY = c->currentRotationY + pixels.x * degreesPerPixel;
    const float x = c->currentRotationX - up * degreesPerPixel;
    c->currentRotationX = x < -PITCH_LIMIT ? -PITCH_LIMIT : (x > PITCH_LIMIT ? PITCH_LIMIT : x);
    pitch->SetLocalRotation(eng::Quaternion::Euler(c->currentRotationX, 0.0f, 0.0f));
    c->GetTransform().SetLocalRotation(eng::Quaternion::Euler(0.0f, c->currentRotationY, 0.0f));
}
