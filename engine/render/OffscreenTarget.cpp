/*
 * Builds a framebuffer from renderbuffers, plus a second single-sampled one when multisampling is
 * on, because multisampled pixels cannot be read back directly. The order of calls is Bind, draw,
 * Resolve, ReadPixels; ReadPixels does not resolve by itself, so skipping Resolve would return an
 * older image. Without multisampling the drawing framebuffer is read directly.
 */
#include "engine/render/OffscreenTarget.h"

#include <cstring>

namespace eng {

OffscreenTarget::OffscreenTarget(const GlFunctions& gl, int width, int height, int samples)
    : gl_(gl), width_(width), height_(height) {
    GLint maxSamples = 0;
    gl_.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 where the maximum is 4 gives 4. Where the maximum is 1 it gives 1, which the
    // next line turns into 0, so samples_ > 0 always means a resolve framebuffer is wanted.
    samples_ = samples > 1 ? (samples < maxSamples ? samples : maxSamples) : 0;
    samples_ = samples_ > 1 ? samples_ : 0;

    // Colour and depth go through here with the same sample count, since GL calls a framebuffer
    // with differing counts incomplete.
    auto makeBuffer = [&](GLuint& rb, GLenum format, int s) {
        gl_.GenRenderbuffers(1, &rb);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 0)
            gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width_, height_);
        else
            gl_.RenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
    };
    GLint previous = 0;
    gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    gl_.GenFramebuffers(1, &drawFbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    makeBuffer(colour_, GL_RGBA8, samples_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    makeBuffer(depth_, GL_DEPTH_COMPONENT24, samples_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    if (samples_ > 0) {
        gl_.GenFramebuffers(1, &resolveFbo_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        makeBuffer(resolveColour_, GL_RGBA8, 0);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
        complete_ = complete_ && gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    // Binding GL_FRAMEBUFFER sets both the draw and the read target to the former draw
    // framebuffer.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// GL ignores the name 0 in these calls, so the unused resolve objects need no test.
OffscreenTarget::~OffscreenTarget() {
    const GLuint fbos[] = {drawFbo_, resolveFbo_};
    const GLuint rbs[] = {colour_, depth_, resolveColour_};
    gl_.DeleteFramebuffers(2, fbos);
    gl_.DeleteRenderbuffers(3, rbs);
}

void OffscreenTarget::Bind() const {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

void OffscreenTarget::Resolve() const {
    if (!resolveFbo_) return;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A multisampled blit needs source and destination rectangles of equal size. Afterwards the
    // drawing framebuffer is bound again for both targets.
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

std::vector<std::uint8_t> OffscreenTarget::ReadPixels() const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    GLint previous = 0;
    gl_.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_ ? resolveFbo_ : drawFbo_);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // With a height of 3, output row 0 comes from GL row 2, and row 2 from row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height_ - 1 - y) * row], row);
    return topDown;
}

} // namespace eng
