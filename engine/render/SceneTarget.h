#pragma once

#include "engine/render/GlFunctions.h"

namespace eng {

/// The camera's image as textures, for screen effects to read: colour (RGBA8) and depth (24 bits), drawn
/// multisampled when asked and resolved into the textures. Needs the GL context that made it.
class SceneTarget {
public:
    /// `samples` 0 or 1 for none; more is clamped to the context's maximum.
    SceneTarget(const GlFunctions& gl, int width, int height, int samples);
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    bool Complete() const { return complete_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

    /// Binds the framebuffer the scene is drawn into.
    void BindForDrawing() const;
    /// Brings the drawn image into the textures (nothing to do without multisampling).
    void Resolve() const;

    GLuint ColourTexture() const { return colour_; }
    GLuint DepthTexture() const { return depth_; }
    /// A framebuffer of the colour texture alone: drawing into the image while its depth is read.
    GLuint ColourOnlyFramebuffer() const { return colourFbo_; }

private:
    const GlFunctions& gl_;
    int width_, height_, samples_ = 0;
    GLuint textureFbo_ = 0, colourFbo_ = 0, colour_ = 0, depth_ = 0;
    GLuint msaaFbo_ = 0, msaaColour_ = 0, msaaDepth_ = 0;
    bool complete_ = false;
};

} // namespace eng
