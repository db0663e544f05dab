// src/player/CameraRotation.h
// Drag-to-look for a camera that is not the player's orbit camera: a finger dragged inside the
// touch area pitches and turns the object. Its sensitivity is the player's own setting, stored
// under "sensitivityCamera" and changed by a slider wired to OnChangeValueSentivity.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Rect.h"

#include <string_view>

namespace verdant {

class Image;
class Slider;

/// Finger drag that turns its object.
class CameraRotation : public Component {
public:
    float sensitivity = 0.1f;         ///< degrees per pixel of drag; stored "sensitivityCamera"
    Ref<Image> touchAreaImage;        ///< where a drag turns the object; unset: the screen less the interface
    Ref<Slider> sentivitySlider;      ///< shows the sensitivity (the scene wires it to OnChangeValueSentivity)
    Rect touchAreaRect;               ///< screen pixels of touchAreaImage, taken when started
    bool isDragging = false;          ///< a drag is active
    int activeTouchId = -1;           ///< finger of the active drag; -1 none
    float minRotationX = -90.0f;      ///< lowest pitch, degrees
    float maxRotationX = 90.0f;       ///< highest pitch, degrees
    float rotationX = 0.0f;           ///< pitch, degrees (the object's own when started)
    float rotationY = 0.0f;           ///< yaw, degrees (the object's own when started)

    /// Settings-store key of the sensitivity.
    static constexpr std::string_view kSensitivityKey = "sensitivityCamera";

    /// Slider binding: stores and uses a new sensitivity.
    void OnChangeValueSentivity(float value);

    void Start() override;
    void Update() override;
};

}  // namespace verdant
