/*
 * Turns a scene's lines, particles and world text into one list of quads per camera and draws it
 * blended over the image. Prepare rebuilds the shared vertices and items from nothing: four
 * vertices in a row make a quad, and an item names a run of quads with the texture, mode and
 * uniforms it needs. Draw then uploads the list once and issues one indexed draw per item. Init
 * has to come first, and Draw has to follow the Prepare of the same view, since the quads are
 * turned toward that eye. Nothing is sorted by depth, so build order is blend order.
 */
#include "platform/gl/impl/EffectsPass.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

// The font size of a TextMesh that asks for "the font's own size".
constexpr float kWorldTextDefaultSize = 16.0f;

const int kVelocityScale = Material::PropertyToId("_VelocityScale");

// The order r, g, b, a has to match the colour attribute, which is read as four normalised bytes.
void Bytes(Color c, uint8_t out[4]) {
    Color32 b = Color32::FromColor(c);
    out[0] = b.r;
    out[1] = b.g;
    out[2] = b.b;
    out[3] = b.a;
}

glm::vec4 Rgba(Color c) { return glm::vec4(c.r, c.g, c.b, c.a); }

// Vectors shorter than 1e-6 take the fallback, as dividing by a zero length would put NaN into the
// corners.
glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

// The direction from a point toward the eye (the same everywhere for an orthographic camera).
glm::vec3 TowardEye(const ViewInfo& view, glm::vec3 p) {
    return view.orthographic ? -view.forward : SafeNormalize(view.position - p, -view.forward);
}

}  // namespace

// Reads locations from ctx.unlit, so that program must be built before. A uniform that isn't found
// gets -1; only viewProj and mode decide the result.
bool EffectsPass::Init(GlContext& ctx) {
    const GlProgram& p = ctx.unlit;
    viewProj = p.Location("uViewProj");
    uvTransform = p.Location("uUvTransform");
    tex = p.Location("uTex");
    color = p.Location("uColor");
    mode = p.Location("uMode");
    fog = p.Location("uFog");
    fogColor = p.Location("uFogColor");
    cameraPosition = p.Location("uCameraPosition");
    glGenVertexArrays(1, &ctx.effectVao);
    glBindVertexArray(ctx.effectVao);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the moment of the call,
    // so the stream buffer comes first, even with no data yet.
    ctx.effectVertices.Upload(GL_ARRAY_BUFFER, nullptr, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // The index buffer binding is part of the vertex array's state, so this has to happen while
    // effectVao is bound.
    ctx.EnsureQuadIndices(1024);
    glBindVertexArray(0);
    return viewProj >= 0 && mode >= 0;
}

// uv holds u and v at corner a, then u and v at corner c. The shared indices assume that quad k
// starts at vertex 4k, so vertices may only be added in fours.
void EffectsPass::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 uv, const uint8_t* ca,
                       const uint8_t* cb) {
    // Corners a b c d go round the quad; a and d take the first colour, b and c the second.
    auto put = [&](glm::vec3 p, float u, float v, const uint8_t* col) {
        vertices.push_back(Vertex{{p.x, p.y, p.z}, {u, v}, {col[0], col[1], col[2], col[3]}});
    };
    put(a, uv.x, uv.y, ca);
    put(b, uv.z, uv.y, cb);
    put(c, uv.z, uv.w, cb);
    put(d, uv.x, uv.w, ca);
}

// Texts go last so that a restart of the glyph atlas costs only their quads; lines and particles
// don't read the atlas.
void EffectsPass::Prepare(const RenderScene& scene, const ViewInfo& view, GlContext& ctx) {
    vertices.clear();
    items.clear();
    AddLines(scene, view, ctx);
    AddParticles(scene, view, ctx);
    // quadsBefore counts vertices, not quads. Cutting back to these two marks is enough, because a
    // text's mode differs from that of a line or particle item and so can't have lengthened one of
    // them.
    size_t before = items.size(), quadsBefore = vertices.size();
    if (!AddTexts(scene, view, ctx)) {
        // The glyph atlas started over while baking: the texts built so far point at old places.
        items.resize(before);
        vertices.resize(quadsBefore);
        AddTexts(scene, view, ctx);
    }
}

