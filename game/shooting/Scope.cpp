/*
 * Keeps the zoom solely in the scope camera's field of view: the setters write it and GetZoomPrc
 * derives the fraction from it, so there is no second copy to keep in step. SetScopeFOV and
 * ChangeScopeFOV share the same limits, while ResetScopeFOV writes the upper one directly. The
 * camera and the volume are required when used; the animator is optional.
 */
#include "game/shooting/Scope.h"

#include "game/common/ConfigurationError.h"

#include "engine/core/World.h"

namespace {
constexpr std::string_view TYPE = "Scope";
} // namespace

void Scope::OnCreated() {
    animator = eng::Ref<eng::Animator>(Object().GetComponent<eng::Animator>());
}

eng::Camera& Scope::ScopeCamera() const {
    return Require(scopeCamera.Get(), *this, TYPE, "no scopeCamera");
}

float Scope::Limited(float val) const {
    return val < minScopeFOV ? minScopeFOV : (val > maxScopeFOV ? maxScopeFOV : val);
}

void Scope::SetScopeFOV(float val) {
    ScopeCamera().fieldOfView = Limited(val);
}

void Scope::ResetScopeFOV() {
    ScopeCamera().fieldOfView = maxScopeFOV;
}

void Scope::SetScopeFlag(bool isScopeOn) {
    if (eng::Animator* a = animator.Get()) a->SetBool(SCOPE, isScopeOn);
}

float Scope::GetZoomPrc() const {
    const float span = maxScopeFOV - minScopeFOV;
    // With limits 10 and 60, a view of 35 gives 25 / 50 = 0.5.
    return (ScopeCamera().fieldOfView - minScopeFOV) / (span < 0.0f ? -span : span);
}

void Scope::ChangeScopeFOV(float delta) {
    ScopeCamera().fieldOfView = Limited(delta * GetWorld().GetTime().deltaTime * scopeFOVChangeSpeed);
}

void Scope::EnablePostProcessing() {
    Require(postProcessingVolume.Get(), *this, TYPE, "no postProcessingVolume").SetActive(true);
}

void Scope::DisablePostProcessing() {
    Require(postProcessingVolume.Get(), *this, TYPE, "no postProcessingVolume").SetActive(false);
}
