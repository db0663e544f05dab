// src/platform/gl/impl/UiPass.h
// The UI on top of the 3D view: every canvas's graphics in draw order (CanvasSystem::UpdateLayout,
// then CollectElements), as quads in screen pixels. Panels may be plain, rounded (an anti-aliased
// rounded rectangle computed per pixel), sliced or filled; text comes from the font's glyph atlas;
// the UI outline effect draws four offset copies first; canvas-group alpha and RectMask2D clipping
// (per pixel, so clipped elements do not break a batch) come with each element. Quads collect in
// one vertex list and are drawn together until the sprite texture changes.
#pragma once

#include "platform/gl/impl/GlContext.h"
#include "platform/ui/CanvasSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace verdant {

class Image;
class Sprite;
class Text;
class World;

/// The UI pass of a frame.
class UiPass {
public:
    /// Finds the sprite a UI image names (null: draw the flat colour).
    using SpriteResolver = std::function<std::shared_ptr<Sprite>(std::string_view)>;

    /// Looks up the program's uniforms and makes the vertex array.
    bool Init(GlContext& ctx);
    /// Lays out and draws the world's canvases into the bound framebuffer of w x h pixels.
    void Draw(World& world, int w, int h, GlContext& ctx, const SpriteResolver& resolve);

private:
    struct Vertex {
        float position[2];
        float uv[2];
        uint8_t color[4];
        float local[2];
        float shape[4];
        float clip[4];
    };
    struct Shape {
        float param = 0.0f;  // corner radius (rounded) or signed fill (radial)
        float mode = 0.0f;   // 0 rectangle, 1 glyph, 2 rounded, 3 radial
        bool textured = false;
    };

    void Quad(const Rect& r, const Rect& uv, Color c, const Shape& s, const Rect& shapeRect);
    void UseTexture(GLuint texture, GlContext& ctx);
    void Flush(GlContext& ctx);
    void DrawImage(const UIElement& e, const Image& img, Vec2 offset, Color c, GlContext& ctx, const SpriteResolver& resolve);
    void DrawText(const UIElement& e, const Text& text, Vec2 offset, Color c, GlContext& ctx);

    std::vector<UIElement> elements;
    std::vector<Vertex> vertices;
    TextLayout layout;
    float clip[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLuint boundTexture = 0;
    GLint viewport = -1, tex = -1, atlas = -1;
};

}  // namespace verdant
