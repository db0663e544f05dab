/*
 * Draws the 3D view with OpenGL: shadow map, lit meshes, sky and outlines. Lighting turns the
 * scene's sun and settings into one SceneLighting value, and Prepare uses it to cull the instances
 * and sort them into camera and shadow batches, which the draws then walk. Upload has to follow
 * Prepare once, before the mesh draws, because it moves the shadow batches behind the camera's
 * instances in the shared buffer. DrawShadowMap comes before DrawOpaque and DrawTransparent, as it
 * may replace the shadow matrix they read. The drawn shadow map and its signature outlive the
 * frame, so an unchanged map can be used again.
 */
#include "platform/gl/impl/ScenePass.h"

#include "platform/core/Transform.h"
#include "platform/render/SkyProperties.h"
#include "platform/gl/impl/ShadowFit.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSettings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace verdant {

namespace {

// Each plane keeps its normal in xyz and its offset in w, so a point q is on the inner side when
// dot(n, q) + w >= 0. The normals are not unit length.
struct Planes {
    glm::vec4 p[6];
};

// The six planes of a clip-space volume (-w..w on each axis), pointing inward.
Planes FrustumPlanes(const glm::mat4& m) {
    // glm indexes a matrix as [column][row], so the rows are picked out by hand here.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps a point when -w <= x <= w. The left side, x + w >= 0, is row 3 plus row 0
    // applied to the point; the right side, w - x >= 0, is row 3 minus row 0.
    return Planes{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
}

// Conservative box test: it rejects a box that lies wholly behind one plane. A box near a corner
// of the volume can be outside and still pass, which costs a draw but loses nothing visible.
bool Inside(const Planes& f, const Bounds& b) {
    glm::vec3 c = b.center, e = b.extents;
    for (const glm::vec4& p : f.p) {
        glm::vec3 n(p);
        // The last dot product is how far the box reaches along the normal. For normal (1,0,0) and
        // w = 5, a box centred at x = -6 with extent 2 gives -6 + 5 + 2 = 1 and stays; at x = -8
        // it gives -1 and goes. Both sides scale with the normal's length, so no normalising is
        // needed.
        if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.0f) return false;
    }
    return true;
}

// Stores the upper three rows of the matrix. The fourth row is dropped, so the matrix must be
// affine, with (0,0,0,1) there.
void Write(InstanceData& out, const glm::mat4& m, bool receiveShadows, Color tint) {
    for (int c = 0; c < 4; ++c) {
        out.row0[c] = m[c][0];
        out.row1[c] = m[c][1];
        out.row2[c] = m[c][2];
    }
    out.extra[0] = receiveShadows ? 1.0f : 0.0f;
    // The unused components get a fixed value as well, since ShadowSignature hashes these records
    // byte by byte.
    out.extra[1] = out.extra[2] = out.extra[3] = 0.0f;
    out.tint[0] = tint.r;
    out.tint[1] = tint.g;
    out.tint[2] = tint.b;
    out.tint[3] = tint.a;
}

glm::vec3 Rgb(Color c) { return glm::vec3(c.r, c.g, c.b); }
glm::vec4 Rgba(Color c) { return glm::vec4(c.r, c.g, c.b, c.a); }

// Property ids, computed once.
const int kCutoff = Material::PropertyToId("_Cutoff");
const int kEmission = Material::PropertyToId("_EmissionColor");
const int kCull = Material::PropertyToId("_Cull");

// Whether an instance is darkened by shadows: from the instance itself once RenderScene copies the
// flag there (as it does castShadows), which spares a visit to every renderer per frame.
template <class Instance>
bool ReceivesShadows(const Instance& inst) {
    // The branch not taken is discarded at compile time for the given Instance type, so a type
    // without the flag still compiles.
    if constexpr (requires { inst.receiveShadows; }) {
        return inst.receiveShadows;
    } else {
        return inst.renderer->receiveShadows;
    }
}

// This one test splits the camera batches between the two lit passes and keeps blended materials
// out of the shadow map.
bool Transparent(const Material& m) { return m.renderQueue >= RenderQueue::kTransparent; }

void Enable(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

// What a camera draw reads of its material apart from the main colour. Materials that agree on all
// of it look alike once each instance carries its material's colour, so they share one draw: the
// outfits of the characters differ only in colour and become one draw per body part.
LookKey LookOf(const GpuMesh* gpu, const Material& m) {
    // The main colour is deliberately absent from the key, because it travels in each instance's
    // tint. A new material property that the lit draw reads must be added here, or materials that
    // differ in it would be merged into one draw.
    LookKey k;
    k.gpu = gpu;
    k.texture = m.mainTexture.get();
    k.uvTransform = glm::vec4(m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    k.emission = m.HasProperty(kEmission) ? Rgb(m.GetColor(kEmission)) : glm::vec3(0.0f);
    k.queue = m.renderQueue;
    k.cutoff = -1.0f;
    // The cutoff stays at -1, below any alpha, unless the queue lies from kAlphaTest up to but not
    // including kTransparent. In that range a material without its own cutoff gets 0.5.
    if (m.renderQueue >= RenderQueue::kAlphaTest && !Transparent(m)) k.cutoff = m.HasProperty(kCutoff) ? m.GetFloat(kCutoff) : 0.5f;
    // rfind with position 0 can match only at the start, so this tests for a shader name that
    // begins with "Unlit".
    k.unlit = m.shader.rfind("Unlit", 0) == 0;
    // Back faces are culled unless the material has the property and it is exactly 0.
    k.cull = !(m.HasProperty(kCull) && m.GetFloat(kCull) == 0.0f);
    return k;
}

size_t HashOf(const LookKey& k) {
    size_t h = std::hash<const void*>{}(k.gpu) * 31u + std::hash<const void*>{}(k.texture);
    auto mix = [&h](float v) {
        // Floats are hashed by their bit pattern; memcpy reads it without breaking the aliasing
        // rules.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        h = (h ^ bits) * 0x100000001B3ull;
    };
    for (int i = 0; i < 4; ++i) mix(k.uvTransform[i]);
    for (int i = 0; i < 3; ++i) mix(k.emission[i]);
    mix(k.cutoff);
    // The two flags sit at bits 16 and 17, clear of a queue number below 65536.
    h = (h ^ static_cast<size_t>(k.queue) ^ (k.unlit ? 0x10000u : 0u) ^ (k.cull ? 0x20000u : 0u)) * 0x9E3779B97F4A7C15ull;
    // The tables mask off the low bits of the hash, while the multiplication mixes the high bits
    // best, so the high bits are folded down.
    return h ^ (h >> 29);
}

// Aligned addresses share zero low bits, and multiplying by an odd number keeps them zero. Without
// the shift, meshes would crowd into a fraction of the slots.
size_t HashOf(const GpuMesh* gpu) {
    size_t h = std::hash<const void*>{}(gpu) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// A power of two at least twice n, so the open-addressing tables stay at most half full.
size_t TableSize(size_t n) {
    // The minimum of 16 gives a usable mask for an empty scene too. 8 entries fit in 16 slots,
    // while 9 need 18 and so get 32. The free half also guarantees that a probe meets an empty
    // slot and ends.
    size_t want = 16;
    while (want < n * 2) want *= 2;
    return want;
}

}  // namespace

// Looks up the uniforms of four programs and fails when one lacks its view-projection matrix.
// Other locations may be -1, as a GLSL compiler drops uniforms it finds unused and GL ignores
// uploads to -1.
bool ScenePass::Init(GlContext& ctx) {
    const GlProgram& p = ctx.lit;
    // The values are matched to the struct's fields by position, so the order here must follow
    // their declaration; the same holds for the sky and outline sets below.
    lit = LitUniforms{p.Location("uViewProj"),      p.Location("uUvTransform"),    p.Location("uColor"),
                      p.Location("uMainTex"),       p.Location("uEmission"),       p.Location("uUnlit"),
                      p.Location("uAlphaCutoff"),   p.Location("uSunDirection"),   p.Location("uSunColor"),
                      p.Location("uAmbientSky"),    p.Location("uAmbientEquator"), p.Location("uAmbientGround"),
                      p.Location("uAmbientFlat"),   p.Location("uShadowMap"),      p.Location("uShadowMatrix"),
                      p.Location("uShadowParams"),  p.Location("uFog"),            p.Location("uFogColor"),
                      p.Location("uCameraPosition")};
    const GlProgram& s = ctx.sky;
    sky = SkyUniforms{s.Location("uInverseViewProj"), s.Location("uCameraPosition"), s.Location("uSkyColor"),
                      s.Location("uEquatorColor"),    s.Location("uGroundColor"),    s.Location("uEquator"),
                      s.Location("uSunDirection"),    s.Location("uSunColor"),       s.Location("uSun"),
                      s.Location("uMoonDirection"),   s.Location("uMoonColor"),      s.Location("uMoon"),
                      s.Location("uStars"),           s.Location("uClouds"),         s.Location("uCloudsColor"),
                      s.Location("uSkyFog"),          s.Location("uFogColor")};
    const GlProgram& o = ctx.outline;
    outline = OutlineUniforms{o.Location("uModel"), o.Location("uViewProj"), o.Location("uViewport"),
                              o.Location("uWidth"), o.Location("uColor")};
    shadowViewProj = ctx.shadow.Location("uViewProj");
    return lit.viewProj >= 0 && sky.inverseViewProj >= 0 && outline.viewProj >= 0 && shadowViewProj >= 0;
}

// Must run before Prepare, which culls casters with the shadow view found here. Although const, it
// can create or resize the shadow map held by ctx. Without a sun, without settings or when the map
// can't be made, the matching fields keep their defaults.
SceneLighting ScenePass::Lighting(const RenderScene& scene, const ViewInfo& view, GlContext& ctx) const {
    SceneLighting l;
    const RenderSettings* s = scene.settings();
    if (const Light* sun = scene.sun()) {
        // Negated, so the shaders get the vector that points back towards the sun.
        l.sunDirection = -glm::vec3(sun->direction());
        l.sunColor = Rgb(sun->color) * std::max(sun->intensity, 0.0f);
        // Ensure stands last in the condition, so no map is made for a sun that casts no shadows
        // or a profile that has them off.
        if (sun->castsShadows() && ctx.profile.shadowMapSize > 0 && ctx.shadowMap.Ensure(ctx.profile.shadowMapSize)) {
            Vec3 focus = CameraFocus(view.position, view.forward);
            ShadowFit fit = FitSunShadow(focus, sun->direction(), ctx.options.shadowDistance, ctx.shadowMap.size());
            l.shadows = true;
            l.shadowViewProj = fit.viewProj;
            // Takes clip coordinates from -1..1 to the 0..1 of texture and depth lookups. The
            // scale applies first: -1 becomes -0.5 and then 0, and 1 becomes 0.5 and then 1.
            glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
            l.shadowMatrix = bias * fit.viewProj;
            float spread = sun->shadows == LightShadows::Soft ? 1.0f : 0.5f;
            // Filter code for the shader: 0 for nine taps or more, 1 for four to eight, 2 for
            // fewer.
            float filter = ctx.profile.shadowTaps >= 9 ? 0.0f : ctx.profile.shadowTaps >= 4 ? 1.0f : 2.0f;
            // Strength, sample spread in texture coordinates, an offset of one and a half shadow
            // texels, and the filter code. On a map of 2048 texels a soft light spreads by 1/2048
            // and a hard one by half of that.
            l.shadowParams = glm::vec4(Clamp01(sun->shadowStrength), spread / static_cast<float>(ctx.shadowMap.size()),
                                       fit.texelSize * 1.5f, filter);
        }
    }
    if (s) {
        float k = std::max(s->ambientIntensity, 0.0f);
        l.ambientSky = Rgb(s->ambientSkyColor) * k;
        l.ambientEquator = Rgb(s->ambientEquatorColor) * k;
        l.ambientGround = Rgb(s->ambientGroundColor) * k;
        l.ambientFlat = s->ambientMode == AmbientMode::Flat ? 1.0f : 0.0f;
        l.fogOn = s->fog;
        // 0 is no fog, 1 linear, 2 exponential, and 3 any other mode.
        float mode = !s->fog ? 0.0f : s->fogMode == FogMode::Linear ? 1.0f : s->fogMode == FogMode::Exponential ? 2.0f : 3.0f;
        l.fog = glm::vec4(mode, s->fogDensity, s->fogStartDistance, s->fogEndDistance);
        l.fogColor = Rgb(s->fogColor);
    }
    return l;
}

// Builds this frame's batches from scratch. Camera instances go to instanceData and casters to
// shadowData, and a VisibleBatch names a run in one of them by its first index and count. Those
// runs must stay contiguous, which dictates the order of the appends below.
void ScenePass::Prepare(const RenderScene& scene, const ViewInfo& view, const SceneLighting& light, GlContext& ctx) {
    instanceData.clear();
    shadowData.clear();
    cameraBatches.clear();
    shadowBatches.clear();
    GroupBatches(scene, ctx);
    const auto& batches = scene.batches();
    const auto& instances = scene.instances();
    Planes camera = FrustumPlanes(view.viewProj);
    // Without shadows the matrix behind these planes means nothing, but then no instance casts and
    // the planes are not tested.
    Planes sun = FrustumPlanes(light.shadowViewProj);
    bool cull = ctx.options.frustumCulling;
    bool shadows = light.shadows;
    // Objects smaller than this (largest world extent) stay out of the shadow map: the shadows of
    // fruit and grass are a few texels that cost a whole pass over their triangles.
    float halfSmallest = 0.5f * ctx.profile.smallCasterSize;
    // One walk over the instances tests each against the view and the shadow square, so the
    // instance data is read once per camera. The walk goes mesh by mesh and, within a mesh, look by
    // look: a look's instances end up side by side (one camera draw), and so do a mesh's casters
    // (one shadow draw, as the shadow map reads nothing of the material).
    // On screen, an instance is about its box's diagonal times this over its depth across (pixels).
    const float pixelsAcross = 2.0f * view.pixelsPerUnit;
    const float farPixels = ctx.profile.farPixels, tinyPixels = ctx.profile.tinyPixels, cullPixels = ctx.profile.cullPixels;
    // With the three limits at zero, the depth and size of each instance need not be worked out.
    const bool sized = farPixels > 0.0f || tinyPixels > 0.0f || cullPixels > 0.0f;
    const int coarser = std::max(ctx.profile.shadowCoarser, 0);
    for (const MeshGroup& mg : meshGroups) {
        // Casters are gathered over the whole mesh, across its looks, so this start is taken once
        // per mesh and the one for the camera once per look.
        size_t firstShadow = shadowData.size();
        for (auto& list : farShadowData) list.clear();
        for (int lg = mg.firstLook; lg >= 0; lg = lookGroups[static_cast<size_t>(lg)].nextLook) {
            const LookGroup& g = lookGroups[static_cast<size_t>(lg)];
            bool casts = shadows && !Transparent(*g.material);  // blended surfaces cast no shadow
            size_t first = instanceData.size();
            for (auto& list : farData) list.clear();
            for (int bi = g.firstBatch; bi >= 0; bi = nextInLook[static_cast<size_t>(bi)]) {
                const DrawBatch& b = batches[static_cast<size_t>(bi)];
                const Bounds& local = b.mesh->bounds;
                // Taken per batch, not per look: the batches of one look may differ in this
                // colour.
                Color tint = b.material->color;
                for (int i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
                    const DrawInstance& inst = instances[static_cast<size_t>(i)];
                    Bounds box = local.Transformed(inst.localToWorld);
                    bool receives = shadows && ReceivesShadows(inst);  // the flag only matters with shadows
                    float reach = std::max({box.extents.x, box.extents.y, box.extents.z});
                    // Far objects draw their mesh's simplified form, in the shadow map too (its
                    // shadow is as far away); specks are not drawn at all.
                    int level = 0;  // 0: the mesh, 1: its far form, 2: its tiny form
                    bool speck = false;
                    if (sized) {
                        // An orthographic view does not shrink things with distance, so depth
                        // counts as 1 there. In perspective it is the distance along the view
                        // direction.
                        float depth = view.orthographic ? 1.0f : glm::dot(glm::vec3(box.center) - view.position, view.forward);
                        // With 800 pixels per unit, a box whose extents have length 0.5 at depth
                        // 20 is 0.5 * 1600 / 20 = 40 pixels across. The floor of 0.1 makes objects
                        // at or behind the camera come out large instead of negative, so they keep
                        // their full mesh.
                        float across = glm::length(glm::vec3(box.extents)) * pixelsAcross / std::max(depth, 0.1f);
                        // At 40 pixels, limits of 60 for far and 20 for tiny give level 1. A limit
                        // of zero switches its level off, since a size is never below zero. The
                        // step down that follows ends at form 0 at the latest, which every mesh
                        // group has.
                        level = across < tinyPixels ? 2 : across < farPixels ? 1 : 0;
                        while (level > 0 && !mg.forms[level]) --level;  // the next finer form there is
                        // Concerns the camera draw alone; whether the object casts a shadow is
                        // decided by its world size further down.
                        speck = across < cullPixels;
                    }
                    bool far = level > 0;
                    if ((!cull || Inside(camera, box)) && !speck) {
                        // Coarser forms wait in side lists, with level 1 at index 0 and level 2 at
                        // index 1, so that the run of full meshes in instanceData is not broken
                        // up.
                        std::vector<InstanceData>& into = far ? farData[level - 1] : instanceData;
                        into.emplace_back();
                        Write(into.back(), inst.localToWorld, receives, tint);
                    } else {
                        // Counts specks as well as objects outside the view.
                        ++ctx.stats.instancesCulled;
                    }
                    bool big = halfSmallest <= 0.0f || reach >= halfSmallest;
                    // Tested apart from the camera, because an object out of sight can still throw
                    // its shadow into the view.
                    if (casts && inst.castShadows && big && Inside(sun, box)) {
                        // The shadow form may be coarser than the one on screen. With
                        // shadowCoarser at 1, a near object casts with form 1, or with the mesh
                        // itself if that form is missing.
                        int form = std::min(level + coarser, 2);
                        while (form > 0 && !mg.forms[form]) --form;
                        std::vector<InstanceData>& into = form > 0 ? farShadowData[form - 1] : shadowData;
                        into.emplace_back();
                        // No colour: a recoloured caster leaves the shadow map as it is.
                        Write(into.back(), inst.localToWorld, false, Color::white);
                    }
                }
            }
            // Must come before the count: folding may append to instanceData, and the look's run
            // still has to be at its end.
            FoldSmallForms(mg, instanceData.size() - first, instanceData, farData);
            int count = static_cast<int>(instanceData.size() - first);
            if (count > 0) {
                cameraBatches.push_back(VisibleBatch{mg.forms[0], g.material, first, count, g.order});
                ++ctx.stats.batches;
                ctx.stats.instancesDrawn += count;
            }
            for (int level = 1; level <= 2; ++level) {  // the far ones of the look follow, a draw per form
                const std::vector<InstanceData>& list = farData[level - 1];
                if (list.empty()) continue;
                // The run starts at the current end of instanceData, so the batch is recorded
                // before the instances are appended. It shares the look's order value, which keeps
                // the forms of a look next to each other after the sort.
                cameraBatches.push_back(VisibleBatch{mg.forms[level], g.material, instanceData.size(), static_cast<int>(list.size()), g.order});
                instanceData.insert(instanceData.end(), list.begin(), list.end());
                ++ctx.stats.batches;
                ctx.stats.instancesDrawn += static_cast<int>(list.size());
                ctx.stats.instancesFar += static_cast<int>(list.size());
            }
        }
        // A batch needs a material, but the shadow draw does not read it, so the mesh's first look
        // will do.
        const Material* m = lookGroups[static_cast<size_t>(mg.firstLook)].material;
        FoldSmallForms(mg, shadowData.size() - firstShadow, shadowData, farShadowData);
        int shadowCount = static_cast<int>(shadowData.size() - firstShadow);
        if (shadowCount > 0) {
            // Shadow batches are not sorted and get order 0, as the depth test gives the same map
            // in any order.
            shadowBatches.push_back(VisibleBatch{mg.forms[0], m, firstShadow, shadowCount, 0});
            ctx.stats.shadowCasters += shadowCount;
        }
        for (int level = 1; level <= 2; ++level) {
            const std::vector<InstanceData>& list = farShadowData[level - 1];
            if (list.empty()) continue;
            shadowBatches.push_back(VisibleBatch{mg.forms[level], m, shadowData.size(), static_cast<int>(list.size()), 0});
            shadowData.insert(shadowData.end(), list.begin(), list.end());
            ctx.stats.shadowCasters += static_cast<int>(list.size());
        }
    }
    // The camera draws in the scene's order (render queue, then first appearance), which blending needs.
    std::sort(cameraBatches.begin(), cameraBatches.end(),
              [](const VisibleBatch& a, const VisibleBatch& b) { return a.order < b.order; });
    // Taken once the caster lists are final; DrawShadowMap compares it with the signature of the
    // map it last drew.
    if (shadows && ctx.profile.reuseShadowMap) shadowSignature = ShadowSignature(light, ctx);
}

// Gives up a separate draw for a simplified form when it would save too few triangles, and draws
// those instances in a finer form instead. The current look's or mesh's run must be the tail of
// meshList, because folded instances are appended there.
void ScenePass::FoldSmallForms(const MeshGroup& mg, size_t meshCount, std::vector<InstanceData>& meshList,
                               std::vector<InstanceData> (&farLists)[2]) {
    // A form has instances only if it exists, so the pointer is valid for the levels asked about
    // here.
    auto triangles = [&](int level) { return static_cast<size_t>(mg.forms[level]->indexCount / 3); };
    // Coarsest first, so tiny instances folded into the far form count when that list is judged in
    // turn.
    for (int level = 2; level >= 1; --level) {
        std::vector<InstanceData>& list = farLists[level - 1];
        if (list.empty()) continue;
        int finer = level - 1;  // the next finer form that is drawn anyway
        while (finer > 0 && farLists[finer - 1].empty()) --finer;
        if (finer == 0 && meshCount == 0) continue;  // no draw to join: the form saves triangles for free
        // The inner min keeps the unsigned subtraction from wrapping if the coarser form has more
        // triangles; the saving is then 0 and the list is folded. Five instances at 200 triangles
        // against 50 would save 750.
        size_t saved = list.size() * (triangles(finer) - std::min(triangles(finer), triangles(level)));
        if (saved >= kTrianglesPerDraw) continue;
        std::vector<InstanceData>& into = finer > 0 ? farLists[finer - 1] : meshList;
        into.insert(into.end(), list.begin(), list.end());
        if (finer == 0) meshCount += list.size();
        list.clear();
    }
}

// Sorts the scene's batches into meshes, the looks of each mesh and the batches of each look. Two
// open-addressing tables find known entries, and the members are chained by index with -1 as the
// end. If batches 0 and 2 share a look and batch 1 has another, the chains are 0 to 2 and 1 alone,
// and batch 2 is drawn at the place of batch 0.
void ScenePass::GroupBatches(const RenderScene& scene, GlContext& ctx) {
    meshGroups.clear();
    lookGroups.clear();
    const auto& batches = scene.batches();
    const auto& instances = scene.instances();
    nextInLook.assign(batches.size(), -1);
    // One size serves both tables, since there are at most as many looks as batches and at most as
    // many meshes as looks.
    size_t size = TableSize(batches.size());
    meshTable.assign(size, -1);
    lookTable.assign(size, -1);
    size_t mask = size - 1;
    for (size_t i = 0; i < batches.size(); ++i) {
        const DrawBatch& b = batches[i];
        // An empty batch has no first instance to read below.
        if (b.instanceCount == 0) continue;
        const MeshRenderer* r = instances[static_cast<size_t>(b.firstInstance)].renderer;
        const GpuMesh* gpu = ctx.meshes.Get(r->mesh, ctx.frame, ctx.stats);
        // A batch whose mesh is unavailable joins no group, so it is missing from the view and the
        // shadow map alike.
        if (!gpu) continue;
        LookKey key = LookOf(gpu, *b.material);
        // Called only when a new mesh group is made. A limit of zero leaves the form null without
        // asking the cache for it.
        auto farForm = [&](int level, float pixels) {
            return pixels > 0.0f ? ctx.meshes.Far(r->mesh, level, ctx.frame, ctx.stats) : nullptr;
        };
        size_t slot = HashOf(key) & mask;
        while (lookTable[slot] >= 0 && !(lookGroups[static_cast<size_t>(lookTable[slot])].key == key)) slot = (slot + 1) & mask;
        if (lookTable[slot] >= 0) {  // one more material of a known look
            LookGroup& g = lookGroups[static_cast<size_t>(lookTable[slot])];
            // Appended at the tail, so a look's instances keep the scene's order.
            nextInLook[static_cast<size_t>(g.lastBatch)] = static_cast<int>(i);
            g.lastBatch = static_cast<int>(i);
            continue;
        }
        int look = static_cast<int>(lookGroups.size());
        lookTable[slot] = look;
        // The look begins as a chain of one batch, so i is both its first and its last, with no
        // look after it. The final i is its place in the draw order.
        lookGroups.push_back(LookGroup{key, b.material, static_cast<int>(i), static_cast<int>(i), -1, static_cast<int>(i)});
        size_t at = HashOf(gpu) & mask;
        while (meshTable[at] >= 0 && meshGroups[static_cast<size_t>(meshTable[at])].forms[0] != gpu) at = (at + 1) & mask;
        if (meshTable[at] >= 0) {
            MeshGroup& mg = meshGroups[static_cast<size_t>(meshTable[at])];
            lookGroups[static_cast<size_t>(mg.lastLook)].nextLook = look;
            mg.lastLook = look;
        } else {
            // The size before the push is the index the new group will have.
            meshTable[at] = static_cast<int>(meshGroups.size());
            // The forms run from fine to coarse. The far form can be null while the tiny one
            // exists, which is why the users of this array step down past gaps.
            meshGroups.push_back(MeshGroup{{gpu, farForm(1, ctx.profile.farPixels), farForm(2, ctx.profile.tinyPixels)},
                                           look, look});
        }
    }
}

uint64_t ScenePass::ShadowSignature(const SceneLighting& light, const GlContext& ctx) const {
    // Everything the shadow map's texels depend on: the map, the sun's view and each caster's mesh
    // and place. Two frames with the same signature draw the same map.
    uint64_t h = 0x243f6a8885a308d3ull;
    auto mix = [&h](uint64_t v) {
        // The result depends on the order of the values, so the same casters in another order give
        // another signature and at worst an extra redraw.
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    auto mixBytes = [&mix](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            uint64_t v;
            std::memcpy(&v, p + i, 8);
            mix(v);
        }
        // The bytes left over after the last whole group of eight.
        for (; i < bytes; ++i) mix(p[i]);
    };
    mix(ctx.shadowMap.texture());
    mix(static_cast<uint64_t>(ctx.shadowMap.size()));
    mixBytes(&light.shadowViewProj[0][0], sizeof(light.shadowViewProj));
    for (const VisibleBatch& b : shadowBatches) {
        mix(reinterpret_cast<uintptr_t>(b.gpu));
        // The address alone does not tell whether a mesh has changed in place, so its version and
        // vertex array are mixed in too.
        mix(b.gpu->version);
        mix(b.gpu->vao);
        mix(static_cast<uint64_t>(b.count));
    }
    // Casters are written with a fixed tint and flag, so what varies in these bytes is their
    // placement.
    mixBytes(shadowData.data(), shadowData.size() * sizeof(InstanceData));
    return h;
}

void ScenePass::Upload(GlContext& ctx) {
    // The shadow casters follow the camera's instances in the same buffer.
    size_t shift = instanceData.size();
    // With 100 camera instances, a shadow batch that started at 8 now starts at 108. A second call
    // without a new Prepare would shift the batches twice.
    for (VisibleBatch& b : shadowBatches) b.first += shift;
    instanceData.insert(instanceData.end(), shadowData.begin(), shadowData.end());
    ctx.instanceBuffer.Upload(GL_ARRAY_BUFFER, instanceData.data(), instanceData.size() * sizeof(InstanceData));
}

// Draws one batch in the current program. The caller passes the counters, so camera and shadow
// draws are tallied apart.
void ScenePass::DrawInstances(const VisibleBatch& b, GlContext& ctx, int& counter, int& triangles) const {
    triangles += b.gpu->indexCount / 3 * b.count;
    glBindVertexArray(b.gpu->vao);
    // Attribute pointers take the buffer bound at the time they are set and are stored in the
    // bound vertex array, so both binds come before PointInstances.
    ctx.instanceBuffer.Bind(GL_ARRAY_BUFFER);
    if (ctx.options.batching) {
        // The run is chosen by moving the byte offset of the instance attributes; the draw itself
        // counts its instances from zero.
        MeshCache::PointInstances(b.first * sizeof(InstanceData));
        TimedDraw(ctx.stats, [&] {
            glDrawElementsInstanced(GL_TRIANGLES, b.gpu->indexCount, b.gpu->indexType, nullptr, b.count);
        });
        ++counter;
        return;
    }
    // Without batching each instance gets a draw of its own: in a batch that starts at 10, the
    // third one reads record 12.
    for (int i = 0; i < b.count; ++i) {
        MeshCache::PointInstances((b.first + static_cast<size_t>(i)) * sizeof(InstanceData));
        TimedDraw(ctx.stats, [&] { glDrawElementsInstanced(GL_TRIANGLES, b.gpu->indexCount, b.gpu->indexType, nullptr, 1); });
        ++counter;
    }
}

// Draws the casters' depth, or keeps the map of an earlier frame. The light is not const because a
// kept map needs the matrix it was drawn with.
void ScenePass::DrawShadowMap(SceneLighting& light, GlContext& ctx) {
    if (!light.shadows) {
        // Forgets the old map, so the first frame with shadows again draws a fresh one.
        drawnShadowValid = false;
        return;
    }
    // A map with another texture or size does not hold the recorded drawing, whatever the
    // signature says.
    if (ctx.profile.reuseShadowMap && drawnShadowValid && drawnShadowTexture == ctx.shadowMap.texture() &&
        drawnShadowSize == ctx.shadowMap.size()) {
        // Unchanged, or changed but drawn a moment ago: with walking characters the map would be
        // redrawn every frame, and a frame's lag of their shadows does not show.
        bool recent = ctx.frame - drawnShadowFrame < static_cast<uint64_t>(std::max(ctx.profile.shadowInterval, 1));
        // With an interval of 2, a map drawn in frame 10 is kept in frame 11 even if casters
        // moved; in frame 12 a changed signature redraws it. An interval of 1 allows such a lag
        // for repeated draws within one frame only.
        if (drawnShadowSignature == shadowSignature || recent) {
            ctx.stats.shadowMapReused = true;
            // Lookups must use the view the map was drawn from. With this frame's matrix, the
            // shadows would slide over the ground as the camera moves.
            light.shadowMatrix = drawnShadowMatrix;
            return;
        }
    }
    drawnShadowValid = ctx.profile.reuseShadowMap;
    drawnShadowSignature = shadowSignature;
    drawnShadowFrame = ctx.frame;
    drawnShadowMatrix = light.shadowMatrix;
    drawnShadowTexture = ctx.shadowMap.texture();
    drawnShadowSize = ctx.shadowMap.size();
    // This framebuffer and its viewport stay set afterwards, so the caller has to bind the view's
    // own target before the mesh draws.
    glBindFramebuffer(GL_FRAMEBUFFER, ctx.shadowMap.fbo());
    glViewport(0, 0, ctx.shadowMap.size(), ctx.shadowMap.size());
    // glClear leaves depth untouched while the depth mask is off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Returns after the clear, so that a frame without casters does not keep the shadows of an
    // earlier one.
    if (shadowBatches.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // both sides: thin leaves and open meshes still cast
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on steep slopes, which keeps lit
    // surfaces from shadowing themselves.
    glPolygonOffset(1.5f, 4.0f);
    ctx.shadow.Use();
    SetUniform(shadowViewProj, light.shadowViewProj);
    for (const VisibleBatch& b : shadowBatches) DrawInstances(b, ctx, ctx.stats.shadowDrawCalls, ctx.stats.shadowTriangles);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void ScenePass::DrawOpaque(const ViewInfo& view, const SceneLighting& light, GlContext& ctx) {
    DrawBatches(view, light, ctx, false);
}

// Belongs after the opaque meshes and the sky: blended surfaces write no depth, so something
// opaque drawn later could cover them.
void ScenePass::DrawTransparent(const ViewInfo& view, const SceneLighting& light, GlContext& ctx) {
    DrawBatches(view, light, ctx, true);
}

// Draws the camera batches of one kind in their sorted order. It sets neither framebuffer nor
// viewport and relies on the caller for both.
void ScenePass::DrawBatches(const ViewInfo& view, const SceneLighting& light, GlContext& ctx, bool transparent) {
    bool any = false;
    // Finding out first whether there is anything to draw spares the uniforms and state changes of
    // an empty pass.
    for (const VisibleBatch& b : cameraBatches) any = any || Transparent(*b.material) == transparent;
    if (!any) return;
    ctx.lit.Use();
    SetUniform(lit.viewProj, view.viewProj);
    SetUniform(lit.cameraPosition, view.position);
    SetUniform(lit.sunDirection, light.sunDirection);
    SetUniform(lit.sunColor, light.sunColor);
    SetUniform(lit.ambientSky, light.ambientSky);
    SetUniform(lit.ambientEquator, light.ambientEquator);
    SetUniform(lit.ambientGround, light.ambientGround);
    SetUniform(lit.ambientFlat, light.ambientFlat);
    SetUniform(lit.fog, light.fog);
    SetUniform(lit.fogColor, light.fogColor);
    SetUniform(lit.mainTex, 0);
    SetUniform(lit.shadowMap, 1);
    SetUniform(lit.shadowMatrix, light.shadowMatrix);
    SetUniform(lit.shadowParams, light.shadows ? light.shadowParams : glm::vec4(0.0f));
    SetUniform(lit.color, glm::vec4(1.0f));  // each instance brings its material's colour
    glActiveTexture(GL_TEXTURE1);
    // The sampler is a shadow sampler whether or not there are shadows, so it always needs a depth
    // texture with comparison on: without shadows so far, a map of one texel stands in.
    if (ctx.shadowMap.size() > 0 || ctx.shadowMap.Ensure(1)) {
        glBindTexture(GL_TEXTURE_2D, ctx.shadowMap.texture());
    }
    // Back to unit 0, where the loop below binds the materials' textures.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blended surfaces are tested against depth but do not write it, so one does not hide another
    // that is drawn after it.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    Enable(GL_BLEND, transparent);
    // Alpha has its own source factor of one, so coverage adds up in the target: 0.5 over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    if (transparent) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A software rasteriser revalidates its state at each draw after a change, so what the draw
    // before set already (a look's far forms follow the look; many looks share their settings) is
    // not set again.
    LookKey last;
    GLuint lastTexture = 0;
    // Forces all settings on the first batch, because the state left by earlier passes is unknown
    // here.
    bool first = true;
    for (const VisibleBatch& b : cameraBatches) {
        const Material& m = *b.material;
        if (Transparent(m) != transparent) continue;
        // The mesh does not affect the settings compared below, so it is left null.
        LookKey look = LookOf(nullptr, m);
        GLuint texture = ctx.textures.Get(m.mainTexture, ctx.frame, ctx.stats);
        if (first || look.uvTransform != last.uvTransform) SetUniform(lit.uvTransform, look.uvTransform);
        if (first || look.emission != last.emission) SetUniform(lit.emission, look.emission);
        if (first || look.unlit != last.unlit) SetUniform(lit.unlit, look.unlit ? 1.0f : 0.0f);
        if (first || look.cutoff != last.cutoff) SetUniform(lit.alphaCutoff, look.cutoff);
        if (first || look.cull != last.cull) Enable(GL_CULL_FACE, look.cull);
        if (first || texture != lastTexture) glBindTexture(GL_TEXTURE_2D, texture);
        last = look;
        lastTexture = texture;
        first = false;
        DrawInstances(b, ctx, ctx.stats.meshDrawCalls, ctx.stats.triangles);
    }
    // Later depth clears need the mask on, so it is restored here with the blend and cull state.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Draws the skybox as one full-screen triangle, tested against the depth of the meshes already
// drawn. A property missing from the material falls back to the scene's sun or to a default.
void ScenePass::DrawSky(const RenderScene& scene, const ViewInfo& view, const SceneLighting& light, double time,
                        GlContext& ctx) {
    const RenderSettings* settings = scene.settings();
    if (!settings || !settings->skybox) return;
    namespace P = SkyProperties;
    namespace D = SkyProperties::Defaults;
    // Looked up once, on the first call.
    static const int kIds[] = {
        Material::PropertyToId(P::kSkyColor),     Material::PropertyToId(P::kEquatorColor),
        Material::PropertyToId(P::kGroundColor),  Material::PropertyToId(P::kEquatorHeight),
        Material::PropertyToId(P::kEquatorSmoothness), Material::PropertyToId(P::kSunDirection),
        Material::PropertyToId(P::kSunColor),     Material::PropertyToId(P::kSunSize),
        Material::PropertyToId(P::kSunIntensity), Material::PropertyToId(P::kMoonDirection),
        Material::PropertyToId(P::kMoonColor),    Material::PropertyToId(P::kMoonSize),
        Material::PropertyToId(P::kMoonIntensity), Material::PropertyToId(P::kStarsIntensity),
        Material::PropertyToId(P::kStarsSize),    Material::PropertyToId(P::kStarsRotation),
        Material::PropertyToId(P::kCloudsIntensity), Material::PropertyToId(P::kCloudsSpeed),
        Material::PropertyToId(P::kCloudsColor),  Material::PropertyToId(P::kFogHeight),
    };
    // Indexes kIds by position, so both lists must change together: kSunDir is 5 and picks the
    // sixth entry.
    enum {
        kSky, kEquator, kGround, kEqHeight, kEqSmooth, kSunDir, kSunCol, kSunSize, kSunInt, kMoonDir, kMoonCol,
        kMoonSize, kMoonInt, kStarsInt, kStarsSize, kStarsRot, kCloudsInt, kCloudsSpeed, kCloudsCol, kFogH
    };
    const Material& m = *settings->skybox;
    auto color = [&](int which, Color fallback) { return Rgb(m.HasProperty(kIds[which]) ? m.GetColor(kIds[which]) : fallback); };
    auto number = [&](int which, float fallback) { return m.HasProperty(kIds[which]) ? m.GetFloat(kIds[which]) : fallback; };
    auto direction = [&](int which, glm::vec3 fallback) {
        glm::vec3 d = m.HasProperty(kIds[which]) ? glm::vec3(m.GetVector(kIds[which])) : fallback;
        float len = glm::length(d);
        // A vector too short to normalise becomes straight up, which avoids dividing by zero.
        return len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
    };
    const Light* sun = scene.sun();
    // The material's own direction wins, then that of the scene's sun, then the default.
    glm::vec3 sunDir = direction(kSunDir, sun ? -glm::vec3(sun->direction()) : D::kSunDirection);
    Color sunColor = sun ? sun->color : Color::white;
    // Clouds need their keyword in any case, unlike the sun, moon and stars below.
    float clouds = m.IsKeywordEnabled(P::kCloudsKeyword) ? number(kCloudsInt, D::kCloudsIntensity) : 0.0f;
    // A material authored with the whole keyword set switches the sun, moon and stars by keyword.
    const bool keyed = m.IsKeywordEnabled(P::kBackgroundColorsKeyword);
    // A factor for the intensities: 1 when the material does not switch by keyword or has this one
    // enabled, otherwise 0.
    auto shown = [&](const char* keyword) { return !keyed || m.IsKeywordEnabled(keyword) ? 1.0f : 0.0f; };

    ctx.sky.Use();
    SetUniform(sky.inverseViewProj, view.invViewProj);
    SetUniform(sky.cameraPosition, view.position);
    SetUniform(sky.skyColor, color(kSky, D::kSkyColor));
    SetUniform(sky.equatorColor, color(kEquator, D::kEquatorColor));
    SetUniform(sky.groundColor, color(kGround, D::kGroundColor));
    SetUniform(sky.equator, glm::vec2(number(kEqHeight, D::kEquatorHeight), number(kEqSmooth, D::kEquatorSmoothness)));
    SetUniform(sky.sunDirection, sunDir);
    SetUniform(sky.sunColor, color(kSunCol, sunColor));
    SetUniform(sky.sun, glm::vec2(number(kSunSize, D::kSunSize), number(kSunInt, D::kSunIntensity) * shown(P::kSunKeyword)));
    SetUniform(sky.moonDirection, direction(kMoonDir, D::kMoonDirection));
    SetUniform(sky.moonColor, color(kMoonCol, D::kMoonColor));
    SetUniform(sky.moon, glm::vec2(number(kMoonSize, D::kMoonSize), number(kMoonInt, D::kMoonIntensity) * shown(P::kMoonKeyword)));
    SetUniform(sky.stars, glm::vec3(number(kStarsInt, D::kStarsIntensity) * shown(P::kStarsKeyword), number(kStarsSize, D::kStarsSize),
                                    number(kStarsRot, D::kStarsRotation) * kDeg2Rad));
    // Cloud drift wraps so that the float time stays precise in long sessions.
    SetUniform(sky.clouds, glm::vec3(clouds, number(kCloudsSpeed, D::kCloudsSpeed), static_cast<float>(std::fmod(time, 100000.0))));
    SetUniform(sky.cloudsColor, color(kCloudsCol, D::kCloudsColor));
    SetUniform(sky.skyFog, glm::vec2(light.fogOn ? 1.0f : 0.0f, number(kFogH, D::kFogHeight)));
    SetUniform(sky.fogColor, light.fogColor);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The triangle needs no vertex attributes, but a core profile still requires a bound vertex
    // array.
    glBindVertexArray(ctx.emptyVao);
    TimedDraw(ctx.stats, [] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Outlines objects in two stencil passes each, so the bound framebuffer needs a stencil buffer. An
// outline's renderers must be adjacent in the list; if split up, they would be outlined as
// separate objects.
void ScenePass::DrawOutlines(const RenderScene& scene, const ViewInfo& view, GlContext& ctx) {
    const auto& list = scene.outlines();
    if (list.empty()) return;
    ctx.outline.Use();
    SetUniform(outline.viewProj, view.viewProj);
    SetUniform(outline.viewport, glm::vec2(static_cast<float>(view.width), static_cast<float>(view.height)));
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    auto drawAll = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const MeshRenderer* r = list[k].renderer;
            const GpuMesh* gpu = ctx.meshes.Get(r->mesh, ctx.frame, ctx.stats);
            GLuint vao = gpu ? ctx.meshes.OutlineVao(r->mesh, ctx.frame, ctx.stats) : 0;
            // Meshes that are not available are skipped in both passes.
            if (!vao) continue;
            SetUniform(outline.model, r->transform().localToWorldMatrix());
            glBindVertexArray(vao);
            // The outline's vertex array is drawn with the mesh's own index count and type, so the
            // two must match.
            TimedDraw(ctx.stats, [&] { glDrawElements(GL_TRIANGLES, gpu->indexCount, gpu->indexType, nullptr); });
        }
    };
    for (size_t i = 0; i < list.size();) {
        const Outline* o = list[i].outline;
        size_t j = i;
        while (j < list.size() && list[j].outline == o) ++j;
        // The object's own silhouette marks the stencil; the widened shell is drawn only outside it.
        glStencilMask(0xFF);
        // Cleared for each outline, or the silhouette of one object would cut into the outline of
        // the next.
        glClear(GL_STENCIL_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // Without the depth test the whole silhouette is marked, hidden parts included, so the
        // shell does not fill the inside of a covered object.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        // Zero width draws the mesh at its own size, which is the silhouette to keep free.
        SetUniform(outline.width, 0.0f);
        drawAll(i, j);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        // The shell leaves the mask as it is, so its own triangles do not alter where the rest of
        // it may draw.
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        if (o->mode == OutlineMode::OutlineAll) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            // GL_LEQUAL shows the outline where nothing nearer covers it; the remaining modes use
            // GL_GREATER and show it only behind other surfaces.
            glDepthFunc(o->mode == OutlineMode::OutlineVisible ? GL_LEQUAL : GL_GREATER);
        }
        glEnable(GL_BLEND);
        SetUniform(outline.width, std::max(o->width, 0.0f));
        SetUniform(outline.color, Rgba(o->color));
        drawAll(i, j);
        i = j;
    }
    // Returns to the state the other passes expect, with depth writes and culling on and stencil
    // and blending off.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace verdant
