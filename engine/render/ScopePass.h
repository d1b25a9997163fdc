#pragma once

#include "engine/math/Rect.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"

#include <memory>
#include <string>

namespace eng {

class ScopeOverlay;

/// Draws a ScopeOverlay over a camera's view: `color` outside a circle about the view's centre, antialiased over a
/// pixel, and a crosshair through the centre, blended by the colour's alpha.
class ScopePass {
public:
    ~ScopePass();
    ScopePass(const ScopePass&) = delete;
    ScopePass& operator=(const ScopePass&) = delete;

    [[nodiscard]] static std::unique_ptr<ScopePass> Create(const GlFunctions& gl, std::string& error);

    /// `view` is the camera's pixel rect in the bound framebuffer, whose height is `screenHeight`.
    void Draw(const ScopeOverlay& scope, const Rect& view, float screenHeight);

private:
    explicit ScopePass(const GlFunctions& gl) : gl_(gl) {}

    const GlFunctions& gl_;
    GlProgram program_;
    GLuint vao_ = 0; // core profile draws need one bound, even with no attributes
    GLint uCenter_ = -1, uRadius_ = -1, uHalfLine_ = -1, uColor_ = -1;
};

} // namespace eng
