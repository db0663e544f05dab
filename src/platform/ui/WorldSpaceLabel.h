// src/platform/ui/WorldSpaceLabel.h
// A UI element that hangs over a point of the 3D world (a plot's price, a bot's name): each UI pass
// moves the element so its pivot sits where the point is on the screen, and hides it (the element and
// everything below it are neither drawn nor hit) while the point is behind the camera, when there is
// no camera, or when the followed object is gone.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/CanvasSystem.h"

namespace verdant {

class Camera;
class Transform;

/// Keeps its element over a world point.
class WorldSpaceLabel : public Component, public CanvasUpkeep {
public:
    Vec3 worldPosition;   ///< the point; an offset from the followed object's position when following one
    Vec2 screenOffset;    ///< extra offset on the screen in canvas units (e.g. up by 40)
    Ref<Camera> camera;   ///< the camera to project with; empty: the main camera

    /// Follows an object's position (null stops following).
    void SetTarget(Transform* target);
    /// The followed object, or null.
    Transform* target() const { return followed.Get(); }
    /// True while the point is in front of the camera.
    bool visible() const { return isVisible; }
    /// Places the element now.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void BeforeLayout() override { Refresh(); }

private:
    Ref<Transform> followed;
    bool following = false;
    bool isVisible = false;
};

}  // namespace verdant
