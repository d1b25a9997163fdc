/*
 * Builds an off-screen target whose colour and depth end up in two single-sample textures. The
 * scene is drawn between BindForDrawing and Resolve: with multisampling it goes into renderbuffers
 * that Resolve blits into the textures, without it the textures are drawn to directly. The
 * constructor allocates everything at one fixed size, so another size needs another object.
 */
#include "engine/render/SceneTarget.h"

namespace eng {

namespace {

GLuint MakeTexture(const GlFunctions& gl, GLint internal, GLenum format, GLenum type, int w, int h) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.TexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return t;
}

} // namespace

SceneTarget::SceneTarget(const GlFunctions& gl, int width, int height, int samples)
    : gl_(gl), width_(width), height_(height) {
    GLint maxSamples = 0;
    gl_.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped to what the context offers: 8 asked with a maximum of 4 gives 4, while 1, 0 or less
    // gives 0, which means no multisampled framebuffer is made.
    samples_ = samples > 1 ? (samples < maxSamples ? samples : maxSamples) : 0;
    samples_ = samples_ > 1 ? samples_ : 0;
    // Building the framebuffers rebinds GL_FRAMEBUFFER, so the caller's binding is kept here and
    // put back at the end.
    GLint previous = 0;
    gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    colour_ = MakeTexture(gl_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width_, height_);
    depth_ = MakeTexture(gl_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width_, height_);
    gl_.GenFramebuffers(1, &textureFbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, textureFbo_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    complete_ = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Sampling a texture attached to the framebuffer being drawn into is undefined, so this one
    // leaves the depth texture out.
    gl_.GenFramebuffers(1, &colourFbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, colourFbo_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    complete_ = complete_ && gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    if (samples_ > 0) {
        auto makeBuffer = [&](GLuint& rb, GLenum format) {
            gl_.GenRenderbuffers(1, &rb);
            gl_.BindRenderbuffer(GL_RENDERBUFFER, rb);
            gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, width_, height_);
        };
        gl_.GenFramebuffers(1, &msaaFbo_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        makeBuffer(msaaColour_, GL_RGBA8);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour_);
        // Same format as depth_, because a depth blit demands matching formats.
        makeBuffer(msaaDepth_, GL_DEPTH_COMPONENT24);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        complete_ = complete_ && gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

SceneTarget::~SceneTarget() {
    const GLuint fbos[] = {textureFbo_, colourFbo_, msaaFbo_};
    const GLuint rbs[] = {msaaColour_, msaaDepth_};
    const GLuint textures[] = {colour_, depth_};
    // Names still 0, as the msaa ones are without multisampling, are ignored by GL's delete calls.
    gl_.DeleteFramebuffers(3, fbos);
    gl_.DeleteRenderbuffers(2, rbs);
    gl_.DeleteTextures(2, textures);
}

void SceneTarget::BindForDrawing() const {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_ ? msaaFbo_ : textureFbo_);
}

void SceneTarget::Resolve() const {
    if (!msaaFbo_) return;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, textureFbo_);
    // GL accepts only GL_NEAREST once depth is in the mask, and a multisample resolve needs
    // rectangles of equal size. The read and draw bindings stay split afterwards, so the next pass
    // must bind its own target.
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                        GL_NEAREST);
}

} // namespace eng
