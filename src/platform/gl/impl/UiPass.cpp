/*
 * Turns the laid-out UI elements of a world into screen-space quads and draws them in as few calls
 * as the blending order allows. Draw collects the elements and sets the clip rectangle, and
 * DrawImage or DrawText turns each one into quads. Quad cuts them to that rectangle and picks a
 * shader kind, Add assigns them to a batch, and Flush sorts them by batch, uploads them and draws.
 * The members clip and texture are hidden inputs of Quad and Add, so they have to be set before
 * either runs. Init has to succeed before the first Draw.
 */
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
#include <iterator>
#include <string>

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

// The texture coordinate at screen point (x, y) of quad r, whose corners map onto those of uv; a
// point on one of r's edges takes that edge's coordinate exactly.
Vec2 UvAt(const Rect& r, const Rect& uv, float x, float y) {
    // Comparing with the edges first avoids rounding in the interpolation, so neighbouring quads
    // meet on the same texture coordinate. Between edges it is linear: x = 15 in a quad from 10 to
    // 30 mapped onto u 0.5 to 0.75 gives 0.5625. Callers rule out a zero width or height before
    // the divisions.
    return Vec2(x == r.xMin() ? uv.xMin() : x == r.xMax() ? uv.xMax() : uv.x + (x - r.x) / r.width * uv.width,
                y == r.yMin() ? uv.yMin() : y == r.yMax() ? uv.yMax() : uv.y + (y - r.y) / r.height * uv.height);
}

}  // namespace

