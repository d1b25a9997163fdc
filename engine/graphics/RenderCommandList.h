#pragma once

#include "engine/core/Ref.h"
#include "engine/graphics/ShaderMaterial.h"
#include "engine/graphics/ShaderSheet.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace eng {

/// Pixel formats of temporary textures.
enum class TextureFormat : std::int32_t {
    RGBA8,    ///< four 8-bit unsigned normalised channels
    RG32Float ///< two 32-bit float channels
};

/// How a texture is sampled between texels.
enum class TextureFilter : std::int32_t { Point, Bilinear };

/// What a command draws into or reads from.
struct RenderTarget {
    enum class Kind : std::int32_t {
        Camera,   ///< the image the camera drew this frame (the first effect's source)
        Output,   ///< where the frame goes: the camera's viewport of the bound framebuffer
        Temporary ///< a temporary texture of the list, by property id
    };
    Kind kind = Kind::Camera;
    std::int32_t id = 0; ///< Temporary only

    static constexpr RenderTarget Camera() { return {Kind::Camera, 0}; }
    static constexpr RenderTarget Output() { return {Kind::Output, 0}; }
    static constexpr RenderTarget Temporary(std::int32_t id) { return {Kind::Temporary, id}; }
    friend constexpr bool operator==(RenderTarget a, RenderTarget b) {
        return a.kind == b.kind && (a.kind != Kind::Temporary || a.id == b.id);
    }
};

/// Makes a temporary texture under a property id (shaders read it as the sampler of that name) until released or
/// the end of the list.
struct AcquireTemporaryCommand {
    std::int32_t id = 0;
    std::int32_t width = 0, height = 0; ///< pixels, at least 1
    std::int32_t depthBits = 0;         ///< 0: no depth buffer
    TextureFilter filter = TextureFilter::Bilinear;
    TextureFormat format = TextureFormat::RGBA8;
};
struct ReleaseTemporaryCommand {
    std::int32_t id = 0;
};
/// Later draws and clears go to `target` (its whole size).
struct SetTargetCommand {
    RenderTarget target;
};
struct ClearTargetCommand {
    bool depth = false;
    bool colour = true;
    Color color = Color::clear;
};
/// Draws a renderer's shape, from the frame's camera, with a material's pass into the current target (no depth
/// test). Drawn whether or not the renderer is enabled: that is how effects draw what normal drawing skips.
struct DrawShapeCommand {
    Ref<ShapeRenderer> renderer;
    Ref<ShaderMaterial> material;
    std::int32_t pass = 0;
};
/// Draws one full-screen triangle over `destination` with a pass of the sheet's shader, `_MainTex` reading
/// `source`; `destination` becomes the current target.
struct BlitFullScreenCommand {
    RenderTarget source;
    RenderTarget destination;
    ShaderSheet sheet;
    std::int32_t pass = 0;
    bool clear = false; ///< clear the destination's colour first
};

using RenderCommand = std::variant<AcquireTemporaryCommand, ReleaseTemporaryCommand, SetTargetCommand,
                                   ClearTargetCommand, DrawShapeCommand, BlitFullScreenCommand>;

/// Drawing recorded as data: effects record into it while a frame is prepared, the GL back-end runs it, and
/// without a GPU it is simply kept, so tests read exactly what would have been drawn.
class RenderCommandList {
public:
    void AcquireTemporary(std::int32_t id, std::int32_t width, std::int32_t height, std::int32_t depthBits,
                          TextureFilter filter, TextureFormat format);
    void ReleaseTemporary(std::int32_t id);
    void SetTarget(RenderTarget target);
    void ClearTarget(bool depth, bool colour, Color color);
    void DrawShape(ShapeRenderer* renderer, ShaderMaterial* material, std::int32_t pass = 0);
    void BlitFullScreen(RenderTarget source, RenderTarget destination, const ShaderSheet& sheet, std::int32_t pass = 0,
                        bool clear = false);

    const std::vector<RenderCommand>& Commands() const { return commands_; }
    bool Empty() const { return commands_.empty(); }
    /// Forgets every command (keeps the memory).
    void Clear() { commands_.clear(); }

private:
    std::vector<RenderCommand> commands_;
};

} // namespace eng
