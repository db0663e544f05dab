// src/platform/render/Camera.h
// A camera: what the renderer draws from, and the projection between the world and the screen.
// Screen points are in pixels with the origin at the lower-left corner; the z of a screen point is
// the distance in front of the camera along its forward axis.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

#include <glm/mat4x4.hpp>

namespace verdant {

/// A perspective or orthographic view of the scene.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;     ///< vertical field of view in degrees (perspective)
    float nearClipPlane = 0.3f;    ///< nearest drawn distance
    float farClipPlane = 1000.0f;  ///< farthest drawn distance
    bool orthographic = false;     ///< orthographic instead of perspective projection
    float orthographicSize = 5.0f; ///< half the view's height in world units (orthographic)
    float depth = 0.0f;            ///< cameras draw in increasing depth order
    Vec3 backgroundColor{0.19f, 0.30f, 0.47f};  ///< clear colour where no sky is drawn

    /// The first enabled camera (on an active object) tagged "MainCamera" in the current world, or null.
    static Camera* main();

    /// Width of the camera's target in pixels (the screen).
    int pixelWidth() const;
    /// Height of the camera's target in pixels (the screen).
    int pixelHeight() const;
    /// Width over height.
    float aspect() const;

    /// World to camera space (left-handed: the camera looks along +z).
    glm::mat4 worldToCameraMatrix() const;
    /// Camera space to clip space.
    glm::mat4 projectionMatrix() const;

    /// A world point on the screen: x, y in pixels from the lower-left corner, z its depth in front.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The world point at a screen point (x, y pixels) and a depth z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// The ray from the camera through a screen point (pixels from the lower-left corner).
    Ray ScreenPointToRay(Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace verdant
