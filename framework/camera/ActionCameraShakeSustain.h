#pragma once

#include "framework/scripting/TargetSceneObject.h"

#include <cstdint>

#include "framework/core/IAction.h"

namespace Tavrin::Camera {

/// Starts a shake of the main camera that lasts until stopped (replacing a running one), or fades the running one
/// out over `fadeTime` seconds; finishes at once.
class ActionCameraShakeSustain : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    enum class Type : std::int32_t { StartShake = 0, StopShake = 1 };

    Type type = Type::StartShake;
    /// Seconds.
    float fadeTime = 3.0f;
    float roughness = 5.0f;
    float magnitude = 0.2f;
    bool shakePosition = true;
    bool shakeRotation = true;
    /// Whether the shake fades with the camera's distance from `origin`.
    bool setOrigin = false;
    Core::TargetSceneObject origin{Core::TargetSceneObject::Target::Camera};
    /// Distance from the origin at which the shake has faded out.
    float radius = 10.0f;

    template <class V> void Fields(V& v) {
        v("type", type);
        v("fadeTime", fadeTime);
        v("roughness", roughness);
        v("magnitude", magnitude);
        v("shakePosition", shakePosition);
        v("shakeRotation", shakeRotation);
        v("setOrigin", setOrigin);
        v("origin", origin);
        v("radius", radius);
    }

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;
};

} // namespace Tavrin::Camera

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::ActionCameraShakeSustain::Type>();
