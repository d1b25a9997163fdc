#pragma once

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string_view>

/// The sniper scope of the player rig: its camera's field of view is the zoom, kept within the level's limits.
/// It tells the scope's animation whether the scope is raised and reports the zoom as a fraction.
class Scope : public eng::Behavior {
public:
    /// Name of the scope animator's boolean parameter.
    static constexpr std::string_view SCOPE = "Scope";

    /// The scope view's post-processing volume, switched on and off as a whole.
    eng::Ref<eng::SceneObject> postProcessingVolume;
    /// The camera whose field of view (degrees) is the zoom.
    eng::Ref<eng::Camera> scopeCamera;
    /// Narrowest field of view: full zoom.
    float minScopeFOV = 0.0f;
    /// Widest field of view: no zoom.
    float maxScopeFOV = 0.0f;
    /// Factor used by ChangeScopeFOV.
    float scopeFOVChangeSpeed = 0.0f;
    /// Found on the same object when the scope is created; may be absent.
    eng::Ref<eng::Animator> animator;

    template <class V> void Fields(V& v) {
        v("postProcessingVolume", postProcessingVolume);
        v("scopeCamera", scopeCamera);
        v("minScopeFOV", minScopeFOV);
        v("maxScopeFOV", maxScopeFOV);
        v("scopeFOVChangeSpeed", scopeFOVChangeSpeed);
    }
    /// What scene data may bind to (the scope animation's events, an action list's start or finish).
    static void Operations(eng::BindableOperations& ops) {
        ops("ChangeScopeFOV", &Scope::ChangeScopeFOV);
        ops("EnablePostProcessing", &Scope::EnablePostProcessing);
        ops("DisablePostProcessing", &Scope::DisablePostProcessing);
    }

    /// Field of view = `val` limited to [minScopeFOV, maxScopeFOV].
    void SetScopeFOV(float val);
    /// Field of view = maxScopeFOV.
    void ResetScopeFOV();
    /// Sets the animator's "Scope" flag; nothing without an animator.
    void SetScopeFlag(bool isScopeOn);
    /// (field of view - min) / |max - min|: 0 at full zoom, 1 at the widest view; not clamped.
    float GetZoomPrc() const;
    /// Field of view = `delta` x frame time x scopeFOVChangeSpeed (a value, not a step), then limited as above.
    void ChangeScopeFOV(float delta);
    /// Switches the post-processing volume's object on.
    void EnablePostProcessing();
    /// Switches it off.
    void DisablePostProcessing();

    /// Finds the animator.
    void OnCreated() override;

private:
    eng::Camera& ScopeCamera() const;
    float Limited(float val) const;
};
