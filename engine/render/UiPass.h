#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Camera;
class Font;
class Text;
class Transform;
class World;

/// Draws the World's canvases, alpha-blended over the frame: first the world-space ones in WorldUiDrawOrder, seen
/// from `camera` and over the scene, then the screen-space ones in UiDrawOrder. Each Image is a rectangle of its
/// colour (sprites are not drawn yet), each Text the font's glyphs from the atlas, both faded by their canvas
/// groups. Buttons and sliders show through the images on their objects and children. Everything goes in one
/// batch, in drawing order.
class UiPass {
public:
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// `font` may be null: texts are then skipped.
    [[nodiscard]] static std::unique_ptr<UiPass> Create(const GlFunctions& gl, const Font* font, std::string& error);

    /// Draws into the bound framebuffer of `width` x `height` pixels; world-space canvases only with a camera.
    void Draw(const World& world, int width, int height, const Camera* camera = nullptr);

private:
    /// Where a world-space canvas's layout pixels land on the screen: layout pixels are plane units times
    /// `pixelsPerUnit`, so glyphs are rasterised near the size they are seen at.
    struct Plane {
        const Transform* transform = nullptr;
        const Camera* camera = nullptr;
        float pixelsPerUnit = 1.0f;
        Vector2 ToScreen(float x, float y) const;
    };

    UiPass(const GlFunctions& gl, const Font* font) : gl_(gl), font_(font) {}

    /// Fills the batch; false when the atlas ran out of room (it is then reset by the caller).
    bool Build(const World& world, const Camera* camera);
    bool BuildWorldCanvases(const World& world, const Camera& camera);
    /// `plane` null: `r` is in framebuffer pixels.
    void AddQuad(const Rect& r, float u0, float v0, float u1, float v1, Color c, const Plane* plane = nullptr);
    bool AddText(const Text& text, const Rect& rect, float scale, float alpha, const Plane* plane = nullptr);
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
