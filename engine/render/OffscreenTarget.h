#pragma once

#include "engine/render/GlFunctions.h"

#include <cstdint>
#include <vector>

namespace eng {

/// A framebuffer object to draw into instead of a window: colour (RGBA8) and depth, multisampled when asked and
/// the context allows it, resolved into a plain colour buffer for reading back. Needs the GL context that made it.
class OffscreenTarget {
public:
    /// `samples` 0 or 1 for none; more is clamped to the context's maximum.
    OffscreenTarget(const GlFunctions& gl, int width, int height, int samples);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// Whether GL accepted the framebuffers.
    bool Complete() const { return complete_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

    /// Binds the framebuffer to draw into.
    void Bind() const;
    /// Copies the multisampled image into the readable one (nothing to do without multisampling).
    void Resolve() const;
    /// The resolved image as RGBA8, top row first (GL's rows run bottom-up; they are flipped here).
    std::vector<std::uint8_t> ReadPixels() const;

private:
    const GlFunctions& gl_;
    int width_, height_, samples_ = 0;
    GLuint drawFbo_ = 0, resolveFbo_ = 0;
    GLuint colour_ = 0, depth_ = 0, resolveColour_ = 0;
    bool complete_ = false;
};

} // namespace eng
