#pragma once

#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"
#include "engine/render/SceneLook.h"

#include <memory>
#include <string>

namespace eng {

class Camera;

/// Fills what the shapes left uncovered with RenderSettings' sky: one full-screen triangle at the far plane, depth
/// tested against what is drawn, each pixel coloured by the view direction through it.
class SkyPass {
public:
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    [[nodiscard]] static std::unique_ptr<SkyPass> Create(const GlFunctions& gl, std::string& error);

    /// Draws into the bound framebuffer's current viewport (the camera's), after the shapes; nothing when the look
    /// has no sky.
    void Draw(const Camera& camera, const SceneLook& look);

private:
    explicit SkyPass(const GlFunctions& gl) : gl_(gl) {}

    const GlFunctions& gl_;
    GlProgram program_;
    GLuint vao_ = 0;
    GLint uForward_ = -1, uRight_ = -1, uUp_ = -1;
    SceneLookUniforms look_;
};

} // namespace eng
