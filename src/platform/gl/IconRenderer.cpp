/*
 * Turns a template's prototype into a square sprite. Render clamps the size, returns a cached
 * sprite if there is one, and otherwise has EnsureInit tie the GL objects to the current context.
 * It then flattens the prototype into a list of draws, and Paint draws them into a multisampled
 * offscreen target, resolves it and reads the pixels back. Render converts those pixels to
 * straight alpha and wraps them in a texture and a sprite, which it caches. A failed attempt
 * returns null and leaves nothing in the cache.
 */
#include "platform/gl/IconRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/ShaderLibrary.h"
#include "platform/gl/impl/GlProgram.h"
#include "platform/gl/impl/GpuResources.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace verdant {

namespace {

constexpr int kMinSize = 8, kMaxSize = 1024;
constexpr int kSamples = 4;

// The view: from front-right-above (the front of a model faces -z), about 30 degrees down.
const glm::vec3 kToEye = glm::normalize(glm::vec3(0.61f, 0.5f, -0.61f));
// The key light comes from front-left-above, so the three faces the camera sees get three shades.
const glm::vec3 kToLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.75f));
const glm::vec3 kLightColor(0.62f);
const glm::vec3 kAmbientSky(0.5f), kAmbientEquator(0.5f), kAmbientGround(0.35f);

// These ids are resolved once, so the draw loop can test and read properties without passing names
// for each draw.
const int kCutoff = Material::PropertyToId("_Cutoff");
const int kEmission = Material::PropertyToId("_EmissionColor");
const int kCull = Material::PropertyToId("_Cull");

struct Draw {
    MeshPtr mesh;
    // A raw pointer, valid only as long as the prototype's renderer holds the material. The list
    // is built and used up within one Render call, so don't store it beyond that.
    const Material* material;
    glm::mat4 world;
};

// Every mesh+material of the active part of the hierarchy under go.
void Gather(const GameObject& go, std::vector<Draw>& out) {
    // Returning before the recursion drops the whole subtree, so an active child under an inactive
    // parent is not drawn.
    if (go.IsDestroyed() || !go.activeSelf()) return;
    const glm::mat4& world = go.transform().localToWorldMatrix();
    for (const auto& c : go.Components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
        if (!r || !r->mesh || r->mesh->triangleCount() == 0) continue;
        for (const MaterialPtr& m : r->sharedMaterials) {
            // Each non-null material adds an entry for the whole mesh: a renderer with two
            // materials gives two draws of the same triangles at the same matrix.
            if (m) out.push_back(Draw{r->mesh, m.get(), world});
        }
    }
    for (const Transform* child : go.transform().Children()) Gather(child->gameObject(), out);
}

// Decides which of Paint's two passes a draw belongs to; each draw lands in exactly one.
bool Transparent(const Material& m) { return m.renderQueue >= RenderQueue::kTransparent; }

// Stores the upper three rows of the matrix. glm indexes by column first, so m[c][0] walks along
// row 0 and the translation m[3] ends up in the last element of each row. The fourth row of an
// affine matrix is always 0, 0, 0, 1 and is left out.
void Write(InstanceData& out, const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) {
        out.row0[c] = m[c][0];
        out.row1[c] = m[c][1];
        out.row2[c] = m[c][2];
        out.extra[c] = 0.0f;
        out.tint[c] = 1.0f;  // the material's colour is a uniform here: one draw per material
    }
}

