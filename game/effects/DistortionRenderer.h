#pragma once

#include "game/effects/Distortion.h"

#include "engine/graphics/ScreenEffectRenderer.h"

#include <cstdint>

namespace eng {
struct Shader;
} // namespace eng

/// Performs the Distortion effect once per camera frame: the sources' offsets into "_GlobalDistortionTex", then
/// the image displaced by them through "Hidden/Custom/Distortion" pass 0.
class DistortionRenderer : public eng::ScreenEffectRendererOf<Distortion> {
public:
    /// Looks up the texture's property id and the shader.
    void Init() override;
    /// The camera's depth: the sources' material hides what lies behind the scene's surfaces.
    eng::CameraInputs GetCameraFlags() const override;
    void Render(eng::ScreenEffectContext& context) override;

private:
    std::int32_t _globalDistortionTexID = 0;
    const eng::Shader* _distortionShader = nullptr;
    bool warned_ = false;
};
