// src/player/CameraController.h
// The player's camera: a third-person orbit around the player, turned by a finger dragged inside
// the touch area (phones) or by the mouse with the right button held (desktop), kept out of walls
// by a sphere cast, and switchable to a first-person view in which the player's model is hidden.
// The player walks relative to this camera. It places itself after every other update of the frame.
//
// Turning follows the pixels the pointer moved, never the frame time: the same drag turns the camera
// as far at 15 frames a second as at 144. The mouse turns axis x rotationSpeed x kTurnFrameSeconds
// degrees (0.17 degrees a pixel), a finger sensitivity x kTouchTurnScale degrees a pixel.
//
// Zoom: the mouse wheel (only while the pointer is not over the interface) and a two-finger pinch
// inside the touch area move the camera between minZoom and maxZoom. One wheel step is
// zoomSpeed x 0.1 metres; spreading two fingers by a quarter of the screen's height is zoomSpeed
// metres. Zooming in stops at minZoom; zooming on from there until the wanted distance would fall
// below firstPersonThreshold switches to first person, and zooming out in first person comes back
// to third person at minZoom.
//
// The wall step looks at the solids of collisionLayers minus ignoreCollisionLayers; keep the player's
// own layer out of it (its capsule would otherwise pull the camera in at once). It also looks at the
// triggers of triggerCollisionLayers: shapes only the camera sees, such as tree crowns, which the
// player walks under and the bots walk through. A blocked camera stops where its probe touches the
// blocker, never behind it, also when the blocker is closer than the usual 1 m minimum (a player
// backed against a wall). Crowns are looked at whatever the pitch; solids only up to 40 degrees.
// Under a crown, where keeping out of the leaves would bring the camera within 3 m of the player,
// the view is lowered (5 degrees a try, not below minXRotation) until it is clear; the chosen pitch
// is kept, so the view rises again out in the open. A camera pushed within 0.9 m of the look point
// (a wall right behind the player) would be inside the player's head: the model is hidden then, as
// in first person, and shown again once the camera has room.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Rect.h"

namespace verdant {

class GameManager;
class Image;
class PlayerCustomManager;

/// Third- and first-person camera of the player.
class CameraController : public Component {
public:
    /// The scene's camera controller.
    static inline Ref<CameraController> Instance;

    Ref<GameObject> player;                ///< the game manager's player, taken when started
    Ref<PlayerCustomManager> playerBody;   ///< the wardrobe, taken when started
    Ref<Image> touchAreaImage;             ///< where a drag turns the camera; unset: the screen less the interface
    Vec3 offset{0.0f, 5.0f, -10.0f};       ///< its length is the third-person distance
    Quat startRotationOffset;              ///< camera rotation set by Init
    float rotationSpeed = 100.0f;          ///< mouse turning: degrees per axis unit x kTurnFrameSeconds
    float minZoom = 2.0f;                  ///< closest third-person distance
    float maxZoom = 15.0f;                 ///< farthest third-person distance
    float zoomSpeed = 5.0f;                ///< metres per zoom unit (see the top of this file)
    float cameraYOffset = 2.0f;            ///< height above the player's position the camera looks at
    float cameraYOffsetFirst = 1.0f;       ///< extra height of the first-person eye
    float minXRotation = 0.0f;             ///< lowest pitch, degrees: level, half the view still ground
    float maxXRotation = 60.0f;            ///< highest pitch, degrees
    float firstPersonThreshold = 1.0f;     ///< wanted distance below which zooming in goes first person
    float sensitivity = 0.1f;              ///< touch turning: degrees per pixel / kTouchTurnScale; stored "sentivity"
    bool isJoystick = false;               ///< set by ChangeStateJoystick
    LayerMask collisionLayers;             ///< layers that block the camera
    LayerMask ignoreCollisionLayers;       ///< layers taken out of collisionLayers
    LayerMask triggerCollisionLayers;      ///< layers whose triggers block the camera too (tree crowns)
    Rect touchAreaRect;                    ///< screen pixels of touchAreaImage, taken when started
    float rotationY = 0.0f;                ///< pitch, degrees
    float rotationX = 0.0f;                ///< yaw, degrees
    float currentZoom = 10.0f;             ///< current camera distance
    bool isFirstPerson = false;            ///< first-person view active
    bool isDragging = false;               ///< a touch drag is active
    int activeTouchId = -1;                ///< finger of the active drag; -1 none
    Ref<GameManager> gm;                   ///< the game manager, taken when started

    /// The frame time the mouse rate was tuned at: turning is per pixel moved, whatever the frame rate.
    static constexpr float kTurnFrameSeconds = 1.0f / 60.0f;
    /// Degrees per pixel of a finger drag at sensitivity 1 (0.2 degrees a pixel at the default 0.1).
    static constexpr float kTouchTurnScale = 2.0f;
    /// Settings-store key of the touch sensitivity.
    static constexpr std::string_view kSensitivityKey = "sentivity";

    /// Distance back to the length of offset, rotation to startRotationOffset.
    void Init();
    /// Toggles between the third- and the first-person view.
    void SwitchToFirstPerson();
    /// Sets isJoystick.
    void ChangeStateJoystick(bool value);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    Vec3 PlayerPosition() const;
    void MouseTurn();
    void TouchTurn(bool pinching);
    bool ZoomInput(float& closer);
    void Zoom(float closer);
    void PlaceThirdPerson();
    void WallStep();
    float ClearDistance(Vec3 o, float pitch, Vec3& d, bool& crownNear) const;
    void HideModelWhenClose();
    void PlaceFirstPerson();

    float orbitPitch = 20.0f;  // the third-person pitch when first person began, taken up again after it
    float wantedZoom = 10.0f;  // where zooming has taken the distance; below minZoom it heads for first person
    bool modelHiddenClose = false;  // the camera hid the model because a wall brought it into the head
};

}  // namespace verdant