// Each joint gets one sideways offset, used by the segments on both sides of it, so the ribbon has
// no gaps at its bends.
void EffectsPass::AddLines(const RenderScene& scene, const ViewInfo& view, GlContext& ctx) {
    for (const LineRenderer* line : scene.lines()) {
        int n = line->positionCount();
        points.clear();
        for (int i = 0; i < n; ++i) points.push_back(glm::vec3(line->GetWorldPosition(i)));
        // Repeating the first point gives a loop of n points n segments. Two points are left open,
        // since closing them would draw the same segment twice.
        if (line->loop && n > 2) points.push_back(points.front());
        along.assign(points.size(), 0.0f);
        // Running length: points at 0, 3 and 7 along a straight line give 0, 3, 7, and the middle
        // one sits at t = 3/7 for width and colour.
        for (size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
        float total = along.back();
        Item item;
        item.firstQuad = vertices.size() / 4;
        const Material* m = line->sharedMaterial().get();
        item.texture = ctx.textures.Get(m ? m->mainTexture : nullptr, ctx.frame, ctx.stats);
        item.color = m ? Rgba(m->color) : glm::vec4(1.0f);
        if (m) item.uvTransform = glm::vec4(m->mainTextureScale.x, m->mainTextureScale.y, m->mainTextureOffset.x, m->mainTextureOffset.y);
        // Half the ribbon's width at point i, as a vector at right angles to both the line and the
        // eye direction. The tangent spans both neighbours, or just one at an open end. In a
        // closed loop of four points, last is 4 and repeats point 0, so the tangent there runs
        // from point 3 to point 1.
        auto side = [&](size_t i) {
            size_t last = points.size() - 1;
            glm::vec3 tangent;
            if (line->loop && n > 2 && (i == 0 || i == last)) {
                tangent = points[1] - points[last - 1];  // the closing joint is a joint like the others
            } else {
                tangent = points[std::min(i + 1, last)] - points[i > 0 ? i - 1 : 0];
            }
            tangent = SafeNormalize(tangent, view.right);
            // Where the line runs straight at the eye the cross product vanishes and view.up
            // stands in.
            glm::vec3 across = SafeNormalize(glm::cross(tangent, TowardEye(view, points[i])), view.up);
            float t = total > 0.0f ? along[i] / total : 0.0f;
            return across * (0.5f * line->WidthAt(t));
        };
        auto u = [&](size_t i) {
            if (line->textureMode == LineTextureMode::Tile) return along[i];
            return total > 0.0f ? along[i] / total : 0.0f;
        };
        glm::vec3 sidePrev = side(0);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            glm::vec3 sideNext = side(i + 1);
            uint8_t c0[4], c1[4];
            Bytes(line->ColorAt(total > 0.0f ? along[i] / total : 0.0f), c0);
            // With no length at all, the segment still runs from the start colour to the end
            // colour.
            Bytes(line->ColorAt(total > 0.0f ? along[i + 1] / total : 1.0f), c1);
            // The order of the corners matters: a and d lie at the segment's start and take c0, b
            // and c at its end and take c1.
            Quad(points[i] - sidePrev, points[i + 1] - sideNext, points[i + 1] + sideNext, points[i] + sidePrev,
                 glm::vec4(u(i), 0.0f, u(i + 1), 1.0f), c0, c1);
            sidePrev = sideNext;
        }
        item.quads = vertices.size() / 4 - item.firstQuad;
        if (item.quads > 0) PushItem(item);
    }
}

