// src/platform/procedural/CharacterAnimations.h
// The motions of the characters CharacterRig builds, and the state machine the player and the bots
// share. Clips move the rig's joints by name (see CharacterRig.h) relative to their rest pose and
// are made for the standard 1.8 m character. Make the clips and the controller once, share them:
//
//   CharacterClips clips = CharacterAnimations::MakeClips();
//   AnimatorControllerPtr controller = CharacterAnimations::MakeController(clips);
//   GameObject& bot = rig.Build("Bot", outfit, controller);
//   Animator* animator = bot.GetComponent<Animator>();
//   animator->SetFloat(CharacterAnim::kSpeed, agent->velocity().Length());  // every frame
//   animator->SetTrigger(CharacterAnim::kJump);                            // as it leaves the ground
//   animator->SetInteger(CharacterAnim::kDance, 3);                        // 0 stops dancing
//
// The clips (lengths in seconds; the dances count beats of 0.5 s, 120 beats a minute):
//   Idle    2.0  loop      breathing: chest swells, head and arms drift
//   Run     0.7  loop      legs and arms swing in opposition, body bobs twice per stride, leans in
//   Jump    0.8  once      crouch, spring with arms up, tuck, land in a crouch, stand; the body stays
//                          over the feet: the height of the jump is the game's to move the root by
//   Dance1  4.0  loop      sway and clap: hips sway, knees bounce every beat, hands clap overhead
//   Dance2  6.0  loop      robot: stiff arm poses and head turns snapping from beat to beat
//   Dance3  5.0  loop      disco: right arm points up and down across the body, left hand on hip
//   Dance4  8.0  loop      knee-up steps with both arms waving overhead, turning a full circle midway
//
// The controller ("Character"), states and transitions:
//   parameters  float "Speed" (m/s, default 0), trigger "Jump", int "Dance" (0 none, 1..4)
//   Idle        default state
//   Run         from Idle when Speed > kRunSpeed; back to Idle when Speed < kRunSpeed (0.15 s fades)
//   Jump        from any state on the Jump trigger (0.05 s fade); when it ends, to Run if
//               Speed > kRunSpeed, else to Idle (0.1 s fades). Set Jump only as the character
//               leaves the ground: a trigger set during a jump waits, and jumps again on landing.
//   Dance1..4   from Idle when Dance == k and Speed < kRunSpeed; straight from one dance to another
//               when Dance changes; to Idle when Dance is 0 (or no dance); to Run when
//               Speed > kRunSpeed (0.25 s fades). A jump interrupts a dance. Running does not reset
//               Dance: the dance starts again when the character stands still, unless the game has
//               set Dance to 0.
// Transitions fire in the animation phase of the frame (see Animator.h), so state and clip length
// read right after setting a parameter are still the old ones; fades make the new state current
// once they finish.
#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

#include <array>

namespace verdant {

/// Names of the character controller's parameters and states, and its thresholds.
namespace CharacterAnim {
inline constexpr const char* kSpeed = "Speed";   ///< float parameter: ground speed in m/s
inline constexpr const char* kJump = "Jump";     ///< trigger parameter
inline constexpr const char* kDance = "Dance";   ///< int parameter: 0 none, 1..4 a dance
inline constexpr int kDanceCount = 4;            ///< dances 1..kDanceCount
inline constexpr float kRunSpeed = 0.1f;         ///< speeds above this run

inline constexpr const char* kIdleState = "Idle";  ///< state (and clip) of standing
inline constexpr const char* kRunState = "Run";    ///< state of running
inline constexpr const char* kJumpState = "Jump";  ///< state of jumping
/// States of the dances, by Dance value - 1.
inline constexpr const char* kDanceStates[kDanceCount] = {"Dance1", "Dance2", "Dance3", "Dance4"};
}  // namespace CharacterAnim

/// Every clip of the characters, shared by all of them.
struct CharacterClips {
    AnimationClipPtr idle;                                     ///< breathing loop
    AnimationClipPtr run;                                      ///< running loop
    AnimationClipPtr jump;                                     ///< one jump, ends in the rest pose
    std::array<AnimationClipPtr, CharacterAnim::kDanceCount> dances;  ///< Dance1..Dance4
};

namespace CharacterAnimations {
/// The breathing loop.
AnimationClipPtr MakeIdle();
/// The running loop.
AnimationClipPtr MakeRun();
/// The jump, played once.
AnimationClipPtr MakeJump();
/// Dance number 1..4 (others are logged and give dance 1).
AnimationClipPtr MakeDance(int number);
/// All of the clips above.
CharacterClips MakeClips();
/// The state machine described at the top of this file over clips (missing clips leave their
/// states showing the rest pose, logged).
AnimatorControllerPtr MakeController(const CharacterClips& clips);
/// The state machine over freshly made clips.
AnimatorControllerPtr MakeController();
}  // namespace CharacterAnimations

}  // namespace verdant
