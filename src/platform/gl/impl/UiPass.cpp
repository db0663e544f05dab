#include "platform/gl/impl/UiPass.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIOutline.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

// Quads per draw before the list is flushed anyway, so the vertex upload stays modest.
constexpr size_t kMaxQuads = 16384;
// Canvas units per sprite pixel at a sprite's pixels per unit of 100, as sliced borders are sized.
constexpr float kReferencePixelsPerUnit = 100.0f;

// The element's outline effect (one per graphic, as with the graphic itself), when enabled.
UIOutline* EnabledOutline(const GameObject& go) {
    UIOutline* o = go.GetComponent<UIOutline>();
    return o && o->enabled() ? o : nullptr;
}

Rect Offset(const Rect& r, Vec2 d) { return Rect(r.x + d.x, r.y + d.y, r.width, r.height); }

}  // namespace

bool UiPass::Init(GlContext& ctx) {
    viewport = ctx.ui.Location("uViewport");
    tex = ctx.ui.Location("uTex");
    atlas = ctx.ui.Location("uAtlas");
    glGenVertexArrays(1, &ctx.uiVao);
    glBindVertexArray(ctx.uiVao);
    ctx.uiVertices.Upload(GL_ARRAY_BUFFER, nullptr, 0);
    auto attrib = [](GLuint slot, GLint n, GLenum type, bool normalized, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, n, type, normalized ? GL_TRUE : GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, GL_FLOAT, false, offsetof(Vertex, position));
    attrib(1, 2, GL_FLOAT, false, offsetof(Vertex, uv));
    attrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attrib(3, 2, GL_FLOAT, false, offsetof(Vertex, local));
    attrib(4, 4, GL_FLOAT, false, offsetof(Vertex, shape));
    attrib(5, 4, GL_FLOAT, false, offsetof(Vertex, clip));
    ctx.EnsureQuadIndices(1024);
    glBindVertexArray(0);
    return viewport >= 0;
}

void UiPass::Quad(const Rect& r, const Rect& uv, Color c, const Shape& s, const Rect& shapeRect) {
    if (r.width == 0.0f || r.height == 0.0f || c.a <= 0.0f) return;
    Color32 b = Color32::FromColor(c);
    Vec2 centre = shapeRect.center();
    float shape[4] = {0.5f * std::abs(shapeRect.width), 0.5f * std::abs(shapeRect.height), s.param,
                      s.mode + (s.textured ? 8.0f : 0.0f)};
    auto put = [&](float x, float y, float u, float v) {
        vertices.push_back(Vertex{{x, y}, {u, v}, {b.r, b.g, b.b, b.a}, {x - centre.x, y - centre.y},
                                  {shape[0], shape[1], shape[2], shape[3]}, {clip[0], clip[1], clip[2], clip[3]}});
    };
    put(r.xMin(), r.yMin(), uv.xMin(), uv.yMin());
    put(r.xMax(), r.yMin(), uv.xMax(), uv.yMin());
    put(r.xMax(), r.yMax(), uv.xMax(), uv.yMax());
    put(r.xMin(), r.yMax(), uv.xMin(), uv.yMax());
}

void UiPass::UseTexture(GLuint texture, GlContext& ctx) {
    if (texture == boundTexture) return;
    Flush(ctx);
    boundTexture = texture;
}

void UiPass::Flush(GlContext& ctx) {
    if (vertices.empty()) return;
    auto t0 = std::chrono::steady_clock::now();
    size_t quads = vertices.size() / 4;
    glBindVertexArray(ctx.uiVao);
    ctx.uiVertices.Upload(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(Vertex));
    ctx.EnsureQuadIndices(quads);
    GLuint fontTexture = ctx.SyncFontAtlas();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture ? fontTexture : ctx.textures.White());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, boundTexture ? boundTexture : ctx.textures.White());
    TimedDraw(ctx.stats, [&] { glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr); });
    ++ctx.stats.uiDrawCalls;
    vertices.clear();
    ctx.stats.submitMs += MillisecondsSince(t0);
}

