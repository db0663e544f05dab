// src/content/PlayerAnimations.h
// The player character's state machine, over the shared character clips. Player movement drives
// it with triggers and one int:
//   triggers  "Idle", "Run", "Jump", "Climb" (declared, never used), "Dance"
//   int       "DanceState": 0 no dance, 1..4 a dance; -1 (before the first variant is drawn) shows dance 1
//
//   Idle        default state
//   Jump        from any state on "Jump" (0.05 s fade); back to Idle when its clip is over and
//               nothing else was asked for
//   Run         from any state on "Run"; Idle from any state on "Idle" (0.15 s fades)
//   Dance1..4   from Idle, or from another dance, on "Dance" with DanceState k (0.25 s fades);
//               a repeat of the same dance carries on without a restart
// A trigger set again for the state already playing is left for the game to reset, as the player
// movement does every frame.
#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/procedural/CharacterAnimations.h"

namespace verdant::PlayerAnimations {

/// Name of the int parameter of the dances.
inline constexpr const char* kDanceState = "DanceState";

/// The player's controller over clips.
AnimatorControllerPtr MakeController(const CharacterClips& clips);

}  // namespace verdant::PlayerAnimations