// Kind 0 runs on ctx.ui, which is not built here, so that program has to exist beforehand. Kinds 1
// to 6 are variants of the same source, told apart by the UI_KIND define put in front of the
// fragment text.
bool UiPass::Init(GlContext& ctx) {
    const ShaderSource* source = FindShaderSource("ui");
    if (!source) return false;
    GlslDialect dialect = CurrentDialect();
    for (int kind = 1; kind < kKinds; ++kind) {
        std::string fragment = "#define UI_KIND " + std::to_string(kind) + "\n" + source->fragment;
        if (!ctx.uiKinds[kind - 1].Build(ShaderSource{source->name, source->vertex, fragment.c_str()}, dialect)) {
            return false;  // logged by Build
        }
    }
    for (int kind = 0; kind < kKinds; ++kind) {
        GlProgram& program = Program(kind, ctx);
        viewport[kind] = program.Location("uViewport");
        // A negative location means the program has no such uniform. Draw sets the viewport size
        // for each kind, so this fails Init, unlike a missing sampler.
        if (viewport[kind] < 0) return false;
        program.Use();
        // Samplers a kind does not read are optimised away (location -1), which SetUniform ignores.
        SetUniform(program.Location("uTex"), 0);
        // The unit numbers have to match Flush, which binds sprite textures on unit 0 and the
        // glyph atlas on unit 1.
        SetUniform(program.Location("uAtlas"), 1);
    }
    glUseProgram(0);
    glGenVertexArrays(1, &ctx.uiVao);
    glBindVertexArray(ctx.uiVao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this empty upload
    // has to come before the attribute setup.
    ctx.uiVertices.Upload(GL_ARRAY_BUFFER, nullptr, 0);
    auto attrib = [](GLuint slot, GLint n, GLenum type, bool normalized, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, n, type, normalized ? GL_TRUE : GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, GL_FLOAT, false, offsetof(Vertex, position));
    attrib(1, 2, GL_FLOAT, false, offsetof(Vertex, uv));
    // Normalized bytes reach the shader as 0 to 1, so 255 reads as 1.0 and a colour takes four
    // bytes instead of sixteen.
    attrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attrib(3, 2, GL_FLOAT, false, offsetof(Vertex, local));
    attrib(4, 4, GL_FLOAT, false, offsetof(Vertex, shape));
    // The index buffer binding belongs to the vertex array, so this runs while uiVao is still
    // bound. Flush asks again with its real quad count.
    ctx.EnsureQuadIndices(1024);
    glBindVertexArray(0);
    return true;
}

// Kind 0 lives outside the array, so kinds 1 to 6 sit in slots 0 to 5.
GlProgram& UiPass::Program(int kind, GlContext& ctx) const { return kind == 0 ? ctx.ui : ctx.uiKinds[kind - 1]; }

// r is the area to cover and shapeRect the whole figure it belongs to. Local positions are
// measured from the figure's centre, so pieces of one panel shade as parts of the same shape.
// Empty or fully transparent quads are dropped before they can open a batch.
void UiPass::Quad(const Rect& r, const Rect& uv, Color c, const Shape& s, const Rect& shapeRect) {
    if (r.width == 0.0f || r.height == 0.0f || c.a <= 0.0f) return;
    // Cut to the visible rectangle: every attribute is linear across the quad, so the cut quad shades
    // its pixels as the whole one would.
    float x0 = std::max(std::min(r.xMin(), r.xMax()), clip[0]);
    // The inner min and max order the edges, so a rectangle with negative width or height is cut
    // too. A quad from x = 90 to 130 against a clip edge at 100 keeps 90 to 100 and the first
    // quarter of its texture span.
    float x1 = std::min(std::max(r.xMin(), r.xMax()), clip[2]);
    float y0 = std::max(std::min(r.yMin(), r.yMax()), clip[1]);
    float y1 = std::min(std::max(r.yMin(), r.yMax()), clip[3]);
    if (x1 <= x0 || y1 <= y0) return;
    Color32 b = Color32::FromColor(c);
    Vec2 centre = shapeRect.center();
    // Half extents match the centred local coordinates: a 100 x 40 panel passes 50 and 20, and its
    // local x runs from -50 to 50.
    float shape[4] = {0.5f * std::abs(shapeRect.width), 0.5f * std::abs(shapeRect.height), s.param, 0.0f};
    auto make = [&](float x, float y) {
        Vec2 t = UvAt(r, uv, x, y);  // corners left where they were keep their uv exactly
        return Vertex{{x, y}, {t.x, t.y}, {b.r, b.g, b.b, b.a}, {x - centre.x, y - centre.y},
                      {shape[0], shape[1], shape[2], shape[3]}};
    };
    // The mode is a whole number held in a float, so the tests sit halfway between values: a
    // textured rounded quad has mode 2 and becomes kind 4. The textured kinds 1, 4 and 6 have to
    // agree with the list in Add.
    int kind = s.mode < 0.5f ? (s.textured ? 1 : 0)
             : s.mode < 1.5f ? 2
             : s.mode < 2.5f ? (s.textured ? 4 : 3)
                             : (s.textured ? 6 : 5);
    const Vertex quad[4] = {make(x0, y0), make(x1, y0), make(x1, y1), make(x0, y1)};
    // Add gets the cut rectangle, so parts hidden by the clip do not count as overlap and do not
    // split batches.
    Add(kind, Rect(x0, y0, x1 - x0, y1 - y0), quad);
}

// Splits a rounded panel into cells so that its large inside uses the plain program. The cells do
// not overlap, because a translucent colour would otherwise blend twice where they met.
void UiPass::RoundedQuad(const Rect& r, const Rect& uv, Color c, const Shape& s) {
    // Only pixels on the outermost ring or in a corner square can be less than fully inside; the rest
    // is a plain quad (the rounded shading gives it full coverage, so it looks the same).
    float hw = 0.5f * r.width, hh = 0.5f * r.height;
    // A radius beyond half the shorter side is limited to it. The band a is at least one pixel
    // wide, so even square corners keep the outer ring.
    float radius = std::min(s.param, std::min(hw, hh));
    float a = std::max(radius, 1.0f);
    // Too small a panel leaves no inside worth splitting and is drawn whole. At radius 8 a 100 x
    // 40 panel needs 17 pixels each way and is split; at radius 20 it needs 41 and is not. The
    // negated test also catches NaN sizes.
    if (!(hw > 0.0f && hh > 0.0f) || 2.0f * a + 1.0f >= r.width || 2.0f * a + 1.0f >= r.height) {
        Quad(r, uv, c, s, r);
        return;
    }
    // With radius 8 on a panel from 0 to 100 the columns fall at 0, 1, 8, 92, 99 and 100. When a
    // is 1 the second and third coincide, and Quad drops the empty cells between them.
    const float xs[6] = {r.xMin(), r.xMin() + 1.0f, r.xMin() + a, r.xMax() - a, r.xMax() - 1.0f, r.xMax()};
    const float ys[6] = {r.yMin(), r.yMin() + 1.0f, r.yMin() + a, r.yMax() - a, r.yMax() - 1.0f, r.yMax()};
    Shape plain = s;
    plain.mode = 0.0f;
    // One cell of the grid, from column i0 to i1 and row j0 to j1.
    auto cell = [&](int i0, int i1, int j0, int j1, const Shape& shape) {
        Vec2 lo = UvAt(r, uv, xs[i0], ys[j0]), hi = UvAt(r, uv, xs[i1], ys[j1]);
        // Passing the whole r as shapeRect keeps the rounding that of the full panel, not of the
        // cell.
        Quad(Rect(xs[i0], ys[j0], xs[i1] - xs[i0], ys[j1] - ys[j0]), Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y), c,
             shape, r);
    };
    cell(0, 5, 0, 1, s);  // the outer ring: bottom and top rows, left and right columns
    cell(0, 5, 4, 5, s);
    cell(0, 1, 1, 4, s);
    cell(4, 5, 1, 4, s);
    cell(1, 2, 1, 2, s);  // the corner squares inside the ring
    cell(3, 4, 1, 2, s);
    cell(1, 2, 3, 4, s);
    cell(3, 4, 3, 4, s);
    cell(2, 3, 1, 4, plain);  // the inside: a cross
    cell(1, 2, 2, 3, plain);
    cell(3, 4, 2, 3, plain);
}

