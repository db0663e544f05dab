// src/platform/render/RenderScene.h
// What one frame draws, gathered for the renderer: the visible mesh renderers grouped into
// batches that share a mesh and a material (one instanced draw call each), the lines, particle
// systems, world texts and outlines, the lights and the sun, the render settings, and the cameras
// in drawing order. The renderer keeps one RenderScene and calls Collect once per frame; its lists
// are reused, so after the first frames collecting allocates nothing.
//
// A mesh renderer is visible when it is enabled on an active object, has a mesh with triangles and
// at least one material; each of its non-null materials makes one draw of the whole mesh. Batches
// are ordered by their material's render queue, then by the first appearance of their renderers.
#pragma once

#include "platform/render/Bounds.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace verdant {

class World;
class Camera;
class Light;
class LineRenderer;
class Mesh;
class Material;
class MeshRenderer;
class Outline;
class ParticleSystem;
class RenderWorld;
class TextMesh;
class Transform;
struct RenderSettings;

/// One renderer's place in a batch.
struct DrawInstance {
    const MeshRenderer* renderer = nullptr;  ///< who is drawn
    glm::mat4 localToWorld{1.0f};            ///< where
    bool castShadows = true;                 ///< drawn into shadow maps
};

/// Renderers that share a mesh and a material: one instanced draw call.
struct DrawBatch {
    const Mesh* mesh = nullptr;          ///< shared geometry
    const Material* material = nullptr;  ///< shared material
    int firstInstance = 0;               ///< index of the batch's first entry in instances()
    int instanceCount = 0;               ///< number of entries
};

/// A mesh renderer drawn with an outline's rim.
struct OutlineDraw {
    const Outline* outline = nullptr;        ///< the rim's colour and width
    const MeshRenderer* renderer = nullptr;  ///< a visible renderer on the outline's object or below
};

/// The frame's drawing lists.
class RenderScene {
public:
    RenderScene();
    ~RenderScene();
    /// Gathers the lists of world. A world without a RenderWorld has nothing to draw but its cameras
    /// (none is made here: collecting runs inside the frame's service calls).
    void Collect(World& world);

    /// Batches in drawing order.
    const std::vector<DrawBatch>& batches() const { return batchList; }
    /// Every batch's instances, batch after batch.
    const std::vector<DrawInstance>& instances() const { return instanceList; }
    /// Number of draws the batches stand for (instances in all).
    int drawCount() const { return static_cast<int>(instanceList.size()); }
    /// Active and enabled cameras, by increasing depth (equal depths in hierarchy order, or in the
    /// order they joined once cameras join the render world).
    const std::vector<Camera*>& cameras() const { return cameraList; }
    /// Enabled lights.
    const std::vector<Light*>& lights() const { return lightList; }
    /// The sun: the settings' sun when it is enabled, otherwise the brightest directional light, or null.
    Light* sun() const { return sunLight; }
    /// The world's render settings (defaults when it has no RenderWorld; null before the first Collect).
    const RenderSettings* settings() const { return sceneSettings; }
    /// Enabled lines with at least two points.
    const std::vector<LineRenderer*>& lines() const { return lineList; }
    /// Enabled particle systems that hold particles.
    const std::vector<ParticleSystem*>& particleSystems() const { return particleList; }
    /// Enabled world texts that are not empty.
    const std::vector<TextMesh*>& texts() const { return textList; }
    /// Renderers to draw with a rim, one entry per outline and renderer.
    const std::vector<OutlineDraw>& outlines() const { return outlineList; }

private:
    struct Item {
        const Material* material;
        const Mesh* mesh;
        const MeshRenderer* renderer;
        int group;  // the (material, mesh) pair it is drawn with, numbered by first appearance
    };
    struct GroupSlot {  // one entry of the open-addressing table from (material, mesh) to group
        const Material* material;
        const Mesh* mesh;
        int group;  // -1: empty
    };
    struct CameraEntry {
        Camera* camera;
        int order;  // hierarchy order
    };

    void CollectBatches(const std::vector<MeshRenderer*>& renderers);
    void CollectCameras(World& world, const std::vector<Camera*>& joined);
    void WalkForCameras(World& world);
    void CollectOutlines(const std::vector<Outline*>& outlines);

    int GroupOf(const Material* material, const Mesh* mesh);

    std::vector<Item> items;
    std::vector<GroupSlot> table;
    std::vector<DrawBatch> groups;     // by first appearance; instanceCount counts while grouping
    std::vector<int> groupOrder;       // group numbers in drawing order
    std::vector<int> groupCursor;      // next free instance of each group while placing
    std::vector<DrawBatch> batchList;
    std::vector<DrawInstance> instanceList;
    std::vector<CameraEntry> cameraEntries;
    std::vector<Camera*> cameraList;
    std::vector<Light*> lightList;
    std::vector<LineRenderer*> lineList;
    std::vector<ParticleSystem*> particleList;
    std::vector<TextMesh*> textList;
    std::vector<OutlineDraw> outlineList;
    std::vector<const Transform*> walkStack;
    Light* sunLight = nullptr;
    const RenderSettings* sceneSettings = nullptr;
    std::unique_ptr<RenderWorld> standIn;  // empty lists and default settings for a world without a RenderWorld
};

}  // namespace verdant
