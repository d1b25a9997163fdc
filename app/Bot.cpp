#include "app/Bot.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <limits>
#include <utility>

namespace app {

namespace {

/// Where a full deflection starts: errors above it turn at full speed, smaller ones proportionally slower, so
/// the aim settles instead of swinging past.
constexpr float FULL_DEFLECTION_DEGREES = 2.0f;
/// The aim must be this close to the jittered point, as a fraction of the target's angular radius.
constexpr float FIRE_TOLERANCE = 0.3f;
constexpr float JITTER = 0.25f;
/// How fast the summed error grows, per second: a turn that trails a walking target by a steady angle builds up
/// the extra deflection that matches its pace. Slow beside the stick's own response, so the aim does not swing.
constexpr float TRACKING_GAIN = 1.0f;
/// Beyond this many degrees the aim is still turning towards the target and the error is not summed.
constexpr float TRACKING_RANGE = 2.0f;

float Clamp1(float v) {
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace

Bot::Bot(eng::World& world, eng::Input& input, std::uint64_t seed, BotTargetFinder targets)
    : world_(world), input_(input), targets_(std::move(targets)), random_(seed), hands_(world, input, InputScript{}) {
    source_ = input_.AddSource([this] { Decide(); });
}

Bot::~Bot() {
    input_.RemoveSource(source_);
}

void Bot::Wait(int minFrames, int maxFrames) {
    waitFrames_ = random_.RangeInt(minFrames, maxFrames + 1);
}

bool Bot::PressIfShown(const char* name) {
    if (!input_.LocateWidget(name)) return false;
    ScriptAction press;
    press.type = ScriptAction::Type::Press;
    press.widget = name;
    hands_.Apply(press);
    return true;
}

void Bot::HoldStick(float x, float y) {
    ScriptAction hold;
    hold.type = ScriptAction::Type::Stick;
    hold.widget = AIM_STICK;
    hold.position = {x, y};
    hands_.Apply(hold);
    stickHeld_ = true;
}

void Bot::ReleaseStick() {
    trackX_ = 0.0f;
    trackY_ = 0.0f;
    if (!stickHeld_) return;
    ScriptAction release;
    release.type = ScriptAction::Type::StickRelease;
    release.widget = AIM_STICK;
    hands_.Apply(release);
    stickHeld_ = false;
}

void Bot::Decide() {
    if (finished_) return;
    if (input_.LocateWidget(FINISHED_BUTTON)) {
        ReleaseStick();
        finished_ = true;
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (PressIfShown(AD_SKIP_BUTTON) || PressIfShown(WATCH_AD_BUTTON) || PressIfShown(RETRY_BUTTON) ||
        PressIfShown(PLAY_BUTTON)) {
        ReleaseStick();
        return Wait(20, 40);
    }
    Aim();
}

void Bot::Aim() {
    // No fire button on the screen: a kill camera, a level screen or an ad is showing.
    if (!input_.LocateWidget(FIRE_BUTTON) || !input_.LocateWidget(AIM_STICK)) return ReleaseStick();
    auto* registry = world_.GetService<eng::CameraRegistry>();
    eng::Camera* camera = registry != nullptr ? registry->Shown() : eng::Camera::Main(world_);
    if (camera == nullptr || !targets_) return ReleaseStick();
    const eng::Transform& view = camera->GetTransform();
    const eng::Vector3 eye = view.Position();

    const BotTarget* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const std::vector<BotTarget> found = targets_(world_);
    for (const BotTarget& t : found) {
        const float d = eng::Vector3::Distance(eye, t.point);
        if (d < bestDistance) {
            bestDistance = d;
            best = &t;
        }
    }
    if (best == nullptr || !(bestDistance > 0.0f)) return ReleaseStick();

    // The target's direction in the view's own axes gives the turn a player reads off the screen.
    const eng::Vector3 local = view.InverseTransformDirection(best->point - eye);
    const float yaw = std::atan2(local.x, local.z) * eng::math::RAD2DEG;
    const float pitch = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * eng::math::RAD2DEG;
    const float radius = std::atan2(best->radius, bestDistance) * eng::math::RAD2DEG;
    const float errX = yaw + jitterX_ * radius;
    const float errY = pitch + jitterY_ * radius;
    const float tolerance = FIRE_TOLERANCE * radius;
    if (std::fabs(errX) > tolerance || std::fabs(errY) > tolerance) {
        const float dt = world_.GetTime().unscaledDeltaTime;
        if (std::fabs(errX) < TRACKING_RANGE && std::fabs(errY) < TRACKING_RANGE) {
            trackX_ += errX * TRACKING_GAIN * dt;
            trackY_ += errY * TRACKING_GAIN * dt;
        } else {
            trackX_ = 0.0f;
            trackY_ = 0.0f;
        }
        return HoldStick(Clamp1((errX + trackX_) / FULL_DEFLECTION_DEGREES),
                         Clamp1((errY + trackY_) / FULL_DEFLECTION_DEGREES));
    }

    ReleaseStick();
    if (!PressIfShown(FIRE_BUTTON)) return;
    ++shots_;
    jitterX_ = random_.Range(-JITTER, JITTER);
    jitterY_ = random_.Range(-JITTER, JITTER);
    Wait(30, 45);
}

} // namespace app
