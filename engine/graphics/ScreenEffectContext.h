#pragma once

#include "engine/graphics/RenderCommandList.h"
#include "engine/graphics/ShaderSheet.h"

#include <cstdint>

namespace eng {

class Camera;
class World;

/// Images a screen effect asks the camera to keep for it while the scene is drawn.
using CameraInputs = std::uint32_t;
inline constexpr CameraInputs CAMERA_INPUT_NONE = 0;
/// The camera's depth, readable by the effect's shaders as `_CameraDepthTexture`.
inline constexpr CameraInputs CAMERA_INPUT_DEPTH = 1;

/// What a screen effect renders with, once per camera frame.
struct ScreenEffectContext {
    World* world = nullptr;
    const Camera* camera = nullptr;
    std::int32_t width = 0;  ///< the camera's pixel width
    std::int32_t height = 0; ///< the camera's pixel height
    RenderCommandList* command = nullptr;
    RenderTarget source = RenderTarget::Camera();      ///< the image so far
    RenderTarget destination = RenderTarget::Output(); ///< where this effect's result must go
    ShaderSheetCache* sheets = nullptr;

    /// The stack's sheet of `shader`.
    ShaderSheet& Sheet(const Shader& shader) const { return sheets->Get(shader); }
};

} // namespace eng
