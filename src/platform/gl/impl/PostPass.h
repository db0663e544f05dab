// src/platform/gl/impl/PostPass.h
// Puts a 3D view drawn into a texture (at a render scale, or for the edge filter) onto the full-size
// frame before the UI is drawn over it.
#pragma once

#include "platform/gl/impl/GlContext.h"

namespace verdant {

/// The frame's post pass.
class PostPass {
public:
    /// Looks up the post program's uniforms; false when it lacks them.
    bool Init(GlContext& ctx);
    /// Draws the scene texture over the bound frame of ctx.targets (nothing when the view is not in a
    /// texture), smoothing edges when edgeFilter.
    void Draw(GlContext& ctx, bool edgeFilter);

private:
    GLint scene = -1, texel = -1, edge = -1;
};

}  // namespace verdant
