/*
 * Each method appends one command to commands_ and draws nothing, so the order of calls is the
 * order in which the commands are kept. Arguments are stored as given, without checks.
 */
#include "engine/graphics/RenderCommandList.h"

namespace eng {

void RenderCommandList::AcquireTemporary(std::int32_t id, std::int32_t width, std::int32_t height,
                                         std::int32_t depthBits, TextureFilter filter, TextureFormat format) {
    // The width and height must already be at least 1, since nothing here clamps them.
    commands_.emplace_back(AcquireTemporaryCommand{id, width, height, depthBits, filter, format});
}

void RenderCommandList::ReleaseTemporary(std::int32_t id) {
    commands_.emplace_back(ReleaseTemporaryCommand{id});
}

void RenderCommandList::SetTarget(RenderTarget target) {
    commands_.emplace_back(SetTargetCommand{target});
}

void RenderCommandList::ClearTarget(bool depth, bool colour, Color color) {
    commands_.emplace_back(ClearTargetCommand{depth, colour, color});
}

void RenderCommandList::DrawShape(ShapeRenderer* renderer, ShaderMaterial* material, std::int32_t pass) {
    commands_.emplace_back(DrawShapeCommand{Ref<ShapeRenderer>(renderer), Ref<ShaderMaterial>(material), pass});
}

void RenderCommandList::BlitFullScreen(RenderTarget source, RenderTarget destination, const ShaderSheet& sheet,
                                       std::int32_t pass, bool clear) {
    // The sheet is stored by value, so the command does not need the caller's object to live on.
    commands_.emplace_back(BlitFullScreenCommand{source, destination, sheet, pass, clear});
}

} // namespace eng
