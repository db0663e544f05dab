// src/player/CharacterRotation.h
// The turntable of a preview model (the wardrobe's character): dragging across the area with the
// mouse or a finger spins the model about its own up axis, letting go leaves it coasting to a stop,
// and after idleTime seconds without a drag it swings back to its start yaw.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class RectTransform;

/// Drag-to-turn with inertia for a preview model.
class CharacterRotation : public Component {
public:
    Ref<Transform> character;             ///< the model turned
    Ref<RectTransform> rotationArea;      ///< the screen area that takes the drag
    float rotationSpeed = 10.0f;          ///< degrees per unit of drag per second; 5000 on desktop
    float returnSpeed = 2.0f;             ///< how fast it swings back to the start yaw
    float idleTime = 3.0f;                ///< seconds without a drag before it swings back
    float startRotationY = -35.0f;        ///< start yaw, degrees
    float inertiaDamping = 5.0f;          ///< how fast coasting dies away, per second
    bool isRotating = false;              ///< a drag is turning the model
    float idleTimer = 0.0f;               ///< seconds since the last drag
    float currentRotationSpeed = 0.0f;    ///< degrees per second, kept for coasting
    Quat startRotation;                   ///< the start rotation, recorded when started

    void Start() override;
    void Update() override;

private:
    bool PointerOverArea() const;
    void Turn(float degrees);
};

}  // namespace verdant