// Fits an orthographic projection around every vertex as the view sees it, leaving margin (a
// fraction of the icon) free on each side.
glm::mat4 FitProjection(const std::vector<Draw>& draws, const glm::mat4& view, float margin) {
    // The box starts inside out, so the first vertex sets both corners. If no vertex is visited,
    // lo.x stays above hi.x, which the check after the loop uses to return a plain unit
    // projection.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Draw& d : draws) {
        glm::mat4 m = view * d.world;
        // Going through the indices rather than the positions keeps vertices that no triangle uses
        // from widening the frame. Visiting a shared vertex several times does not change the
        // result.
        for (uint32_t i : d.mesh->indices) {
            if (i >= d.mesh->positions.size()) continue;
            glm::vec3 p = glm::vec3(m * glm::vec4(glm::vec3(d.mesh->positions[i]), 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (lo.x > hi.x) return glm::orthoLH_NO(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    glm::vec3 mid = (lo + hi) * 0.5f;
    // The larger half extent serves both axes, so the square icon does not stretch the model. With
    // a half extent of 1 and a margin of 0.06, half is 1 / 0.88, about 1.136, and the model spans
    // 88 % of the icon. The margin must stay below 0.5 or the divisor reaches zero; the 1e-4 floor
    // keeps a model without width or height from giving an empty range.
    float half = std::max({(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, 1e-4f}) / (1.0f - 2.0f * margin);
    // The padding keeps the nearest and farthest vertices off the clip planes, and its floor gives
    // a model that is flat along the view a usable depth range.
    float depthPad = std::max((hi.z - lo.z) * 0.05f, 1e-3f);
    return glm::orthoLH_NO(mid.x - half, mid.x + half, mid.y - half, mid.y + half, lo.z - depthPad, hi.z + depthPad);
}

}  // namespace

struct IconRenderer::Impl {
    std::map<std::pair<std::string, int>, std::shared_ptr<Sprite>, std::less<>> cache;
    SDL_GLContext glContext = nullptr;  // the context the GL objects below belong to
    bool initialized = false;
    // Set when the lit program is missing or does not build, so later calls give up at once
    // instead of building and logging again for each icon.
    bool failed = false;
    GlProgram lit;
    MeshCache meshes;
    TextureCache textures;
    StreamBuffer instances;
    FrameTargets targets;
    GlFrameStats stats;
    // Counts Paint calls. The mesh and texture caches get this number with each Get and Sweep, in
    // place of a frame number from the game.
    uint64_t frame = 0;
    struct {
        GLint viewProj, uvTransform, color, mainTex, emission, unlit, alphaCutoff, sunDirection, sunColor;
        GLint ambientSky, ambientEquator, ambientGround, ambientFlat, shadowMap, shadowParams, fog, cameraPosition;
    } u{};

    // GL names belong to the context they were made in, and deleting them under another one could
    // hit unrelated objects there. So they are released only while their own context is current,
    // and abandoned otherwise.
    ~Impl() {
        if (initialized && SDL_GL_GetCurrentContext() == glContext) {
            Release();
        } else {
            Abandon();
        }
    }

    void Release() {
        lit.Release();
        meshes.Release();
        textures.Release();
        instances.Release();
        targets.Release();
        initialized = false;
    }

    void Abandon() {
        lit.Abandon();
        meshes.Abandon();
        textures.Abandon();
        instances.Abandon();
        targets.Abandon();
        initialized = false;
    }

    bool EnsureInit() {
        SDL_GLContext current = SDL_GL_GetCurrentContext();
        if (!current) {
            Log::Error("[IconRenderer] No GL context is current; no icon drawn.");
            return false;
        }
        if (initialized && current != glContext) {
            Abandon();  // another context: the names made before mean nothing here
            failed = false;
        }
        if (initialized) return true;
        if (failed) return false;
        glContext = current;
        const ShaderSource* source = FindShaderSource("lit");
        if (!source || !lit.Build(*source, CurrentDialect())) {
            Log::Error("[IconRenderer] The lit program is missing or did not build; icons are not drawn.");
            failed = true;
            return false;
        }
        const GlProgram& p = lit;
        // Filled by position: the order must match the fields of u exactly. All of them are GLint,
        // so a swapped pair would still compile and send values to the wrong uniforms.
        u = {p.Location("uViewProj"),      p.Location("uUvTransform"),    p.Location("uColor"),
             p.Location("uMainTex"),       p.Location("uEmission"),       p.Location("uUnlit"),
             p.Location("uAlphaCutoff"),   p.Location("uSunDirection"),   p.Location("uSunColor"),
             p.Location("uAmbientSky"),    p.Location("uAmbientEquator"), p.Location("uAmbientGround"),
             p.Location("uAmbientFlat"),   p.Location("uShadowMap"),      p.Location("uShadowParams"),
             p.Location("uFog"),           p.Location("uCameraPosition")};
        initialized = true;
        return true;
    }

    bool Paint(const std::vector<verdant::Draw>& draws, int size, std::vector<Color32>& pixels);
};

// Needs a successful EnsureInit first. On success pixels holds size * size entries, bottom row
// first, with colours still premultiplied by alpha. An empty draw list still clears and reads the
// target, which gives a fully transparent image.
bool IconRenderer::Impl::Paint(const std::vector<verdant::Draw>& draws, int size, std::vector<Color32>& pixels) {
    ++frame;
    // Drawn between the game's frames: leave the bindings the window's frame relies on as they were.
    GLint oldDraw = 0, oldRead = 0, oldViewport[4] = {0, 0, 0, 0}, oldProgram = 0, oldVao = 0, oldFront = GL_CW;
    GLfloat oldClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &oldRead);
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    glGetIntegerv(GL_FRONT_FACE, &oldFront);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldClear);
    GLboolean oldCull = glIsEnabled(GL_CULL_FACE), oldDepth = glIsEnabled(GL_DEPTH_TEST);
    GLboolean oldBlend = glIsEnabled(GL_BLEND), oldScissor = glIsEnabled(GL_SCISSOR_TEST);
    // Runs on the early failure as well as at the end. Draw and read framebuffers are put back
    // separately, because binding GL_FRAMEBUFFER replaces both.
    auto restore = [&] {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(oldDraw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(oldRead));
        glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
        glUseProgram(static_cast<GLuint>(oldProgram));
        glBindVertexArray(static_cast<GLuint>(oldVao));
        glFrontFace(static_cast<GLenum>(oldFront));
        glClearColor(oldClear[0], oldClear[1], oldClear[2], oldClear[3]);
        oldCull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        oldDepth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        oldBlend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        oldScissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        // Not queried but set: the blended pass leaves depth writes off, and a later depth clear
        // would then have no effect.
        glDepthMask(GL_TRUE);
    };

    if (!targets.Ensure(size, size, kSamples)) {
        restore();
        Log::Error("[IconRenderer] No offscreen target of " + std::to_string(size) + " pixels; no icon drawn.");
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targets.sceneFbo());
    glViewport(0, 0, size, size);
    // Scissor and write masks limit glClear as well as drawing, so they have to be reset before
    // the clear.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (!draws.empty()) {
        Bounds box{};
        bool any = false;
        for (const verdant::Draw& d : draws) {
            Bounds b = d.mesh->bounds.Transformed(d.world);
            // The first box is copied, not merged, so the empty starting box does not pull the
            // centre towards itself.
            if (any) {
                box.Encapsulate(b);
            } else {
                box = b;
                any = true;
            }
        }
        glm::vec3 center = box.center;
        // The floor keeps the eye apart from the centre even for a model without size; lookAtLH
        // could not derive a direction from two equal points. The view is orthographic, so this
        // distance does not affect how large the model appears.
        float reach = std::max(glm::length(glm::vec3(box.extents)), 1e-3f);
        glm::vec3 eye = center + kToEye * (reach * 4.0f);
        glm::mat4 view = glm::lookAtLH(eye, center, glm::vec3(0.0f, 1.0f, 0.0f));
        // At least two pixels stay free on each side. At 128 pixels 2 / 128 is about 0.016, so
        // 0.06 wins; at 16 pixels the margin is 0.125. The smallest size, 8, gives 0.25, still
        // below the 0.5 that FitProjection cannot take.
        float margin = std::max(0.06f, 2.0f / static_cast<float>(size));
        glm::mat4 viewProj = FitProjection(draws, view, margin) * view;

        std::vector<InstanceData> data(draws.size());
        // Record i belongs to draws[i]; the draw loop relies on this shared index when it computes
        // the byte offset.
        for (size_t i = 0; i < draws.size(); ++i) Write(data[i], draws[i].world);
        instances.Upload(GL_ARRAY_BUFFER, data.data(), data.size() * sizeof(InstanceData));

        lit.Use();
        SetUniform(u.viewProj, viewProj);
        SetUniform(u.cameraPosition, eye);
        SetUniform(u.sunDirection, kToLight);
        SetUniform(u.sunColor, kLightColor);
        SetUniform(u.ambientSky, kAmbientSky);
        SetUniform(u.ambientEquator, kAmbientEquator);
        SetUniform(u.ambientGround, kAmbientGround);
        SetUniform(u.ambientFlat, 0.0f);
        SetUniform(u.shadowParams, glm::vec4(0.0f));
        SetUniform(u.fog, glm::vec4(0.0f));
        SetUniform(u.mainTex, 0);
        SetUniform(u.shadowMap, 1);  // its own unit, so the two sampler kinds never share one; never sampled
        glActiveTexture(GL_TEXTURE0);
        glFrontFace(GL_CW);  // fronts are clockwise in the engine's left-handed frame
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        // Equal depth has to pass, or the second material of a mesh would be rejected against the
        // depth its first one wrote.
        glDepthFunc(GL_LEQUAL);
        // Alpha has its own factors so that it adds up as coverage. A surface of alpha 0.5 over
        // the clear background leaves half its colour and alpha 0.5, which Render can divide back;
        // using the source alpha for both would leave 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Opaque and cut-out surfaces first, then the blended ones over them.
        for (int pass = 0; pass < 2; ++pass) {
            bool transparent = pass == 1;
            // Blended surfaces test against the opaque depth but don't write their own, so they
            // don't hide one another. They are drawn in the order they were gathered.
            glDepthMask(transparent ? GL_FALSE : GL_TRUE);
            transparent ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            for (size_t i = 0; i < draws.size(); ++i) {
                const Material& m = *draws[i].material;
                if (Transparent(m) != transparent) continue;
                const GpuMesh* gpu = meshes.Get(draws[i].mesh, frame, stats);
                if (!gpu) continue;
                SetUniform(u.color, glm::vec4(m.color.r, m.color.g, m.color.b, m.color.a));
                SetUniform(u.uvTransform, glm::vec4(m.mainTextureScale.x, m.mainTextureScale.y,
                                                    m.mainTextureOffset.x, m.mainTextureOffset.y));
                Color e = m.HasProperty(kEmission) ? m.GetColor(kEmission) : Color::black;
                SetUniform(u.emission, m.HasProperty(kEmission) ? glm::vec3(e.r, e.g, e.b) : glm::vec3(0.0f));
                // A prefix test: rfind with position 0 can only match at the start of the shader
                // name.
                SetUniform(u.unlit, m.shader.rfind("Unlit", 0) == 0 ? 1.0f : 0.0f);
                // Only queues from kAlphaTest up to kTransparent get a real threshold, 0.5 if the
                // material sets none. All others keep -1, which is below any alpha.
                float cutoff = -1.0f;
                if (m.renderQueue >= RenderQueue::kAlphaTest && !transparent) {
                    cutoff = m.HasProperty(kCutoff) ? m.GetFloat(kCutoff) : 0.5f;
                }
                SetUniform(u.alphaCutoff, cutoff);
                // Back faces are culled unless the material has the property and it is exactly 0.
                bool cull = !(m.HasProperty(kCull) && m.GetFloat(kCull) == 0.0f);
                cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
                glBindTexture(GL_TEXTURE_2D, textures.Get(m.mainTexture, frame, stats));
                glBindVertexArray(gpu->vao);
                // GL records attribute pointers in the bound vertex array together with the bound
                // array buffer, so both binds must come before the instance pointers are set.
                instances.Bind(GL_ARRAY_BUFFER);
                // Each draw is a single instance, so its record is picked by moving the pointers:
                // draw 2 starts two records into the buffer.
                MeshCache::PointInstances(i * sizeof(InstanceData));
                glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, gpu->indexType, nullptr, 1);
            }
        }
        glBindVertexArray(0);
    }

    // glReadPixels cannot read a multisampled framebuffer, so the samples are resolved first and
    // the pixels come from frameFbo.
    targets.Resolve();
    pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), Color32(0, 0, 0, 0));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.frameFbo());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows of four-byte pixels are multiples of 4 at any width, so this alignment adds no padding
    // and the rows fill the vector tightly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL's first row is the bottom one, as a Texture's row 0 is.
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLenum error = glGetError();
    restore();
    meshes.Sweep(frame);
    textures.Sweep(frame);
    if (error != GL_NO_ERROR) {
        Log::Error("[IconRenderer] GL error " + std::to_string(error) + " while drawing an icon.");
        return false;
    }
    return true;
}

