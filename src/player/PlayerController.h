// src/player/PlayerController.h
// Moves the player character. On phones it reads the on-screen joystick, on desktop the keyboard
// axes and the "Jump" button. The character walks at full speed in the direction of the input as
// seen from the camera (the stick's deflection sets only the direction), turns toward where it
// walks, jumps once from the ground and once more in the air, plays its walk and jump sounds and
// drives the character's animation triggers. Standing still on the ground with empty hands for
// three seconds starts an idle dance: each series plays one variant twice, then pauses 2 s and
// picks a different variant. Touching something tagged "Respawn" (a trigger or a solid) fires the
// object's EventInfo and puts the player back at the start through the game manager.
//
// Walking moves the rigid body with MovePosition in the physics step. A placed body is not stopped
// by contacts alone (it sinks into a building and passes a thin fence), so each step's move is
// first swept along the player's CapsuleCollider against every solid layer but the player's own;
// a wall ends the move there and the rest slides along it. Steps under 0.2 m are left to the
// capsule. The body should have its rotation frozen; this component turns the object itself.
//
// Animation parameters: triggers "Idle", "Run", "Jump", "Dance" ("Climb" is declared but never
// used) and the int "DanceState" (0 no dance, 1..danceAnimationCount a variant).
//
// The `jumping` flag is cleared on landing (on the ground and no longer rising), so the idle dance
// also comes after the first jump. The ground test ignores triggers (an approach zone is nothing
// to stand on). A respawn also stops the body, so the fall that led to it does not carry on from
// the start. Each dance lasts the clip the animator reports playing when it starts (the first of
// a series therefore lasts the standing clip), 5 s when it reports none.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class Animator;
class AudioSource;
class Camera;
class GameManager;
class HeldItemDisplay;
class Joystick;
class PlayerCustomManager;
class Rigidbody;
class Collider;
struct Collision;

/// The player's walking, jumping, idle dances and respawning.
class PlayerController : public Component {
public:
    /// The scene's one player controller.
    static inline Ref<PlayerController> Instance;

    float runSpeed = 7.0f;               ///< walking speed, metres per second
    float jumpForce = 5.0f;              ///< upward impulse of a jump
    float JumpScale = 1.0f;              ///< multiplier on the jump impulse
    float SpeedScale = 1.0f;             ///< multiplier on the speed
    float turnSpeed = 10.0f;             ///< turning rate factor
    int danceAnimationCount = 4;         ///< number of dance variants (1..count)
    Ref<AudioSource> walkAudioSourse;    ///< walking sound, a looping clip (played and stopped)
    Ref<AudioSource> jumpAudioSourse;    ///< jump sound
    Ref<Animator> animator;              ///< the visible character's animator
    Ref<Joystick> joystick;              ///< the on-screen joystick; when unset, the scene's first (looked for when created and started)
    Ref<HeldItemDisplay> heldItemDisplay;  ///< the hand; its isHasItem keeps the dances off
    LayerMask groundLayer;               ///< layers that count as ground
    float groundShere = 1.0f;            ///< radius of the ground test sphere around the body's position

    float speed = 0.0f;                  ///< current speed, set every frame
    bool isCanSecondJump = true;         ///< the air jump is available
    bool isDancing = false;              ///< an idle dance is playing
    bool isWaitingBetweenDances = false; ///< pause between dance series
    float danceClipLength = 0.0f;        ///< seconds given to the current dance
    float danceTimer = 0.0f;             ///< time spent in the current dance
    float waitTimer = 0.0f;              ///< time spent in the current pause
    float betweenDanceDelay = 2.0f;      ///< length of the pause between series
    int currentDanceIndex = -1;          ///< variant in use; -1 before the first draw
    int danceRepeatCount = 0;            ///< plays of the current variant in this series
    int maxDanceRepeat = 2;              ///< plays per series

    Ref<PlayerCustomManager> playerCustomManager;  ///< the wardrobe, taken when started
    Ref<GameManager> gm;                 ///< the game manager, taken when started
    bool canPerformInput = true;         ///< input enabled
    Ref<Camera> mainCamera;              ///< the game manager's player camera, taken when started
    Ref<GameObject> player;              ///< the game manager's player object, taken when started
    Ref<Rigidbody> rb;                   ///< the player's rigid body, taken when created

    Vec3 targetForward;                  ///< facing the player turns toward
    Vec3 originForward;                  ///< facing at the start of a forced turn
    float turnLerp = 0.0f;               ///< progress of a forced turn
    float horizontalInput = 0.0f;        ///< input this frame, -1..1
    float verticalInput = 0.0f;          ///< input this frame, -1..1
    bool jumping = false;                ///< set by a jump, cleared on landing
    bool isCanJump = true;               ///< the ground jump is available
    float idleTimer = 0.0f;              ///< seconds stood still on the ground
    static constexpr float idleThreshold = 3.0f;  ///< idle seconds before a dance starts

    /// True when some collider of groundLayer (triggers aside) overlaps the ground sphere.
    bool InFloor() const;

    /// One jump request (the desktop "Jump" button and the on-screen jump button).
    void OnClickJump();
    /// Turns input back on.
    void EnableInput();
    /// Starts a forced turn toward newTargetForward (used while input is off).
    void SetTargetForward(Vec3 newTargetForward);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Transform& PlayerTransform() const;
    Vec3 WalkDirection() const;
    Vec3 Unblocked(Vec3 from, Vec3 motion) const;
    void UpdateIdleTimer(float dt);
    void UpdateDanceLoop(float dt);
    void StartDance();
    void ForcedTurn(float dt);
    void RespawnWith(GameObject& hazard);
    void StopWalkSound();
};

}  // namespace verdant
