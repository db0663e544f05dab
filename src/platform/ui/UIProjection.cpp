/*
 * Projects world points to screen pixels and puts interface elements there; placing goes through
 * the projection and moves nothing when that fails.
 */
#include "platform/ui/UIProjection.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace verdant::UIProjection {

bool WorldToScreen(Vec3 world, Vec2& outScreen, const Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera) return false;
    Vec3 s = camera->WorldToScreenPoint(world);
    // The negated >= also rejects a NaN depth, which a plain < would let through.
    if (!(s.z >= camera->nearClipPlane) || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    outScreen = Vec2(s.x, s.y);
    return true;
}

bool PlaceAtWorldPoint(RectTransform& element, Vec3 world, Vec2 pixelOffset, const Camera* camera) {
    Vec2 s;
    if (!WorldToScreen(world, s, camera)) return false;
    element.SetScreenPosition(glm::vec2(s) + glm::vec2(pixelOffset));
    return true;
}

}  // namespace verdant::UIProjection
