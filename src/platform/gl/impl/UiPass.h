// src/platform/gl/impl/UiPass.h
// The UI on top of the 3D view: every canvas's graphics in draw order (CanvasSystem::UpdateLayout,
// then CollectElements), as quads in screen pixels. Panels may be plain, rounded (an anti-aliased
// rounded rectangle computed per pixel on its rim and corners, a plain quad inside), sliced or
// filled; text comes from the font's glyph atlas; the UI outline effect draws four offset copies
// first; canvas-group alpha comes with each element, and RectMask2D clipping cuts its quads on the
// CPU. Each kind of quad has its own program (see the UI shader), and a quad joins the last batch of
// its kind and texture unless a batch drawn after that one overlaps it, so the frame's UI is a few
// draws that blend exactly as drawing every quad in order would.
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
    };
    struct Shape {
        float param = 0.0f;  // corner radius (rounded) or signed fill (radial)
        float mode = 0.0f;   // 0 rectangle, 1 glyph, 2 rounded, 3 radial
        bool textured = false;
    };
    // Quads of one program and texture drawn together, and the screen area they cover.
    struct Batch {
        int kind = 0;
        GLuint texture = 0;
        Rect bounds;
        size_t quads = 0;
        size_t first = 0;  // where its quads start in the ordered vertices, once flushed
    };
    static constexpr int kKinds = 7;

    GlProgram& Program(int kind, GlContext& ctx) const;
    void Quad(const Rect& r, const Rect& uv, Color c, const Shape& s, const Rect& shapeRect);
    void RoundedQuad(const Rect& r, const Rect& uv, Color c, const Shape& s);
    void Add(int kind, const Rect& quad, const Vertex (&v)[4]);
    void Flush(GlContext& ctx);
    void DrawImage(const UIElement& e, const Image& img, Vec2 offset, Color c, GlContext& ctx, const SpriteResolver& resolve);
    void DrawText(const UIElement& e, const Text& text, Vec2 offset, Color c, GlContext& ctx);

    std::vector<UIElement> elements;
    std::vector<Vertex> vertices;     // quads as they come, four vertices each
    std::vector<uint32_t> quadBatch;  // the batch of each quad
    std::vector<Vertex> ordered;      // the quads batch by batch, as drawn
    std::vector<size_t> fill;         // per batch, where its next quad goes in ordered (while flushing)
    std::vector<Batch> batches;
    TextLayout layout;
    float clip[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLuint texture = 0;  // the sprite texture of the image being drawn
    GLint viewport[kKinds] = {-1, -1, -1, -1, -1, -1, -1};
};

}  // namespace verdant