void UiPass::Add(int kind, const Rect& quad, const Vertex (&v)[4]) {
    // Glyphs read the atlas, flat quads nothing: only the other kinds keep to their texture.
    GLuint tex = kind == 1 || kind == 4 || kind == 6 ? texture : 0;
    auto overlaps = [&](const Rect& b) {
        // Strict comparisons let quads that merely share an edge count as separate, as they cover
        // no common pixels.
        return quad.xMin() < b.xMax() && b.xMin() < quad.xMax() && quad.yMin() < b.yMax() && b.yMin() < quad.yMax();
    };
    // Back through the open batches to the last one of this kind and texture: the quad may join it
    // when nothing drawn after it covers the quad's pixels.
    constexpr size_t kLookBack = 32;
    // The size stands for "no batch found"; after the push_back below it is also the index of the
    // new batch.
    size_t join = batches.size();
    for (size_t i = batches.size(), seen = 0; i-- > 0 && seen < kLookBack; ++seen) {
        // The match is tested before the overlap, since a batch keeps its quads in order and may
        // safely overlap its own newcomers.
        if (batches[i].kind == kind && batches[i].texture == tex) {
            join = i;
            break;
        }
        // The bounds are one box around all quads of a batch, so this can stop although no single
        // quad is hit. That costs an extra batch but keeps the blending order.
        if (overlaps(batches[i].bounds)) break;
    }
    if (join == batches.size()) {
        batches.push_back(Batch{kind, tex, quad, 0, 0});
    } else {
        Rect& b = batches[join].bounds;
        float x0 = std::min(b.xMin(), quad.xMin()), y0 = std::min(b.yMin(), quad.yMin());
        float x1 = std::max(b.xMax(), quad.xMax()), y1 = std::max(b.yMax(), quad.yMax());
        b = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    ++batches[join].quads;
    quadBatch.push_back(static_cast<uint32_t>(join));
    vertices.insert(vertices.end(), std::begin(v), std::end(v));
}

// Draws everything queued and empties the lists, so Draw can call it midway through a frame and go
// on queueing.
void UiPass::Flush(GlContext& ctx) {
    if (vertices.empty()) return;
    auto t0 = std::chrono::steady_clock::now();
    // Lay the quads out batch by batch, each batch keeping its quads' order.
    size_t next = 0;
    for (Batch& b : batches) {
        b.first = next;
        next += b.quads;
    }
    ordered.resize(vertices.size());
    fill.resize(batches.size());
    for (size_t i = 0; i < batches.size(); ++i) fill[i] = batches[i].first;
    for (size_t q = 0; q < quadBatch.size(); ++q) {
        // fill holds the next free quad slot of each batch. Quads in batches 0, 1, 0 give starts 0
        // and 2, so they land in slots 0, 2 and 1.
        std::copy_n(&vertices[q * 4], 4, &ordered[fill[quadBatch[q]]++ * 4]);
    }
    glBindVertexArray(ctx.uiVao);
    ctx.uiVertices.Upload(GL_ARRAY_BUFFER, ordered.data(), ordered.size() * sizeof(Vertex));
    ctx.EnsureQuadIndices(quadBatch.size());
    // Synced here, after the queued text has asked for its glyphs and before the first draw that
    // reads them.
    GLuint fontTexture = ctx.SyncFontAtlas();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture ? fontTexture : ctx.textures.White());
    glActiveTexture(GL_TEXTURE0);
    // Neither start value matches a real batch, so the first one selects its program and the first
    // textured one binds its texture.
    int used = -1;
    GLuint bound = ~0u;
    for (const Batch& b : batches) {
        if (b.kind != used) {
            used = b.kind;
            Program(used, ctx).Use();
        }
        if (b.texture && b.texture != bound) {
            bound = b.texture;
            glBindTexture(GL_TEXTURE_2D, bound);
        }
        // With an index buffer bound, this pointer is a byte offset: a batch starting at quad 10
        // begins at index 60, byte 240.
        const void* at = reinterpret_cast<const void*>(b.first * 6 * sizeof(uint32_t));
        const GLsizei count = static_cast<GLsizei>(b.quads * 6);
        TimedDraw(ctx.stats, [&] { glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, at); });
        ++ctx.stats.uiDrawCalls;
    }
    vertices.clear();
    quadBatch.clear();
    batches.clear();
    ctx.stats.submitMs += MillisecondsSince(t0);
}