void UiPass::Draw(World& world, int w, int h, GlContext& ctx, const SpriteResolver& resolve) {
    CanvasSystem* canvases = world.FindService<CanvasSystem>();
    if (!canvases) return;
    canvases->UpdateLayout();
    canvases->CollectElements(elements);
    if (elements.empty()) return;
    ctx.ui.Use();
    SetUniform(viewport, glm::vec2(static_cast<float>(w), static_cast<float>(h)));
    SetUniform(tex, 0);
    SetUniform(atlas, 1);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    boundTexture = 0;
    vertices.clear();
    for (const UIElement& e : elements) {
        if (e.clipped) {
            clip[0] = e.clipRect.xMin();
            clip[1] = e.clipRect.yMin();
            clip[2] = e.clipRect.xMax();
            clip[3] = e.clipRect.yMax();
            if (e.clipRect.width <= 0.0f || e.clipRect.height <= 0.0f) continue;
        } else {
            clip[0] = clip[1] = -1e9f;
            clip[2] = clip[3] = 1e9f;
        }
        Color c = e.graphic->DrawColor(e.alpha);
        const auto* image = dynamic_cast<const Image*>(e.graphic);
        const auto* text = image ? nullptr : dynamic_cast<const Text*>(e.graphic);
        if (!image && !text) continue;
        ++ctx.stats.uiElements;
        if (UIOutline* outline = EnabledOutline(*e.object)) {
            Color oc = outline->effectColor;
            oc.a *= outline->useGraphicAlpha ? c.a : e.alpha;
            Vec2 d = glm::vec2(outline->effectDistance) * glm::vec2(e.placement.scale);
            const Vec2 offsets[4] = {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)};
            for (Vec2 o : offsets) {
                if (image) DrawImage(e, *image, o, oc, ctx, resolve);
                if (text) DrawText(e, *text, o, oc, ctx);
            }
        }
        if (image) DrawImage(e, *image, Vec2(), c, ctx, resolve);
        if (text) DrawText(e, *text, Vec2(), c, ctx);
        if (vertices.size() / 4 >= kMaxQuads) Flush(ctx);
    }
    Flush(ctx);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void UiPass::DrawImage(const UIElement& e, const Image& img, Vec2 offset, Color c, GlContext& ctx,
                       const SpriteResolver& resolve) {
    Rect r = Offset(e.screenRect, offset);
    std::shared_ptr<Sprite> sprite = img.sprite.empty() || !resolve ? nullptr : resolve(img.sprite);
    Shape shape;
    Rect uv(0.0f, 0.0f, 1.0f, 1.0f);
    if (sprite) {
        UseTexture(ctx.textures.Get(sprite->texture(), ctx.frame, ctx.stats), ctx);
        shape.textured = true;
        uv = sprite->uvRect();
        if (img.preserveAspect && img.type != ImageType::Sliced && sprite->rect().height > 0.0f && r.height > 0.0f) {
            float want = sprite->rect().width / sprite->rect().height;
            if (r.width / r.height > want) {
                float wdt = r.height * want;
                r = Rect(r.x + 0.5f * (r.width - wdt), r.y, wdt, r.height);
            } else {
                float hgt = r.width / want;
                r = Rect(r.x, r.y + 0.5f * (r.height - hgt), r.width, hgt);
            }
        }
    }
    switch (img.type) {
        case ImageType::Rounded:
            shape.mode = 2.0f;
            shape.param = std::max(img.cornerRadius, 0.0f) * e.placement.scale.y;
            Quad(r, uv, c, shape, r);
            return;
        case ImageType::Filled: {
            float fill = Clamp01(img.fillAmount);
            if (fill <= 0.0f) return;
            if (img.fillMethod == FillMethod::Horizontal) {
                Quad(Rect(r.x, r.y, r.width * fill, r.height), Rect(uv.x, uv.y, uv.width * fill, uv.height), c, shape, r);
            } else if (img.fillMethod == FillMethod::Vertical) {
                Quad(Rect(r.x, r.y, r.width, r.height * fill), Rect(uv.x, uv.y, uv.width, uv.height * fill), c, shape, r);
            } else {
                shape.mode = 3.0f;
                shape.param = img.fillClockwise ? fill : -fill;
                Quad(r, uv, c, shape, r);
            }
            return;
        }
        case ImageType::Sliced:
            if (sprite && sprite->IsSliced()) {
                // Borders keep their size (in canvas units, scaled to pixels); the middle stretches.
                glm::vec4 b = sprite->border();  // left, bottom, right, top in sprite pixels
                float k = kReferencePixelsPerUnit / sprite->pixelsPerUnit();
                float sx = e.placement.scale.x * k, sy = e.placement.scale.y * k;
                float l = b.x * sx, bo = b.y * sy, ri = b.z * sx, t = b.w * sy;
                if (l + ri > r.width && l + ri > 0.0f) {  // too narrow: the borders shrink together
                    float f = r.width / (l + ri);
                    l *= f;
                    ri *= f;
                }
                if (bo + t > r.height && bo + t > 0.0f) {
                    float f = r.height / (bo + t);
                    bo *= f;
                    t *= f;
                }
                Rect tr = sprite->texture() ? Rect(0, 0, static_cast<float>(sprite->texture()->width()),
                                                   static_cast<float>(sprite->texture()->height()))
                                            : Rect(0, 0, 1, 1);
                const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
                const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
                const Rect& sr = sprite->rect();
                const float us[4] = {sr.xMin() / tr.width, (sr.xMin() + b.x) / tr.width, (sr.xMax() - b.z) / tr.width,
                                     sr.xMax() / tr.width};
                const float vs[4] = {sr.yMin() / tr.height, (sr.yMin() + b.y) / tr.height,
                                     (sr.yMax() - b.w) / tr.height, sr.yMax() / tr.height};
                for (int j = 0; j < 3; ++j) {
                    for (int i = 0; i < 3; ++i) {
                        Quad(Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]),
                             Rect(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]), c, shape, r);
                    }
                }
                return;
            }
            [[fallthrough]];
        case ImageType::Simple:
        default:
            Quad(r, uv, c, shape, r);
            return;
    }
}

