// src/platform/gl/impl/ShadowFit.h
// Where the sun's one shadow map lies: a square of the ground around the point the camera looks at,
// seen along the sun's direction. The square moves in whole shadow-map texels, so that walking the
// camera does not make shadow edges crawl. Pure math: tested without a GPU.
#pragma once

#include "platform/math/Math.h"

#include <glm/mat4x4.hpp>

namespace verdant {

/// The sun's view of its shadow square.
struct ShadowFit {
    glm::mat4 view{1.0f};      ///< world to light space (turned only, never moved)
    glm::mat4 proj{1.0f};      ///< light space to clip space (the snapped square)
    glm::mat4 viewProj{1.0f};  ///< both
    Vec3 focus;                ///< the point the square is centred on (before snapping)
    float texelSize = 0.0f;    ///< metres per shadow-map texel
};

/// The point a camera looks at: where its forward ray meets the ground (y = 0) within maxDistance,
/// else the point fallbackDistance ahead.
Vec3 CameraFocus(Vec3 position, Vec3 forward, float maxDistance = 60.0f, float fallbackDistance = 20.0f);
/// The shadow square of size metres around focus for light travelling along lightDirection, on a map
/// of mapSize texels. Casters up to behind metres toward the sun and receivers up to ahead metres
/// past the focus are covered.
ShadowFit FitSunShadow(Vec3 focus, Vec3 lightDirection, float size, int mapSize, float behind = 150.0f,
                       float ahead = 60.0f);

}  // namespace verdant
