// src/platform/render/Renderer.h
// Base of the components that put surfaces on screen (MeshRenderer, LineRenderer). A renderer is
// drawn while it is enabled on an active object: it joins its world's RenderWorld in OnEnable and
// leaves in OnDisable, so hiding a body is `renderer->SetEnabled(false)` and costs nothing per frame.
//
// Materials are shared: sharedMaterials point at assets many renderers use (and batch together).
// material() gives this renderer an instance of its own first material, made on first use, for
// per-object changes (a fading line, a tinted fruit) that must not reach the other users.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <vector>

namespace verdant {

class RenderWorld;

/// What kind of renderer a Renderer is.
enum class RendererKind : uint8_t { Mesh, Line };

/// Base of the drawing components.
class Renderer : public Component {
public:
    std::vector<MaterialPtr> sharedMaterials;  ///< materials drawn, in order (null slots are skipped)
    bool castShadows = true;                   ///< drawn into shadow maps
    bool receiveShadows = true;                ///< darkened by shadows of others

    /// The first material, or null.
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    /// Replaces the first material (or adds it when there is none).
    void SetSharedMaterial(MaterialPtr m);
    /// This renderer's own copy of its first material, made on first use (named "... (Instance)");
    /// a default material when it has none. Replacing the first material drops the instance.
    Material& material();
    /// The box around what this renderer draws, in world space.
    virtual Bounds bounds() const = 0;
    /// Which kind of renderer this is.
    RendererKind kind() const { return rendererKind; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Renderer(RendererKind kind) : rendererKind(kind) {}

private:
    friend class RenderWorld;
    RendererKind rendererKind;
    int renderSlot = -1;     // index in the render world's list while enabled
    MaterialPtr instance;    // the copy material() made, while it is still the first material
};

}  // namespace verdant
