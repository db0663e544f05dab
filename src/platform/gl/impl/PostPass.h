// src/platform/gl/impl/PostPass.h
// Puts a 3D view drawn into a texture (at a render scale, or for the edge filter) onto the full-size
// frame before the UI is drawn over it: a filtered copy when it is only scaled up, a full-screen draw
// when its edges are smoothed.
#pragma once

#include "platform/gl/impl/GlContext.h"

namespace verdant {

/// The frame's post pass.
class PostPass {
public:
    /// Looks up the post program's uniforms; false when it lacks them.
    bool Init(GlContext& ctx);
    /// Puts the scene texture onto the frame of ctx.targets and leaves that frame bound (nothing when
    /// the view is not in a texture), smoothing edges when edgeFilter.
    void Draw(GlContext& ctx, bool edgeFilter);

private:
    GLint scene = -1, texel = -1, edge = -1;
};

}  // namespace verdant
