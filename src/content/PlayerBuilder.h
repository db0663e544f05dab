// src/content/PlayerBuilder.h
// Builds the player character and its camera the way the game scene uses them, independent of where
// the scene puts them.
//
//   PlayerBuilder::DefineLayers();                 // once, with the game's other layer names
//   PlayerBuilder builder;
//   GameObject& player = builder.BuildPlayer(spawnPoint);
//   Camera& camera = builder.BuildCamera();
//   gm.player = &player;  gm.playerCamera = &camera;   // before the first frame: both read them when started
//
// The player: a root tagged "Player" on the "Player" layer, its origin at the feet, with a 1.8 m
// capsule, a rigid body of 1 kg whose rotation is frozen on every axis (it never tips over and never
// sleeps), the procedural character as its "Model" child with the player's animator, a HoldPoint on
// the right hand, a HeldItemDisplay, walking and jumping sounds, the PlayerController and the
// PlayerCustomManager. The scene must provide the game manager, the inventory store (for held
// items) and, on phones, the on-screen joystick and a jump button wired to
// PlayerController::OnClickJump; a screen button may call CameraController::SwitchToFirstPerson.
//
// The camera: tagged "MainCamera", with the CameraController and the AudioListener.
//
// What the scene must provide:
//   layers  "Ground" (8) for what the player stands on (also "Default" counts as ground);
//           "Player" (9), which the ground test and the camera's wall test leave out.
//           DefineLayers names both.
//   tags    "Respawn" on hazards that send the player back to the start (a trigger or a solid);
//           an EventInfo on such a hazard fires when it is touched.
#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/procedural/CharacterAnimations.h"
#include "platform/procedural/CharacterRig.h"

#include <string>

namespace verdant {

class Camera;
class Image;

/// Layer numbers and names the player and its camera work with.
namespace PlayerLayers {
inline constexpr int kGround = 8;                   ///< "Ground": what the player stands on
inline constexpr int kPlayer = 9;                   ///< "Player": the player's own colliders and what it holds
inline constexpr const char* kGroundName = "Ground";
inline constexpr const char* kPlayerName = "Player";
/// Layers that count as ground: "Default" and "Ground".
inline constexpr LayerMask kGroundMask{(1u << kDefaultLayer) | (1u << kGround)};
}  // namespace PlayerLayers

/// How the player is built; the defaults are the game's tuning.
struct PlayerOptions {
    std::string name = "Player";     ///< the root's name
    Transform* parent = nullptr;     ///< where in the scene (null: a root)
    Outfit outfit;                   ///< what the character wears
    float height = 1.8f;             ///< capsule and character height, metres
    float radius = 0.35f;            ///< capsule radius, metres
    float mass = 1.0f;               ///< body mass, kilograms
    float runSpeed = 7.0f;           ///< metres per second
    float jumpHeight = 1.3f;         ///< metres a jump from standing rises (sets jumpForce)
    float turnSpeed = 10.0f;         ///< turning rate factor
    float groundSphere = 0.3f;       ///< radius of the ground test around the feet
    LayerMask groundLayer = PlayerLayers::kGroundMask;  ///< what counts as ground
    int playerLayer = PlayerLayers::kPlayer;            ///< the player's own layer
};

/// How the camera is built.
struct CameraOptions {
    std::string name = "Main Camera";   ///< the camera object's name
    Vec3 offset{0.0f, 5.0f, -10.0f};    ///< its length is the third-person distance
    float startPitch = 20.0f;           ///< pitch the orbit starts at, degrees
    float cameraYOffset = 1.5f;         ///< look point above the player's feet
    float cameraYOffsetFirst = 0.15f;   ///< first-person eye above the look point
    LayerMask collisionLayers = PlayerLayers::kGroundMask;  ///< what keeps the camera out
    LayerMask ignoreCollisionLayers{(1u << PlayerLayers::kPlayer) | (1u << kIgnoreRaycastLayer)};  ///< never blocks
    LayerMask triggerCollisionLayers;   ///< layers whose triggers keep the camera out too (tree crowns)
    Image* touchArea = nullptr;         ///< where a drag turns the camera (null: the whole screen)
};

/// Makes the player and its camera.
class PlayerBuilder {
public:
    /// Names the "Ground" and "Player" layers (a warning when a number is already used otherwise).
    static void DefineLayers();
    /// Upward impulse that lifts a body of mass kg by height metres against the world's gravity,
    /// with the world's physics step.
    static float JumpForceFor(float height, float mass);

    PlayerBuilder();

    /// The player standing with its feet at position.
    GameObject& BuildPlayer(Vec3 position, const PlayerOptions& options = {});
    /// The player's camera.
    Camera& BuildCamera(const CameraOptions& options = {});

private:
    CharacterRig rig;
    CharacterClips clips;
    AnimatorControllerPtr controller;
};

}  // namespace verdant
