/*
 * Rebuilds the whole interface at each Draw as one list of triangles and draws it with a single
 * call. Build walks the canvases' items in drawing order; images and glyphs both become quads that
 * sample the same atlas, so no texture or shader change splits the batch. AddText asks the atlas
 * for glyphs while the batch is being built, and a false result travels back to Draw, which resets
 * the atlas and builds again. Only then are the changed atlas rows and the vertices sent to the
 * GPU.
 */
#include "engine/render/UiPass.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawOrder.h"

#include <cmath>

namespace eng {

namespace {

const char* const VERTEX_SHADER = R"(#version 330 core
uniform vec2 uScreen;
in vec2 aPosition; // framebuffer pixels
in vec2 aUv;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// The atlas's red channel is coverage and scales only the alpha. Images point at the solid texel,
// which lets them share this shader with text.
const char* const FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

constexpr int MAX_PIXEL_SIZE = 512;

} // namespace

std::unique_ptr<UiPass> UiPass::Create(const GlFunctions& gl, const Font* font, std::string& error) {
    std::unique_ptr<UiPass> pass(new UiPass(gl, font));
    if (!pass->program_.Build(gl, VERTEX_SHADER, FRAGMENT_SHADER, {{0, "aPosition"}, {1, "aUv"}, {2, "aColor"}}, error))
        return nullptr;
    pass->uScreen_ = pass->program_.Uniform("uScreen");
    pass->uAtlas_ = pass->program_.Uniform("uAtlas");

    gl.GenVertexArrays(1, &pass->vao_);
    // The vertex array records the buffer bound at the time each attribute pointer is set, so vbo_
    // has to be bound before the VertexAttribPointer calls.
    gl.BindVertexArray(pass->vao_);
    gl.GenBuffers(1, &pass->vbo_);
    gl.BindBuffer(GL_ARRAY_BUFFER, pass->vbo_);
    const GLsizei stride = 8 * sizeof(float);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    gl.BindVertexArray(0);

    const int size = pass->atlas_.Size();
    gl.GenTextures(1, &pass->texture_);
    gl.BindTexture(GL_TEXTURE_2D, pass->texture_);
    // Atlas rows are tightly packed bytes; the default alignment of 4 would expect padding after
    // rows whose size is not a multiple of 4.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pass->atlas_.Pixels().data());
    // Glyph quads are placed on whole pixels at their bitmap's size, so nearest sampling reproduces them exactly.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    // The whole atlas has just been sent, so Upload need only send rows changed from here on.
    pass->atlas_.ClearDirty();
    return pass;
}

UiPass::~UiPass() {
    gl_.DeleteTextures(1, &texture_);
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

// Undoes the scaling of layout pixels: at 40 pixels per unit, x = 80 is 2 units along the plane.
// The screen depth is dropped, as the vertex shader puts every quad at z 0.
Vector2 UiPass::Plane::ToScreen(float x, float y) const {
    const Vector3 world = transform->TransformPoint({x / pixelsPerUnit, y / pixelsPerUnit, 0.0f});
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void UiPass::AddQuad(const Rect& r, float u0, float v0, float u1, float v1, Color c, const Plane* plane) {
    const float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
    // Corners counter-clockwise from the bottom left; v0 belongs to the top edge: atlas rows run top-down.
    Vector2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (plane)
        for (Vector2& corner : p)
            corner = plane->ToScreen(corner.x, corner.y);
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    // The two triangles share the diagonal from corner 0 to corner 2; each quad adds 6 vertices of
    // 8 floats, 48 in all.
    for (const int k : {0, 1, 2, 0, 2, 3})
        batch_.insert(batch_.end(), {p[k].x, p[k].y, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
}

// False means that the atlas gave no entry for a glyph; quads already added stay in the batch
// until Build clears it. Having nothing to draw counts as success, since a reset of the atlas
// would not change it.
bool UiPass::AddText(const Text& text, const Rect& rect, float scale, float alpha, const Plane* plane) {
    if (!font_ || text.text.empty()) return true;
    // Rounding lets nearby scales share the atlas's glyphs: a font size of 14 gives 21 at a scale
    // of 1.5 and also at 1.52.
    float px = std::round(static_cast<float>(text.fontSize) * scale);
    if (!(px >= 1.0f)) return true; // also NaN
    px = px < MAX_PIXEL_SIZE ? px : MAX_PIXEL_SIZE;
    const TextLayout layout = LayoutText(*font_, text.text, px, rect, text.alignment);
    const float inv = 1.0f / static_cast<float>(atlas_.Size());
    Color color = text.color;
    color.a *= alpha;
    for (const PlacedGlyph& g : layout.glyphs) {
        const std::optional<GlyphAtlas::Entry> e = atlas_.Get(*font_, g.codepoint, static_cast<int>(px));
        if (!e) return false;
        if (e->width == 0) continue;
        const float x = std::round(g.x) + static_cast<float>(e->left);
        const float top = std::round(g.baseline) + static_cast<float>(e->top);
        AddQuad(Rect::MinMaxRect(x, top - static_cast<float>(e->height), x + static_cast<float>(e->width), top),
                static_cast<float>(e->x) * inv, static_cast<float>(e->y) * inv,
                static_cast<float>(e->x + e->width) * inv, static_cast<float>(e->y + e->height) * inv, color, plane);
    }
    return true;
}

bool UiPass::BuildWorldCanvases(const World& world, const Camera& camera) {
    // Centre of the solid texel, used for both u and v: texel 2 of 256 gives 2.5 / 256. With all
    // four corners at this point, each pixel of an image samples that texel.
    const float solid = (static_cast<float>(atlas_.SolidTexel()) + 0.5f) / static_cast<float>(atlas_.Size());
    bool fitted = true;
    const Canvas* canvas = nullptr;
    Plane plane;
    bool visible = false;
    for (const UiDrawItem& item : WorldUiDrawOrder(world)) {
        // The projection is worked out once per run of items from the same canvas.
        if (item.canvas != canvas) {
            canvas = item.canvas;
            plane = {&canvas->GetTransform(), &camera, 1.0f};
            const Transform& t = *plane.transform;
            const Vector3 origin = camera.WorldToScreenPoint(t.TransformPoint({0.0f, 0.0f, 0.0f}));
            // A canvas whose origin is behind the near plane is left out rather than drawn turned inside out.
            visible = origin.z > camera.nearClipPlane;
            if (visible) {
                const Vector3 x = camera.WorldToScreenPoint(t.TransformPoint({1.0f, 0.0f, 0.0f}));
                const Vector3 y = camera.WorldToScreenPoint(t.TransformPoint({0.0f, 1.0f, 0.0f}));
                const float ppuX = Vector2{x.x - origin.x, x.y - origin.y}.Magnitude();
                const float ppuY = Vector2{y.x - origin.x, y.y - origin.y}.Magnitude();
                // The longer projected axis wins: if one unit spans 40 pixels along x and 30 along
                // y, text is rasterised at 40 pixels per unit.
                plane.pixelsPerUnit = ppuX > ppuY ? ppuX : ppuY;
                // ToScreen divides by this value, so a canvas seen at almost no size is skipped.
                visible = plane.pixelsPerUnit > 1e-4f;
            }
        }
        if (!visible || !(item.alpha > 0.0f)) continue;
        const float ppu = plane.pixelsPerUnit;
        const Rect r = item.screenRect;
        const Rect layout{r.x * ppu, r.y * ppu, r.width * ppu, r.height * ppu};
        for (const auto& c : item.object->Components()) {
            if (c->IsDestroyed()) continue;
            if (const auto* image = dynamic_cast<const Image*>(c.get())) {
                Color color = image->color;
                color.a *= item.alpha;
                if (image->IsActiveAndEnabled()) AddQuad(layout, solid, solid, solid, solid, color, &plane);
            } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                // AddText stands first in the && so that later texts are still built after one has
                // failed.
                if (text->IsActiveAndEnabled()) fitted = AddText(*text, layout, ppu, item.alpha, &plane) && fitted;
            }
        }
    }
    return fitted;
}

// World-space quads go into the batch first, because the batch's order puts later quads over
// earlier ones.
bool UiPass::Build(const World& world, const Camera* camera) {
    batch_.clear();
    const float solid = (static_cast<float>(atlas_.SolidTexel()) + 0.5f) / static_cast<float>(atlas_.Size());
    bool fitted = camera == nullptr || BuildWorldCanvases(world, *camera);
    for (const UiDrawItem& item : UiDrawOrder(world)) {
        if (!(item.alpha > 0.0f)) continue;
        for (const auto& c : item.object->Components()) {
            if (c->IsDestroyed()) continue;
            if (const auto* image = dynamic_cast<const Image*>(c.get())) {
                Color color = image->color;
                color.a *= item.alpha;
                if (image->IsActiveAndEnabled()) AddQuad(item.screenRect, solid, solid, solid, solid, color);
            } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                // screenRect is in framebuffer pixels already, so the scale factor applies only to
                // the font size.
                if (text->IsActiveAndEnabled())
                    fitted = AddText(*text, item.screenRect, item.canvas->ScaleFactor(), item.alpha) && fitted;
            }
        }
    }
    return fitted;
}

// Needs texture_ bound by the caller. The last row is exclusive: 10 and 14 in a 256-wide atlas
// send 4 rows starting at byte 2560.
void UiPass::Upload() {
    const auto [first, last] = atlas_.DirtyRows();
    if (first == last) return;
    const int size = atlas_.Size();
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, size, last - first, GL_RED, GL_UNSIGNED_BYTE,
                      atlas_.Pixels().data() + static_cast<std::size_t>(first) * size);
    atlas_.ClearDirty();
}

void UiPass::Draw(const World& world, int width, int height, const Camera* camera) {
    if (!Build(world, camera)) {
        // Full: start the atlas over with only this frame's glyphs; what still does not fit is left out.
        atlas_.Reset();
        // Build clears the batch first, which matters here: its texture coordinates pointed into
        // the atlas as it was before the reset.
        Build(world, camera);
    }
    if (batch_.empty()) return;

    gl_.Enable(GL_BLEND);
    // Alpha takes GL_ONE as its source factor so that an opaque target stays opaque: 0.5 over 1
    // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(program_.Id());
    gl_.Uniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    gl_.Uniform1i(uAtlas_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    Upload();
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(float)), batch_.data(),
                   GL_STREAM_DRAW);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size() / 8));
    gl_.BindVertexArray(0);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.Disable(GL_BLEND);
}

} // namespace eng
