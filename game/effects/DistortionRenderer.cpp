/*
 * Renders the distortion in two steps: the registered sources draw their offsets into a temporary
 * texture, then a full-screen blit displaces the image by them. Init must run first, since Render
 * uses the shader and texture id it stores.
 */
#include "game/effects/DistortionRenderer.h"

#include "game/effects/DistortionManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/ShaderLibrary.h"
#include "engine/graphics/ShaderProperty.h"

namespace {

constexpr std::int32_t MAGNITUDE = eng::ShaderPropertyId("_Magnitude");

/// `size >> shift`, with the shift kept where it means something and the result at least one pixel: a texture of
/// no pixels cannot be made.
std::int32_t Shifted(std::int32_t size, std::int32_t shift) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, hence the
    // limits. A size of 1920 shifted by 1 gives 960; 5 shifted by 3 gives 0, raised to 1.
    shift = shift < 0 ? 0 : (shift > 30 ? 30 : shift);
    const std::int32_t s = size >> shift;
    return s < 1 ? 1 : s;
}

} // namespace

void DistortionRenderer::Init() {
    _globalDistortionTexID = eng::ShaderPropertyId("_GlobalDistortionTex");
    _distortionShader = eng::ShaderLibrary::Instance().Find("Hidden/Custom/Distortion");
}

eng::CameraInputs DistortionRenderer::GetCameraFlags() const {
    return eng::CAMERA_INPUT_DEPTH;
}

void DistortionRenderer::Render(eng::ScreenEffectContext& context) {
    if (!_distortionShader) {
        // The flag keeps a missing shader from filling the log with one error per frame.
        if (!warned_ && context.world)
            context.world->GetLog().Error("Distortion: no shader 'Hidden/Custom/Distortion'; the effect is skipped");
        warned_ = true;
        return;
    }
    eng::ShaderSheet& sheet = context.Sheet(*_distortionShader);
    sheet.properties.SetFloat(MAGNITUDE, Settings().Magnitude);

    eng::RenderCommandList& command = *context.command;
    if (!Settings().DebugView) {
        const std::int32_t shift = Settings().DownScaleFactor;
        command.AcquireTemporary(_globalDistortionTexID, Shifted(context.width, shift), Shifted(context.height, shift),
                                 0, eng::TextureFilter::Bilinear, eng::TextureFormat::RG32Float);
        command.SetTarget(eng::RenderTarget::Temporary(_globalDistortionTexID));
        // The sources' shader blends additively, so the texture has to start at zero offset or
        // older contents would add to the displacement.
        command.ClearTarget(false, true, eng::Color::clear);
    }
    // Must precede the blit, whose shader samples the offsets drawn here.
    DistortionManager::Instance().PopulateCommandBuffer(command);
    command.BlitFullScreen(context.source, context.destination, sheet, 0, false);
}
