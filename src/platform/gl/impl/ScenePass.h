// src/platform/gl/impl/ScenePass.h
// The 3D part of a camera pass: culling and batching the mesh renderers, the sun's shadow map, the
// opaque and transparent batches, the procedural sky and the outline rims.
//
// Culling and batching: RenderScene groups renderers by mesh and material; here each instance's
// world box is tested against the camera's frustum planes (and, for shadow casters, the shadow
// square's), and the visible ones of a batch are written one after another into the frame's
// instance buffer, so a batch is one instanced draw whatever its size. Each instance carries its
// material's main colour, so the batches of one mesh whose materials differ only in colour are
// drawn as one (the characters' outfits), and the shadow map draws each mesh once whatever its
// materials. With batching off (a debug
// switch for measuring) every instance is its own draw.
//
// Quality (ctx.profile): small objects can be left out of the shadow map, and the map can be kept
// from the frame before when neither the casters, their meshes nor the sun's view changed. Objects
// few pixels across on screen can draw their mesh's simplified far form, and specks be left out;
// casters can draw a coarser form into the shadow map than on screen.
#pragma once

#include "platform/gl/impl/GlContext.h"
#include "platform/render/Bounds.h"

#include <cstdint>
#include <vector>

namespace verdant {

class Light;
class Material;
class RenderScene;
class Texture;
struct RenderSettings;

/// What a camera draw reads of a material apart from its colour (see LookOf in the source).
struct LookKey {
    const GpuMesh* gpu = nullptr;
    const Texture* texture = nullptr;
    glm::vec4 uvTransform{0.0f};
    glm::vec3 emission{0.0f};
    float cutoff = -1.0f;
    int queue = 0;
    bool unlit = false, cull = true;
    bool operator==(const LookKey&) const = default;
};

/// Meshes, shadows, sky and outlines of one camera.
class ScenePass {
public:
    /// Looks up the programs' uniforms; false when a program is missing.
    bool Init(GlContext& ctx);
    /// The light and fog of a camera pass (the shadow square is fitted here).
    SceneLighting Lighting(const RenderScene& scene, const ViewInfo& view, GlContext& ctx) const;
    /// Culls and fills the instance buffer for the camera and the shadow map.
    void Prepare(const RenderScene& scene, const ViewInfo& view, const SceneLighting& light, GlContext& ctx);
    /// Sends the prepared instances to the GPU.
    void Upload(GlContext& ctx);
    /// Draws the shadow casters into the shadow map (nothing without shadows). A map kept from an
    /// earlier frame puts the sun's view it was drawn with into light, for the receivers to read it by.
    void DrawShadowMap(SceneLighting& light, GlContext& ctx);
    /// Draws the batches below the transparent queue (opaque and cut-out).
    void DrawOpaque(const ViewInfo& view, const SceneLighting& light, GlContext& ctx);
    /// Draws the blended batches.
    void DrawTransparent(const ViewInfo& view, const SceneLighting& light, GlContext& ctx);
    /// Draws the sky where nothing was drawn (nothing without a sky material).
    void DrawSky(const RenderScene& scene, const ViewInfo& view, const SceneLighting& light, double time,
                 GlContext& ctx);
    /// Draws the rims of the scene's outlines.
    void DrawOutlines(const RenderScene& scene, const ViewInfo& view, GlContext& ctx);

private:
    struct VisibleBatch {
        const GpuMesh* gpu;
        const Material* material;  // of the first batch drawn with it (its colour is the instances')
        size_t first;              // index into instanceData
        int count;
        int order;                 // drawing order: the scene's index of the first batch
    };
    struct MeshGroup {  // the batches of one mesh, the shadow map's draw
        const GpuMesh* forms[3];  // the mesh, its far and its tiny form (null: none)
        int firstLook, lastLook;  // chain of its looks through LookGroup::nextLook
    };
    struct LookGroup {  // the batches of one mesh and one look, the camera's draw
        LookKey key;
        const Material* material;
        int firstBatch, lastBatch;  // chain of the scene's batches through nextInLook
        int nextLook;               // the mesh's next look, -1 at the end
        int order;
    };
    struct LitUniforms {
        GLint viewProj, uvTransform, color, mainTex, emission, unlit, alphaCutoff, sunDirection, sunColor;
        GLint ambientSky, ambientEquator, ambientGround, ambientFlat, shadowMap, shadowMatrix, shadowParams;
        GLint fog, fogColor, cameraPosition;
    };
    struct SkyUniforms {
        GLint inverseViewProj, cameraPosition, skyColor, equatorColor, groundColor, equator, sunDirection, sunColor;
        GLint sun, moonDirection, moonColor, moon, stars, clouds, cloudsColor, skyFog, fogColor;
    };
    struct OutlineUniforms {
        GLint model, viewProj, viewport, width, color;
    };

    // Chains the scene's batches into mesh groups and, within them, look groups (and finds the
    // meshes' far forms when the quality level draws them).
    void GroupBatches(const RenderScene& scene, GlContext& ctx);
    // A draw costs a software rasteriser about what this many triangles do (its state checks and
    // vertex set-up): a far form whose draw would save fewer triangles than that joins the draw of
    // the next finer form drawn anyway (a lone far bush draws with the near ones).
    static constexpr size_t kTrianglesPerDraw = 200;
    // Moves the instances of such forms (farLists[level - 1]) into the finer form's list; meshList
    // ends in the meshCount instances of the mesh itself.
    static void FoldSmallForms(const MeshGroup& mg, size_t meshCount, std::vector<InstanceData>& meshList,
                               std::vector<InstanceData> (&farLists)[2]);
    void DrawBatches(const ViewInfo& view, const SceneLighting& light, GlContext& ctx, bool transparent);
    void DrawInstances(const VisibleBatch& b, GlContext& ctx, int& counter, int& triangles) const;
    uint64_t ShadowSignature(const SceneLighting& light, const GlContext& ctx) const;

    LitUniforms lit{};
    SkyUniforms sky{};
    OutlineUniforms outline{};
    GLint shadowViewProj = -1;
    std::vector<InstanceData> instanceData;  // the camera's instances, then (once uploaded) the shadow casters
    std::vector<InstanceData> shadowData;
    std::vector<InstanceData> farData[2], farShadowData[2];  // one look's (one mesh's) far and tiny instances
    std::vector<VisibleBatch> cameraBatches;
    std::vector<VisibleBatch> shadowBatches;
    std::vector<MeshGroup> meshGroups;  // by first appearance
    std::vector<LookGroup> lookGroups;
    std::vector<int> nextInLook;        // per scene batch: the next batch of its look, -1 at the end
    std::vector<int> meshTable, lookTable;  // open addressing into meshGroups and lookGroups, -1: empty
    uint64_t shadowSignature = 0;       // of this frame's casters and sun (with shadow-map reuse on)
    uint64_t drawnShadowSignature = 0;  // of what the shadow map holds
    bool drawnShadowValid = false;      // the map holds a frame's casters that reuse may keep
    uint64_t drawnShadowFrame = 0;      // when it was drawn
    glm::mat4 drawnShadowMatrix{1.0f};  // the sun's view it was drawn with (SceneLighting::shadowMatrix)
    GLuint drawnShadowTexture = 0;      // into which texture, of which size
    int drawnShadowSize = 0;
};

}  // namespace verdant
