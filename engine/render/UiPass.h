#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Font;
class Text;
class World;

/// Draws the World's canvases in UiDrawOrder, alpha-blended over the frame: each Image as a rectangle of its colour
/// (sprites are not drawn yet), each Text with the font's glyphs from the atlas. Buttons and sliders show through
/// the images on their objects and children. Everything goes in one batch, in drawing order.
class UiPass {
public:
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// `font` may be null: texts are then skipped.
    [[nodiscard]] static std::unique_ptr<UiPass> Create(const GlFunctions& gl, const Font* font, std::string& error);

    /// Draws into the bound framebuffer of `width` x `height` pixels.
    void Draw(const World& world, int width, int height);

private:
    UiPass(const GlFunctions& gl, const Font* font) : gl_(gl), font_(font) {}

    /// Fills the batch; false when the atlas ran out of room (it is then reset by the caller).
    bool Build(const World& world);
    void AddQuad(const Rect& r, float u0, float v0, float u1, float v1, Color c);
    bool AddText(const Text& text, const Rect& rect, float scale);
    void Upload();

    const GlFunctions& gl_;
    const Font* font_;
    GlProgram program_;
    GlyphAtlas atlas_;
    GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
    GLint uScreen_ = -1, uAtlas_ = -1;
    std::vector<float> batch_; // x, y, u, v, r, g, b, a per vertex
};

} // namespace eng
