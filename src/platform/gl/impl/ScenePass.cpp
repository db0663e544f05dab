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

struct Planes {
    glm::vec4 p[6];
};

// The six planes of a clip-space volume (-w..w on each axis), pointing inward.
Planes FrustumPlanes(const glm::mat4& m) {
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return Planes{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
}

bool Inside(const Planes& f, const Bounds& b) {
    glm::vec3 c = b.center, e = b.extents;
    for (const glm::vec4& p : f.p) {
        glm::vec3 n(p);
        if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.0f) return false;
    }
    return true;
}

void Write(InstanceData& out, const glm::mat4& m, bool receiveShadows) {
    for (int c = 0; c < 4; ++c) {
        out.row0[c] = m[c][0];
        out.row1[c] = m[c][1];
        out.row2[c] = m[c][2];
    }
    out.extra[0] = receiveShadows ? 1.0f : 0.0f;
    out.extra[1] = out.extra[2] = out.extra[3] = 0.0f;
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
    if constexpr (requires { inst.receiveShadows; }) {
        return inst.receiveShadows;
    } else {
        return inst.renderer->receiveShadows;
    }
}

bool Transparent(const Material& m) { return m.renderQueue >= RenderQueue::kTransparent; }

void Enable(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

}  // namespace

bool ScenePass::Init(GlContext& ctx) {
    const GlProgram& p = ctx.lit;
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

SceneLighting ScenePass::Lighting(const RenderScene& scene, const ViewInfo& view, GlContext& ctx) const {
    SceneLighting l;
    const RenderSettings* s = scene.settings();
    if (const Light* sun = scene.sun()) {
        l.sunDirection = -glm::vec3(sun->direction());
        l.sunColor = Rgb(sun->color) * std::max(sun->intensity, 0.0f);
        if (sun->castsShadows() && ctx.profile.shadowMapSize > 0 && ctx.shadowMap.Ensure(ctx.profile.shadowMapSize)) {
            Vec3 focus = CameraFocus(view.position, view.forward);
            ShadowFit fit = FitSunShadow(focus, sun->direction(), ctx.options.shadowDistance, ctx.shadowMap.size());
            l.shadows = true;
            l.shadowViewProj = fit.viewProj;
            glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
            l.shadowMatrix = bias * fit.viewProj;
            float spread = sun->shadows == LightShadows::Soft ? 1.0f : 0.5f;
            float filter = ctx.profile.shadowTaps >= 9 ? 0.0f : ctx.profile.shadowTaps >= 4 ? 1.0f : 2.0f;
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
        float mode = !s->fog ? 0.0f : s->fogMode == FogMode::Linear ? 1.0f : s->fogMode == FogMode::Exponential ? 2.0f : 3.0f;
        l.fog = glm::vec4(mode, s->fogDensity, s->fogStartDistance, s->fogEndDistance);
        l.fogColor = Rgb(s->fogColor);
    }
    return l;
}

void ScenePass::Prepare(const RenderScene& scene, const ViewInfo& view, const SceneLighting& light, GlContext& ctx) {
    instanceData.clear();
    shadowData.clear();
    cameraBatches.clear();
    shadowBatches.clear();
    const auto& instances = scene.instances();
    Planes camera = FrustumPlanes(view.viewProj);
    Planes sun = FrustumPlanes(light.shadowViewProj);
    bool cull = ctx.options.frustumCulling;
    bool shadows = light.shadows;
    // Objects smaller than this (largest world extent) stay out of the shadow map: the shadows of
    // fruit and grass are a few texels that cost a whole pass over their triangles.
    float halfSmallest = 0.5f * ctx.profile.smallCasterSize;
    // One walk over the instances tests each against the view and the shadow square, so the
    // instance data is read once per camera; the visible ones of a batch end up side by side.
    for (const DrawBatch& b : scene.batches()) {
        if (b.instanceCount == 0) continue;
        const MeshRenderer* r = instances[static_cast<size_t>(b.firstInstance)].renderer;
        const GpuMesh* gpu = ctx.meshes.Get(r->mesh, ctx.frame, ctx.stats);
        if (!gpu) continue;
        bool casts = shadows && !Transparent(*b.material);  // blended surfaces cast no shadow
        size_t first = instanceData.size(), firstShadow = shadowData.size();
        const Bounds& local = b.mesh->bounds;
        for (int i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
            const DrawInstance& inst = instances[static_cast<size_t>(i)];
            Bounds box = local.Transformed(inst.localToWorld);
            bool receives = shadows && ReceivesShadows(inst);  // the flag only matters with shadows
            if (!cull || Inside(camera, box)) {
                instanceData.emplace_back();
                Write(instanceData.back(), inst.localToWorld, receives);
            } else {
                ++ctx.stats.instancesCulled;
            }
            bool big = halfSmallest <= 0.0f || std::max({box.extents.x, box.extents.y, box.extents.z}) >= halfSmallest;
            if (casts && inst.castShadows && big && Inside(sun, box)) {
                shadowData.emplace_back();
                Write(shadowData.back(), inst.localToWorld, false);
            }
        }
        int count = static_cast<int>(instanceData.size() - first);
        if (count > 0) {
            cameraBatches.push_back(VisibleBatch{gpu, b.material, first, count});
            ++ctx.stats.batches;
            ctx.stats.instancesDrawn += count;
        }
        int shadowCount = static_cast<int>(shadowData.size() - firstShadow);
        if (shadowCount > 0) {
            shadowBatches.push_back(VisibleBatch{gpu, b.material, firstShadow, shadowCount});
            ctx.stats.shadowCasters += shadowCount;
        }
    }
    if (shadows && ctx.profile.reuseShadowMap) shadowSignature = ShadowSignature(light, ctx);
}

uint64_t ScenePass::ShadowSignature(const SceneLighting& light, const GlContext& ctx) const {
    // Everything the shadow map's texels depend on: the map, the sun's view and each caster's mesh
    // and place. Two frames with the same signature draw the same map.
    uint64_t h = 0x243f6a8885a308d3ull;
    auto mix = [&h](uint64_t v) {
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
        for (; i < bytes; ++i) mix(p[i]);
    };
    mix(ctx.shadowMap.texture());
    mix(static_cast<uint64_t>(ctx.shadowMap.size()));
    mixBytes(&light.shadowViewProj[0][0], sizeof(light.shadowViewProj));
    for (const VisibleBatch& b : shadowBatches) {
        mix(reinterpret_cast<uintptr_t>(b.gpu));
        mix(b.gpu->version);
        mix(b.gpu->vao);
        mix(static_cast<uint64_t>(b.count));
    }
    mixBytes(shadowData.data(), shadowData.size() * sizeof(InstanceData));
    return h;
}

void ScenePass::Upload(GlContext& ctx) {
    // The shadow casters follow the camera's instances in the same buffer.
    size_t shift = instanceData.size();
    for (VisibleBatch& b : shadowBatches) b.first += shift;
    instanceData.insert(instanceData.end(), shadowData.begin(), shadowData.end());
    ctx.instanceBuffer.Upload(GL_ARRAY_BUFFER, instanceData.data(), instanceData.size() * sizeof(InstanceData));
}

void ScenePass::DrawInstances(const VisibleBatch& b, GlContext& ctx, int& counter, int& triangles) const {
    triangles += b.gpu->indexCount / 3 * b.count;
    glBindVertexArray(b.gpu->vao);
    ctx.instanceBuffer.Bind(GL_ARRAY_BUFFER);
    if (ctx.options.batching) {
        MeshCache::PointInstances(b.first * sizeof(InstanceData));
        TimedDraw(ctx.stats, [&] {
            glDrawElementsInstanced(GL_TRIANGLES, b.gpu->indexCount, b.gpu->indexType, nullptr, b.count);
        });
        ++counter;
        return;
    }
    for (int i = 0; i < b.count; ++i) {
        MeshCache::PointInstances((b.first + static_cast<size_t>(i)) * sizeof(InstanceData));
        TimedDraw(ctx.stats, [&] { glDrawElementsInstanced(GL_TRIANGLES, b.gpu->indexCount, b.gpu->indexType, nullptr, 1); });
        ++counter;
    }
}

void ScenePass::DrawShadowMap(const SceneLighting& light, GlContext& ctx) {
    if (!light.shadows) {
        drawnShadowValid = false;
        return;
    }
    if (ctx.profile.reuseShadowMap && drawnShadowValid && drawnShadowSignature == shadowSignature) {
        ctx.stats.shadowMapReused = true;
        return;
    }
    drawnShadowValid = ctx.profile.reuseShadowMap;
    drawnShadowSignature = shadowSignature;
    glBindFramebuffer(GL_FRAMEBUFFER, ctx.shadowMap.fbo());
    glViewport(0, 0, ctx.shadowMap.size(), ctx.shadowMap.size());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (shadowBatches.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // both sides: thin leaves and open meshes still cast
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    ctx.shadow.Use();
    SetUniform(shadowViewProj, light.shadowViewProj);
    for (const VisibleBatch& b : shadowBatches) DrawInstances(b, ctx, ctx.stats.shadowDrawCalls, ctx.stats.shadowTriangles);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void ScenePass::DrawOpaque(const ViewInfo& view, const SceneLighting& light, GlContext& ctx) {
    DrawBatches(view, light, ctx, false);
}

void ScenePass::DrawTransparent(const ViewInfo& view, const SceneLighting& light, GlContext& ctx) {
    DrawBatches(view, light, ctx, true);
}

void ScenePass::DrawBatches(const ViewInfo& view, const SceneLighting& light, GlContext& ctx, bool transparent) {
    bool any = false;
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
    glActiveTexture(GL_TEXTURE1);
    // The sampler is a shadow sampler whether or not there are shadows, so it always needs a depth
    // texture with comparison on: without shadows so far, a map of one texel stands in.
    if (ctx.shadowMap.size() > 0 || ctx.shadowMap.Ensure(1)) {
        glBindTexture(GL_TEXTURE_2D, ctx.shadowMap.texture());
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    Enable(GL_BLEND, transparent);
    if (transparent) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const VisibleBatch& b : cameraBatches) {
        const Material& m = *b.material;
        if (Transparent(m) != transparent) continue;
        SetUniform(lit.color, Rgba(m.color));
        SetUniform(lit.uvTransform, glm::vec4(m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                                              m.mainTextureOffset.y));
        SetUniform(lit.emission, m.HasProperty(kEmission) ? Rgb(m.GetColor(kEmission)) : glm::vec3(0.0f));
        SetUniform(lit.unlit, m.shader.rfind("Unlit", 0) == 0 ? 1.0f : 0.0f);
        float cutoff = -1.0f;
        if (m.renderQueue >= RenderQueue::kAlphaTest && !transparent) {
            cutoff = m.HasProperty(kCutoff) ? m.GetFloat(kCutoff) : 0.5f;
        }
        SetUniform(lit.alphaCutoff, cutoff);
        Enable(GL_CULL_FACE, !(m.HasProperty(kCull) && m.GetFloat(kCull) == 0.0f));
        glBindTexture(GL_TEXTURE_2D, ctx.textures.Get(m.mainTexture, ctx.frame, ctx.stats));
        DrawInstances(b, ctx, ctx.stats.meshDrawCalls, ctx.stats.triangles);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void ScenePass::DrawSky(const RenderScene& scene, const ViewInfo& view, const SceneLighting& light, double time,
                        GlContext& ctx) {
    const RenderSettings* settings = scene.settings();
    if (!settings || !settings->skybox) return;
    namespace P = SkyProperties;
    namespace D = SkyProperties::Defaults;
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
        return len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
    };
    const Light* sun = scene.sun();
    glm::vec3 sunDir = direction(kSunDir, sun ? -glm::vec3(sun->direction()) : D::kSunDirection);
    Color sunColor = sun ? sun->color : Color::white;
    float clouds = m.IsKeywordEnabled(P::kCloudsKeyword) ? number(kCloudsInt, D::kCloudsIntensity) : 0.0f;
    // A material authored with the whole keyword set switches the sun, moon and stars by keyword.
    const bool keyed = m.IsKeywordEnabled(P::kBackgroundColorsKeyword);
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
    glBindVertexArray(ctx.emptyVao);
    TimedDraw(ctx.stats, [] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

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
            if (!vao) continue;
            SetUniform(outline.model, r->transform().localToWorldMatrix());
            glBindVertexArray(vao);
            TimedDraw(ctx.stats, [&] { glDrawElements(GL_TRIANGLES, gpu->indexCount, gpu->indexType, nullptr); });
        }
    };
    for (size_t i = 0; i < list.size();) {
        const Outline* o = list[i].outline;
        size_t j = i;
        while (j < list.size() && list[j].outline == o) ++j;
        // The object's own silhouette marks the stencil; the widened shell is drawn only outside it.
        glStencilMask(0xFF);
        glClear(GL_STENCIL_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        SetUniform(outline.width, 0.0f);
        drawAll(i, j);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        if (o->mode == OutlineMode::OutlineAll) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(o->mode == OutlineMode::OutlineVisible ? GL_LEQUAL : GL_GREATER);
        }
        glEnable(GL_BLEND);
        SetUniform(outline.width, std::max(o->width, 0.0f));
        SetUniform(outline.color, Rgba(o->color));
        drawAll(i, j);
        i = j;
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace verdant
