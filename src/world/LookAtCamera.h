// src/world/LookAtCamera.h
// Props that turn by themselves: labels that face the camera (and hide when the player is far),
// signs that turn toward the player, spinners, hue cyclers and a two-object switch.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Color.h"

namespace verdant {

class GameManager;
class Graphic;
class Renderer;

/// Turns an object (about the vertical only) to face the player's camera, 20 times a second, and
/// hides it while the player is beyond visibilityRadius. The check is a repeating delayed call on
/// this component, which keeps running while the object it turns is hidden, so a hidden label comes
/// back when the player returns (put the component on an object that stays active, such as a parent).
class LookAtCamera : public Component {
public:
    Ref<Transform> rotateObj;            ///< what turns and hides; unset: this object
    bool isCanVisibilityRadius = true;   ///< hide beyond visibilityRadius
    bool isReverse = false;              ///< turn the back to the camera instead (text drawn facing -z)
    float visibilityRadius = 10.0f;      ///< metres from the player
    Ref<GameManager> gm;                 ///< the game manager, found when first started

    /// One check: show or hide, then turn.
    void GO();

    void Start() override;
};

/// Turns toward the player while they are near, and back to its starting rotation when they leave.
class LookAtPlayerY : public Component {
public:
    Ref<Transform> target;          ///< the player, found when first started when unset
    Quat startRotation;             ///< rotation when first started
    float returnDistance = 10.0f;   ///< metres within which it follows the player
    float rotationSpeed = 5.0f;     ///< turning rate factor

    void Start() override;
    void Update() override;
};

/// Spins its object in its own space by vector x rotationSpeed degrees per second.
class Rotate : public Component {
public:
    Vec3 vector;                   ///< axis weights
    float rotationSpeed = 90.0f;   ///< degrees per second per unit of vector

    void Update() override;
};

/// Sweeps a colour's hue up and back down (red through the spectrum and back in 2 s at speed 1).
class RainbowColorLerp : public Component {
public:
    Ref<Graphic> targetImage;      ///< a UI image to colour
    Ref<Renderer> targetRenderer;  ///< or a world object's own material
    float speed = 1.0f;            ///< sweeps per second
    float colorTime = 0.0f;        ///< time along the sweep

    /// The colour at colorTime.
    Color CurrentColor() const;

    void Update() override;
};

/// Swaps which of two objects is shown.
class ReplacerObj : public Component {
public:
    Ref<GameObject> obj1;   ///< first object
    Ref<GameObject> obj2;   ///< second object

    /// Shows each object that is hidden in the scene and hides each that is shown.
    void Toggle();
};

}  // namespace verdant