IconRenderer::IconRenderer() : impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
IconRenderer::~IconRenderer() = default;

std::shared_ptr<Sprite> IconRenderer::Render(const Template& t, int sizePixels) {
    int size = std::clamp(sizePixels, kMinSize, kMaxSize);
    if (size != sizePixels) {
        Log::Warning("[IconRenderer] Icon size " + std::to_string(sizePixels) + " of \"" + t.name() +
                     "\" is outside " + std::to_string(kMinSize) + ".." + std::to_string(kMaxSize) + "; drawn at " +
                     std::to_string(size) + ".");
    }
    // The lookup uses the clamped size, so requests for 2000 and 1024 share an entry. The key
    // holds only name and size: a changed template of the same name keeps its old icon until
    // Clear.
    if (auto hit = Find(t.name(), size)) return hit;
    if (!impl->EnsureInit()) return nullptr;

    std::vector<Draw> draws;
    if (t.IsValid()) {
        Gather(t.Prototype(), draws);
    } else {
        Log::Warning("[IconRenderer] Template \"" + t.name() + "\" has no builder; its icon is empty.");
    }
    std::vector<Color32> pixels;
    // This also lets Paint blame itself for an error it finds. The loop relies on a current
    // context, which EnsureInit has just checked.
    while (glGetError() != GL_NO_ERROR) {}  // earlier errors are not ours
    if (!impl->Paint(draws, size, pixels)) return nullptr;
    // The target holds colours premultiplied by coverage (edges blend with the clear black); the UI
    // blends straight alpha, so divide it back out.
    for (Color32& p : pixels) {
        if (p.a == 0) {
            p = Color32(0, 0, 0, 0);
        } else if (p.a < 255) {
            // Adding half the alpha rounds to nearest: 64 at alpha 128 becomes (16320 + 64) / 128
            // = 128. The cap is needed because rounding in the target can leave a colour slightly
            // above its alpha: 129 at 128 would give 257.
            auto un = [&](uint8_t c) { return static_cast<uint8_t>(std::min(255, (c * 255 + p.a / 2) / p.a)); };
            p = Color32(un(p.r), un(p.g), un(p.b), p.a);
        }
    }
    auto texture = std::make_shared<Texture>(size, size, Color32(0, 0, 0, 0));
    texture->name = "Icon " + t.name();
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->SetPixels(std::move(pixels));
    auto sprite = Sprite::Create(texture);
    sprite->name = t.name();
    // The cache and the callers share one sprite, so changing a returned icon changes it for
    // everyone who asks for that name and size.
    impl->cache[{t.name(), size}] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> IconRenderer::Find(std::string_view templateName, int sizePixels) const {
    // Clamps as Render does, so a size out of range finds the icon that Render stored for it.
    auto it = impl->cache.find(std::make_pair(std::string(templateName), std::clamp(sizePixels, kMinSize, kMaxSize)));
    return it == impl->cache.end() ? nullptr : it->second;
}

// Leaves the program and the GL caches alone, so the next Render draws again without a new setup.
void IconRenderer::Clear() { impl->cache.clear(); }

size_t IconRenderer::cachedCount() const { return impl->cache.size(); }

}  // namespace verdant
