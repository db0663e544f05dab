/*
 * Builds the player's animator controller from a set of character clips. Parameters and states
 * come first, because the transitions refer to both. Jump, run and idle can be entered from any
 * state, while dances are wired state by state so that they can be limited to certain starting
 * points.
 */
#include "content/PlayerAnimations.h"

#include <memory>
#include <string>

namespace verdant::PlayerAnimations {

namespace {
constexpr float kJumpFade = 0.05f;
constexpr float kMoveFade = 0.15f;
constexpr float kDanceFade = 0.25f;
}  // namespace

AnimatorControllerPtr MakeController(const CharacterClips& clips) {
    using Mode = AnimatorConditionMode;
    auto c = std::make_shared<AnimatorController>("Player");
    for (const char* trigger : {"Idle", "Run", "Jump", "Climb", "Dance"}) {
        c->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    }
    c->AddInt(kDanceState, 0);

    // These references and the dance pointers are used after further states are added, so AddState
    // must keep existing states at a fixed address.
    AnimatorState& idle = c->AddState(CharacterAnim::kIdleState, clips.idle);
    AnimatorState& run = c->AddState(CharacterAnim::kRunState, clips.run);
    AnimatorState& jump = c->AddState(CharacterAnim::kJumpState, clips.jump);
    AnimatorState* dances[CharacterAnim::kDanceCount];
    for (int k = 0; k < CharacterAnim::kDanceCount; ++k) {
        dances[k] = &c->AddState(CharacterAnim::kDanceStates[k], clips.dances[static_cast<size_t>(k)]);
    }
    c->SetDefaultState(idle);

    c->AddAnyStateTransition(jump).AddCondition(Mode::If, 0, "Jump").SetDuration(kJumpFade);
    c->AddAnyStateTransition(run).AddCondition(Mode::If, 0, "Run").SetDuration(kMoveFade);
    c->AddAnyStateTransition(idle).AddCondition(Mode::If, 0, "Idle").SetDuration(kMoveFade);
    // No trigger is needed here: exit time 1.0 means the end of the clip, so a finished jump
    // doesn't hold its last pose.
    jump.AddTransition(idle).SetExitTime(1.0f).SetDuration(kMoveFade);

    // Dances start from standing or from another dance, never in the air or while running.
    auto addDanceEntries = [&](AnimatorState& from) {
        for (int k = 0; k < CharacterAnim::kDanceCount; ++k) {
            if (dances[k] == &from) continue;
            // Both conditions must hold. The state number is one above the array index: dances[0]
            // answers to 1 and dances[3] to 4, so 0 starts no dance.
            from.AddTransition(*dances[k])
                .AddCondition(Mode::If, 0, "Dance")
                .AddCondition(Mode::Equals, static_cast<float>(k + 1), kDanceState)
                .SetDuration(kDanceFade);
        }
    };
    addDanceEntries(idle);
    // With four dances, each gets three entries, to the others. The -1 entry below belongs to idle
    // alone, so -1 never switches a dance already playing.
    for (AnimatorState* d : dances) addDanceEntries(*d);
    // Before the first variant is drawn the game asks for dance -1.
    idle.AddTransition(*dances[0])
        .AddCondition(Mode::If, 0, "Dance")
        .AddCondition(Mode::Equals, -1.0f, kDanceState)
        .SetDuration(kDanceFade);
    return c;
}

}  // namespace verdant::PlayerAnimations
