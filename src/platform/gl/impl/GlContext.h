// src/platform/gl/impl/GlContext.h
// What the renderer's passes share: the GL objects that live across frames (programs, caches,
// buffers, targets, the font atlas texture), the frame's counters, and the per-camera view and
// lighting every pass reads.
#pragma once

#include "platform/gl/Font.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/QualityProfile.h"
#include "platform/gl/impl/GlProgram.h"
#include "platform/gl/impl/GpuResources.h"

#include <glm/mat4x4.hpp>

#include <chrono>
#include <memory>

namespace verdant {

class Camera;

/// One camera's view of the frame.
struct ViewInfo {
    const Camera* camera = nullptr;
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f}, invViewProj{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
    int width = 1, height = 1;   ///< drawable size in pixels
    bool orthographic = false;
    float pixelsPerUnit = 1.0f;  ///< screen pixels per world unit at depth 1 (perspective) or anywhere (orthographic)
};

/// The scene-wide light and fog uniforms of one camera pass.
struct SceneLighting {
    glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};  ///< toward the sun
    glm::vec3 sunColor{0.0f};                  ///< colour times intensity (black: no sun)
    glm::vec3 ambientSky{0.0f}, ambientEquator{0.0f}, ambientGround{0.0f};
    float ambientFlat = 0.0f;
    glm::vec4 fog{0.0f};                       ///< mode, density, start, end (see the lit program)
    glm::vec3 fogColor{0.0f};
    bool fogOn = false;
    bool shadows = false;
    glm::mat4 shadowViewProj{1.0f};            ///< world to the shadow map's clip space
    glm::mat4 shadowMatrix{1.0f};              ///< world to shadow-map uv and depth (0..1)
    glm::vec4 shadowParams{0.0f};              ///< strength, texel in uv, normal offset in metres
};

/// GL objects and counters shared by the passes.
struct GlContext {
    GlRendererOptions options;
    QualityProfile profile;   ///< what the frame's quality level turns on
    GlProgram lit, shadow, sky, outline, unlit, ui, post;
    GlProgram uiKinds[6];     ///< the UI program's other kinds of quad (1 to 6; ui is kind 0, see UiPass)
    MeshCache meshes;
    TextureCache textures;
    RingBuffer instanceBuffer;
    StreamBuffer effectVertices;
    StreamBuffer uiVertices;
    GLuint quadIndices = 0;   ///< 0 1 2 2 3 0 for quad k at vertices 4k.., absolute, uint32
    size_t quadCapacity = 0;  ///< quads quadIndices covers
    GLuint emptyVao = 0;      ///< for draws without vertex arrays (the sky's triangle)
    GLuint effectVao = 0;     ///< lines, particles, world text
    GLuint uiVao = 0;
    FrameTargets targets;
    ShadowMap shadowMap;
    std::shared_ptr<Font> font;
    GLuint fontAtlas = 0;
    int fontAtlasEdge = 0;
    GlFrameStats stats;
    uint64_t frame = 0;

    /// Makes quadIndices cover at least quads quads (binds it to GL_ELEMENT_ARRAY_BUFFER of the bound VAO).
    void EnsureQuadIndices(size_t quads);
    /// Uploads the font's changed atlas rows; the atlas texture (0 without a font).
    GLuint SyncFontAtlas();
    /// Frees the objects (needs the context current).
    void Release();
    /// Forgets the objects without GL calls.
    void Abandon();
};

/// Runs a draw call, counting it and the time the driver spends in it.
template <class F>
inline void TimedDraw(GlFrameStats& stats, F&& draw) {
    auto t0 = std::chrono::steady_clock::now();
    draw();
    stats.driverDrawMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++stats.drawCalls;
}

/// Milliseconds since t0.
inline double MillisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace verdant