void UiPass::DrawText(const UIElement& e, const Text& text, Vec2 offset, Color c, GlContext& ctx) {
    if (!ctx.font || text.text.empty()) return;
    Font& font = *ctx.font;
    const RectPlacement& pl = e.placement;
    float size = text.ResolvedFontSize();
    if (!(size > 0.0f)) return;
    font.LayoutText(text.text, size, text.lineSpacing, text.wrap ? pl.size.x : 0.0f, layout);
    int bucket = Font::BucketFor(size * std::abs(pl.scale.y));
    if (!font.Prepare(text.text, bucket)) {
        // The atlas started over: quads waiting to be drawn point at old glyph places. Their text is
        // drawn wrong for this one frame; every later frame bakes from the fresh atlas.
        Log::Debug("[GlRenderer] Glyph atlas started over during the UI pass.");
    }
    Vec2 pivot = TextAnchorPivot(text.alignment);
    Rect box = pl.LocalRect();
    float blockTop = box.yMin() + pivot.y * box.height + (1.0f - pivot.y) * layout.size.y;
    float g = size / static_cast<float>(bucket);  // canvas units per baked pixel
    Shape shape;
    shape.mode = 1.0f;
    std::string_view s(text.text);
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        float x = box.xMin() + pivot.x * (box.width - line.width);
        float baseline = blockTop - layout.ascent - static_cast<float>(li) * layout.lineHeight;
        // Whole pixels for each line's start keep small text crisp.
        Vec2 start = pl.ToScreen(Vec2(x, baseline));
        Vec2 snap = glm::vec2(std::round(start.x), std::round(start.y)) - glm::vec2(start) + glm::vec2(offset);
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            uint32_t cp = Font::NextCodepoint(s, i);
            if (prev) x += font.Kerning(prev, cp, size);
            prev = cp;
            const AtlasGlyph* glyph = font.Glyph(cp, bucket);
            if (glyph && glyph->width > 0) {
                Vec2 lo = pl.ToScreen(Vec2(x + glyph->left * g, baseline + (glyph->top - static_cast<float>(glyph->height)) * g));
                Vec2 hi = pl.ToScreen(Vec2(x + (glyph->left + static_cast<float>(glyph->width)) * g, baseline + glyph->top * g));
                Rect r(lo.x + snap.x, lo.y + snap.y, hi.x - lo.x, hi.y - lo.y);
                Rect uv(static_cast<float>(glyph->x), static_cast<float>(glyph->y + glyph->height),
                        static_cast<float>(glyph->width), -static_cast<float>(glyph->height));
                Quad(r, uv, c, shape, r);
                ++ctx.stats.glyphs;
            }
            x += font.Advance(cp, size);
        }
    }
}

}  // namespace verdant