// One item per system, with its particles' quads in the order the system lists them.
void EffectsPass::AddParticles(const RenderScene& scene, const ViewInfo& view, GlContext& ctx) {
    for (const ParticleSystem* ps : scene.particleSystems()) {
        Item item;
        item.firstQuad = vertices.size() / 4;
        const Material* m = ps->material.get();
        bool textured = m && m->mainTexture;
        // Without a texture the particles are drawn as soft dots, tinted by the material's colour
        // if there is one.
        item.mode = textured ? 0.0f : 2.0f;
        item.texture = ctx.textures.Get(textured ? m->mainTexture : nullptr, ctx.frame, ctx.stats);
        item.color = m ? Rgba(m->color) : glm::vec4(1.0f);
        // Streaks: the system's own stretch mode, or the older material property (velocity only).
        const bool streaks = ps->renderer.renderMode == ParticleSystemRenderMode::Stretch;
        // Negative scales count as zero. A positive material property stretches the particles even
        // when the render mode isn't Stretch.
        float stretch = streaks ? std::max(ps->renderer.velocityScale, 0.0f)
                                : (m && m->HasProperty(kVelocityScale) ? std::max(m->GetFloat(kVelocityScale), 0.0f) : 0.0f);
        const float still = streaks ? std::max(ps->renderer.lengthScale, 0.0f) : 1.0f;
        // In local space p.velocity is along the system's own axes, so the older path turns it by
        // the system's rotation before use.
        bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
        Quat turn = ps->transform().rotation();
        for (const Particle& p : ps->particles()) {
            glm::vec3 c = glm::vec3(ps->WorldPosition(p));
            float half = 0.5f * p.size;
            glm::vec3 eye = TowardEye(view, c);
            glm::vec3 right = SafeNormalize(glm::cross(view.up, eye), view.right);
            glm::vec3 up = glm::cross(eye, right);
            glm::vec3 lengthwise = up * half;
            glm::vec3 across = right * half;
            if (streaks || stretch > 0.0f) {
                // Rain: long along its fall as the eye sees it, one size across.
                glm::vec3 v = streaks ? glm::vec3(ps->WorldVelocity(p))
                                      : (local ? glm::vec3(turn * p.velocity) : glm::vec3(p.velocity));
                // Drops the part of the motion along the eye direction. A particle flying straight
                // at the camera has almost nothing left and stays a plain square.
                glm::vec3 onScreen = v - eye * glm::dot(v, eye);
                float speed = glm::length(onScreen);
                if (speed > 1e-4f) {
                    glm::vec3 dir = onScreen / speed;
                    // Half the streak's length. With size 0.2, still 1, speed 10 and stretch 0.05
                    // it is 0.1 + 0.25 = 0.35, so the streak is 0.7 long and 0.2 wide, centred on
                    // the particle.
                    lengthwise = dir * (half * still + 0.5f * speed * stretch);
                    across = SafeNormalize(glm::cross(dir, eye), right) * half;
                }
            }
            uint8_t col[4];
            Bytes(p.color, col);
            Quad(c - lengthwise - across, c - lengthwise + across, c + lengthwise + across, c + lengthwise - across,
                 glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), col, col);
        }
        item.quads = vertices.size() / 4 - item.firstQuad;
        if (item.quads > 0) PushItem(item);
    }
}

// False means that preparing a text's glyphs failed and the quads of earlier texts can't be kept;
// Prepare then drops them and starts the texts again.
bool EffectsPass::AddTexts(const RenderScene& scene, const ViewInfo& view, GlContext& ctx) {
    if (!ctx.font) return true;
    for (const TextMesh* t : scene.texts()) {
        float size = t->fontSize > 0 ? static_cast<float>(t->fontSize) : kWorldTextDefaultSize;
        // Bake at the size the text shows on screen, so near labels stay sharp and far ones cheap.
        Vec3 scale = t->transform().lossyScale();
        float unitsPerPixel = t->characterSize * 0.1f * std::abs(scale.x);
        float depth = glm::dot(glm::vec3(t->transform().position()) - view.position, view.forward);
        // Height in screen pixels: size 16 at 0.1 units per font pixel and 1000 pixels per unit is
        // 1600 at depth 1 and 40 at depth 40. The floor of 0.1 keeps a text at or behind the eye
        // from dividing by zero or a negative depth.
        float onScreen = size * unitsPerPixel * view.pixelsPerUnit / (view.orthographic ? 1.0f : std::max(depth, 0.1f));
        // AddText works out the bucket again with the same formula. Change both together, or it
        // looks up glyphs at a size that wasn't prepared here.
        if (!ctx.font->Prepare(t->text, Font::BucketFor(onScreen))) return false;
        AddText(*t, view, ctx);
    }
    return true;
}

