// src/platform/ui/UIProjection.h
// From the 3D garden to the screen, for UI that follows world objects (price tags over plots,
// names over bots): project through a camera (the main camera by default) and place an element there.
#pragma once

#include "platform/math/Math.h"

namespace verdant {

class Camera;
class RectTransform;

namespace UIProjection {

/// The screen point (pixels, origin lower-left) of a world point; false when there is no camera or
/// the point is behind the camera (nearer than its near plane).
bool WorldToScreen(Vec3 world, Vec2& outScreen, const Camera* camera = nullptr);
/// Moves element so its pivot sits over a world point, pixelOffset further on the screen; false (the
/// element is left where it was) when the point cannot be seen.
bool PlaceAtWorldPoint(RectTransform& element, Vec3 world, Vec2 pixelOffset = Vec2(), const Camera* camera = nullptr);

}  // namespace UIProjection
}  // namespace verdant
