// src/platform/render/RenderWorld.h
// The render service of a world: keeps the lists of what is enabled for drawing (renderers,
// lights, particle systems, world text, outlines), owns the world's RenderSettings and advances the
// particle systems. Components join it themselves in OnEnable (world.GetOrAddService<RenderWorld>())
// and leave in OnDisable; the renderer reads it through RenderScene.
//
// Frame hook: in the animation phase (EngineService::OnAnimate, after the routines and before the late
// updates) every enabled particle system is simulated by the frame's game time, so late updates
// (a camera, a label) see this frame's particles and the renderer draws them in the same frame.
// Lists are unordered: removal swaps the last entry into the gap, so joining and leaving cost O(1).
#pragma once

#include "platform/core/EngineService.h"
#include "platform/render/RenderSettings.h"

#include <vector>

namespace verdant {

class World;
class Camera;
class Renderer;
class MeshRenderer;
class LineRenderer;
class Light;
class ParticleSystem;
class TextMesh;
class Outline;

/// What a world has enabled for drawing, and its scene-wide render settings.
class RenderWorld : public EngineService {
public:
    /// Made by World::GetOrAddService.
    explicit RenderWorld(World& world);

    /// The world's sky, fog, ambient light and sun.
    RenderSettings& settings() { return sceneSettings; }
    /// The world's sky, fog, ambient light and sun.
    const RenderSettings& settings() const { return sceneSettings; }

    /// Enabled mesh renderers.
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes; }
    /// Enabled line renderers.
    const std::vector<LineRenderer*>& lineRenderers() const { return lines; }
    /// Enabled lights.
    const std::vector<Light*>& lights() const { return lightList; }
    /// Enabled particle systems.
    const std::vector<ParticleSystem*>& particleSystems() const { return particles; }
    /// Enabled world texts.
    const std::vector<TextMesh*>& textMeshes() const { return texts; }
    /// Enabled outlines.
    const std::vector<Outline*>& outlines() const { return outlineList; }
    /// Cameras that joined (in the order they did). Camera does not join yet: until it does (from
    /// its OnEnable / OnDisable), this stays empty and RenderScene finds cameras by walking.
    const std::vector<Camera*>& cameras() const { return cameraList; }

    // Joining and leaving; the components call these from OnEnable and OnDisable. Adding twice or
    // removing what is not in is ignored.
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(TextMesh& t);
    void Remove(TextMesh& t);
    void Add(Outline& o);
    void Remove(Outline& o);
    void Add(Camera& c);
    void Remove(Camera& c);

    /// Advances every enabled particle system by the frame's game time.
    void OnAnimate(float deltaTime) override;

private:
    template <class List, class T> static void Insert(List& list, T& item);
    template <class List, class T> static void Erase(List& list, T& item);

    RenderSettings sceneSettings;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<Light*> lightList;
    std::vector<ParticleSystem*> particles;
    std::vector<TextMesh*> texts;
    std::vector<Outline*> outlineList;
    std::vector<Camera*> cameraList;  // few: joined and left by search, no slot needed in Camera
};

}  // namespace verdant