// Lays the text out in font pixels, x right and y up from the anchor point, and turns that into
// world positions through right and up.
void EffectsPass::AddText(const TextMesh& t, const ViewInfo& view, GlContext& ctx) {
    Font& font = *ctx.font;
    float size = t.fontSize > 0 ? static_cast<float>(t.fontSize) : kWorldTextDefaultSize;
    Vec3 scale = t.transform().lossyScale();
    float k = t.characterSize * 0.1f * std::abs(scale.x);  // world units per font pixel
    glm::vec3 origin = glm::vec3(t.transform().position());
    float depth = glm::dot(origin - view.position, view.forward);
    float onScreen = size * k * view.pixelsPerUnit / (view.orthographic ? 1.0f : std::max(depth, 0.1f));
    int bucket = Font::BucketFor(onScreen);
    font.LayoutText(t.text, size, t.lineSpacing, 0.0f, layout);
    Vec2 pivot = TextAnchorPivot(t.anchor);
    glm::vec3 right = view.right * k, up = view.up * k;
    if (!t.faceCamera) {
        // Painted on its object: its own axes, and nothing to see from behind.
        const glm::vec3 forward = glm::vec3(t.transform().forward());
        const glm::vec3 toText = view.orthographic ? view.forward : origin - view.position;
        // The text reads correctly when its forward axis points away from the viewer. Leaving here
        // is harmless, as no quad has been added yet.
        if (glm::dot(forward, toText) <= 0.0f) return;
        right = glm::vec3(t.transform().right()) * k;
        up = glm::vec3(t.transform().up()) * k;
    }
    // A pivot y of 1 puts the block's top on the anchor; 0.5 with a block 40 high puts it 20
    // above.
    float blockTop = (1.0f - pivot.y) * layout.size.y;  // the block's top above the anchor point
    float blockLeft = -pivot.x * layout.size.x;
    // A text of size 16 baked at 32 gives 0.5, so a glyph 20 baked pixels wide covers 10 font
    // pixels. Layout and advances use size, which keeps the text's extent the same whatever the
    // bucket.
    float g = size / static_cast<float>(bucket);  // font pixels per baked pixel
    const bool outlined = t.outlineWidth > 0.0f && t.outlineColor.a > 0.0f;
    // The text's colour rides on its vertices, so that the texts of a frame (every name tag, each
    // dimmed on its own) join into one draw.
    uint8_t col[4];
    Bytes(t.color, col);
    Item item;
    item.firstQuad = vertices.size() / 4;
    // Draw puts the atlas texture in place of this 0. The item's colour stays white so that texts
    // of different colours can join.
    item.texture = 0;
    item.mode = 1.0f;
    item.fogged = t.fogged;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        float x = blockLeft;
        // In a block 100 wide, a line of 60 moves right by 20 when centred and by 40 when
        // right-aligned.
        if (t.alignment == TextAlignment::Center) x += 0.5f * (layout.size.x - line.width);
        if (t.alignment == TextAlignment::Right) x += layout.size.x - line.width;
        float baseline = blockTop - layout.ascent - static_cast<float>(li) * layout.lineHeight;
        std::string_view text(t.text);
        uint32_t prev = 0;
        // NextCodepoint moves i on, so the loop has no step of its own.
        for (size_t i = line.begin; i < line.end;) {
            uint32_t cp = Font::NextCodepoint(text, i);
            if (prev) x += font.Kerning(prev, cp, size);
            prev = cp;
            const AtlasGlyph* glyph = font.Glyph(cp, bucket);
            // A glyph without pixels, such as a space, adds no quad but still advances x below.
            if (glyph && glyph->width > 0) {
                float x0 = x + glyph->left * g, x1 = x0 + static_cast<float>(glyph->width) * g;
                float y1 = baseline + glyph->top * g, y0 = y1 - static_cast<float>(glyph->height) * g;
                // Coordinates are in atlas pixels, not 0 to 1. The quad's lower edge takes y +
                // height because atlas rows run downward.
                glm::vec4 uv(static_cast<float>(glyph->x), static_cast<float>(glyph->y + glyph->height),
                             static_cast<float>(glyph->x + glyph->width), static_cast<float>(glyph->y));
                Quad(origin + right * x0 + up * y0, origin + right * x1 + up * y0, origin + right * x1 + up * y1,
                     origin + right * x0 + up * y1, uv, col, col);
                ++ctx.stats.glyphs;
            }
            x += font.Advance(cp, size);
        }
    }
    // The outline is at least one screen pixel wide: size 16 shown 8 pixels high needs 2 font
    // pixels. It adds quads, so it has to come before the count below.
    if (outlined) AddOutline(t, right, up, std::max(t.outlineWidth, size / std::max(onScreen, 1e-3f)), item.firstQuad);
    item.quads = vertices.size() / 4 - item.firstQuad;
    if (item.quads > 0) PushItem(item);
}