void UiPass::Draw(World& world, int w, int h, GlContext& ctx, const SpriteResolver& resolve) {
    CanvasSystem* canvases = world.FindService<CanvasSystem>();
    if (!canvases) return;
    // Layout has to run before collecting, as the elements carry the placements and screen
    // rectangles it works out.
    canvases->UpdateLayout();
    canvases->CollectElements(elements);
    if (elements.empty()) return;
    for (int kind = 0; kind < kKinds; ++kind) {
        Program(kind, ctx).Use();
        // Uniform values belong to a program, so each kind needs its own copy of the size.
        SetUniform(viewport[kind], glm::vec2(static_cast<float>(w), static_cast<float>(h)));
    }
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that coverage adds up in the target: 0.5 drawn over 0.5
    // leaves 0.75, where GL_SRC_ALPHA would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    vertices.clear();
    quadBatch.clear();
    batches.clear();
    for (const UIElement& e : elements) {
        if (e.clipped) {
            if (e.clipRect.width <= 0.0f || e.clipRect.height <= 0.0f) continue;
            clip[0] = e.clipRect.xMin();
            clip[1] = e.clipRect.yMin();
            clip[2] = e.clipRect.xMax();
            clip[3] = e.clipRect.yMax();
        } else {
            // Limits far beyond a screen's size let Quad cut without a separate unclipped case.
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
            // The outline fades either with the graphic's final alpha or with the element's alpha
            // alone. An effect alpha of 0.5 over a graphic at 0.4 gives 0.2.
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
        // Tested between elements, so a single long text may go past the limit. Flushing early
        // keeps the order, because what is queued is drawn before what follows.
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
    texture = 0;
    if (sprite) {
        texture = ctx.textures.Get(sprite->texture(), ctx.frame, ctx.stats);
        shape.textured = true;
        uv = sprite->uvRect();
        // Fits the sprite's shape inside the box and centres it: a square sprite in a 200 x 100
        // box becomes 100 x 100, moved right by 50.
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
            RoundedQuad(r, uv, c, shape);
            return;
        case ImageType::Filled: {
            float fill = Clamp01(img.fillAmount);
            if (fill <= 0.0f) return;
            if (img.fillMethod == FillMethod::Horizontal) {
                // Rectangle and texture span shrink together, so the sprite is uncovered rather
                // than squeezed: a fill of 0.25 on 200 pixels shows 50 pixels and the first
                // quarter of the image.
                Quad(Rect(r.x, r.y, r.width * fill, r.height), Rect(uv.x, uv.y, uv.width * fill, uv.height), c, shape, r);
            } else if (img.fillMethod == FillMethod::Vertical) {
                Quad(Rect(r.x, r.y, r.width, r.height * fill), Rect(uv.x, uv.y, uv.width, uv.height * fill), c, shape, r);
            } else {
                shape.mode = 3.0f;
                // The sign carries the direction. A fill of zero has already returned, so the sign
                // is not lost.
                shape.param = img.fillClockwise ? fill : -fill;
                Quad(r, uv, c, shape, r);
            }
            return;
        }
        case ImageType::Sliced:
            if (sprite && sprite->IsSliced()) {
                // Borders keep their size (in canvas units, scaled to pixels); the middle stretches.
                glm::vec4 b = sprite->border();  // left, bottom, right, top in sprite pixels
                // At 50 pixels per unit k is 2, so a 10-pixel border becomes 20 canvas units.
                float k = kReferencePixelsPerUnit / sprite->pixelsPerUnit();
                float sx = e.placement.scale.x * k, sy = e.placement.scale.y * k;
                float l = b.x * sx, bo = b.y * sy, ri = b.z * sx, t = b.w * sy;
                if (l + ri > r.width && l + ri > 0.0f) {  // too narrow: the borders shrink together
                    // Borders of 30 and 10 in a width of 20 shrink by 0.5 to 15 and 5. The middle
                    // column is then empty and Quad drops it.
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
                // The texture side uses the unscaled borders, so a shrunken border still shows its
                // whole strip of the sprite.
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
    // Glyphs are baked for their size on screen, so the vertical scale counts as well as the font
    // size.
    int bucket = Font::BucketFor(size * std::abs(pl.scale.y));
    if (!font.Prepare(text.text, bucket)) {
        // The atlas started over: quads waiting to be drawn point at old glyph places. Their text is
        // drawn wrong for this one frame; every later frame bakes from the fresh atlas.
        Log::Debug("[GlRenderer] Glyph atlas started over during the UI pass.");
    }
    Vec2 pivot = TextAnchorPivot(text.alignment);
    Rect box = pl.LocalRect();
    // Here y grows upward. With pivot 0.5, a box from 0 to 100 and a block 40 high, the top is 50
    // + 20 = 70 and the text fills 30 to 70.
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
        // One shift serves the whole line, so the spacing between its glyphs stays as laid out.
        // The outline offset is added after the rounding and keeps its fraction.
        Vec2 snap = glm::vec2(std::round(start.x), std::round(start.y)) - glm::vec2(start) + glm::vec2(offset);
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            uint32_t cp = Font::NextCodepoint(s, i);
            // prev is zero at the start of a line, so no kerning reaches across a line break.
            if (prev) x += font.Kerning(prev, cp, size);
            prev = cp;
            const AtlasGlyph* glyph = font.Glyph(cp, bucket);
            // A glyph without pixels, such as a space, draws nothing but still moves x on below.
            if (glyph && glyph->width > 0) {
                Vec2 lo = pl.ToScreen(Vec2(x + glyph->left * g, baseline + (glyph->top - static_cast<float>(glyph->height)) * g));
                Vec2 hi = pl.ToScreen(Vec2(x + (glyph->left + static_cast<float>(glyph->width)) * g, baseline + glyph->top * g));
                Rect r(lo.x + snap.x, lo.y + snap.y, hi.x - lo.x, hi.y - lo.y);
                // These are atlas pixels, not 0 to 1. The negative height flips the glyph: with y
                // 40 and height 12, v runs from 52 at the bottom edge to 40 at the top.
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
