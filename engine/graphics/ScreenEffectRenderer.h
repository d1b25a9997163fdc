#pragma once

#include "engine/graphics/ScreenEffectContext.h"

namespace eng {

class ScreenEffectSettings;

/// What performs a screen effect: one per effect and camera, made by the effect's settings type and kept by the
/// camera's ScreenEffectStack, which hands it the settings it is to use (the profiles' layered values) before
/// Init.
class ScreenEffectRenderer {
public:
    virtual ~ScreenEffectRenderer() = default;

    /// Once, before the first Render.
    virtual void Init() {}
    /// What the camera must keep for this effect (CAMERA_INPUT_...).
    virtual CameraInputs GetCameraFlags() const { return CAMERA_INPUT_NONE; }
    /// Records the effect for one camera frame into `context.command`: it must end with `context.destination`
    /// holding the result, made from `context.source`.
    virtual void Render(ScreenEffectContext& context) = 0;
    /// Once, when the stack lets the renderer go.
    virtual void Release() {}

    /// The settings this renderer reads; they live as long as the stack that owns the renderer.
    void SetSettings(const ScreenEffectSettings& settings) { settings_ = &settings; }

protected:
    const ScreenEffectSettings* settings_ = nullptr;
};

/// A renderer of the settings type S.
template <class S> class ScreenEffectRendererOf : public ScreenEffectRenderer {
protected:
    const S& Settings() const { return static_cast<const S&>(*settings_); }
};

} // namespace eng