void EffectsPass::PushItem(const Item& item) {
    // Quads go in in drawing order, so an item that reads the same texture and uniforms as the one
    // before it is drawn by that item's draw without changing what blends over what.
    if (!items.empty()) {
        Item& last = items.back();
        // The runs must touch as well as look alike: quads 0 to 9 followed by 10 to 14 become one
        // draw of 15.
        if (last.firstQuad + last.quads == item.firstQuad && last.texture == item.texture && last.mode == item.mode &&
            last.color == item.color && last.uvTransform == item.uvTransform && last.fogged == item.fogged) {
            last.quads += item.quads;
            return;
        }
    }
    items.push_back(item);
}

// Works on everything from firstQuad to the end of vertices, so the text's glyphs must be the last
// quads added. Twenty glyphs become 180 quads: eight shifted copies, then the originals on top.
void EffectsPass::AddOutline(const TextMesh& t, glm::vec3 right, glm::vec3 up, float width, size_t firstQuad) {
    // The edge is the glyphs drawn eight times, shifted round a circle in the outline colour, under the
    // glyphs themselves (one draw: quads are blended in order). The shifted copies overlap about four
    // deep across the edge, so each carries the alpha that four deep add up to the edge's own.
    const size_t first = firstQuad * 4;
    glyphQuads.assign(vertices.begin() + static_cast<std::ptrdiff_t>(first), vertices.end());
    vertices.resize(first);
    Color edge = t.outlineColor;
    // For an edge alpha of 0.5 each copy gets 1 - 0.5^0.25, about 0.16, and four layers of that
    // blend back to 0.5. Multiplying by the text's alpha fades the outline along with it.
    edge.a = 1.0f - std::pow(1.0f - std::clamp(edge.a * t.color.a, 0.0f, 1.0f), 0.25f);
    uint8_t col[4];
    Bytes(edge, col);
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 0.785398f;
        const glm::vec3 shift = (right * std::cos(angle) + up * std::sin(angle)) * width;
        for (const Vertex& v : glyphQuads) {
            vertices.push_back(Vertex{{v.position[0] + shift.x, v.position[1] + shift.y, v.position[2] + shift.z},
                                      {v.uv[0], v.uv[1]}, {col[0], col[1], col[2], col[3]}});
        }
    }
    vertices.insert(vertices.end(), glyphQuads.begin(), glyphQuads.end());
}

// Sets the depth, blend and cull state it needs itself, and puts depth writes, blending and
// culling back for what is drawn next.
void EffectsPass::Draw(const ViewInfo& view, const SceneLighting& light, GlContext& ctx) {
    if (items.empty()) return;
    size_t quads = vertices.size() / 4;
    glBindVertexArray(ctx.effectVao);
    ctx.effectVertices.Upload(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(Vertex));
    // Binds the index buffer into the bound vertex array, so effectVao has to be bound before
    // this.
    ctx.EnsureQuadIndices(quads);
    GLuint atlas = ctx.SyncFontAtlas();
    ctx.unlit.Use();
    SetUniform(viewProj, view.viewProj);
    SetUniform(tex, 0);
    SetUniform(fogColor, light.fogColor);
    SetUniform(cameraPosition, view.position);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Effects are hidden by nearer solid surfaces but write no depth, so they can't cut holes in
    // each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha builds up as coverage; with the colour
    // factors, the source alpha would be multiplied by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(ctx.effectVao);
    for (const Item& it : items) {
        if (it.mode == 1.0f && !atlas) continue;
        glBindTexture(GL_TEXTURE_2D, it.mode == 1.0f ? atlas : it.texture);
        SetUniform(mode, it.mode);
        SetUniform(fog, it.fogged ? light.fog : glm::vec4(0.0f));
        SetUniform(color, it.color);
        // Only textured items use the material's scale and offset; glyphs and dots get the
        // identity.
        SetUniform(uvTransform, it.mode == 0.0f ? it.uvTransform : glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
        // A byte offset into the index buffer: quad 10 starts at 10 * 6 * 4 = 240.
        const void* offset = reinterpret_cast<const void*>(it.firstQuad * 6 * sizeof(uint32_t));
        TimedDraw(ctx.stats, [&] { glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.quads * 6), GL_UNSIGNED_INT, offset); });
    }
    // The depth mask also governs glClear, so leaving it off would stop a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace verdant
