/*
 * Derives a world-space box on each call from the mesh's stored bounds and the current transform.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"

namespace verdant {

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds{transform().position(), Vec3::zero};
    return mesh->bounds.Transformed(transform().localToWorldMatrix());
}

}  // namespace verdant
