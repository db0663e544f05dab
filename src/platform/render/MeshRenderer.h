// src/platform/render/MeshRenderer.h
// Draws a shared mesh at its object's transform with its materials. Each material draws the whole
// mesh (a second material is a second pass, such as a rim or a glow). Renderers with the same mesh
// and material are drawn together in one instanced call (see RenderScene).
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace verdant {

/// A mesh drawn with materials at the object's transform.
class MeshRenderer : public Renderer {
public:
    MeshPtr mesh;  ///< the shared geometry; nothing is drawn without one

    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    /// The mesh's bounds carried into world space (an empty box at the object without a mesh).
    Bounds bounds() const override;
};

}  // namespace verdant
