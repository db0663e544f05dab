// The four dances, counted in beats of 0.5 s. Angles follow the rig's conventions (CharacterRig.h):
// RotationX negative swings a hanging limb forward, RotationZ positive turns a right limb out (past
// 90 it rises overhead, past 180 it crosses over the head), RotationY positive turns to the right.
#include "platform/procedural/CharacterAnimations.h"

#include "platform/log/Log.h"
#include "platform/procedural/CharacterRig.h"
#include "platform/procedural/impl/ClipCurves.h"

#include <memory>
#include <string>

namespace verdant {

using namespace RigJoints;
using procedural::BendLegs;
using procedural::Periodic;
using procedural::Poses;
using procedural::SetPair;
using C = JointChannel;

namespace {

constexpr float kBeat = 0.5f;

/// Sway and clap: the hips sway over four beats, the knees bounce every beat and the hands clap
/// overhead on every off-beat.
AnimationClipPtr SwayAndClap() {
    constexpr float L = 4.0f;
    auto clip = std::make_shared<AnimationClip>(CharacterAnim::kDanceStates[0], L, true);
    clip->SetCurve(kHips, C::PositionX, Periodic({{0, 0}, {0.5f, 0.05f}, {1, 0}, {1.5f, -0.05f}, {2, 0}}, 2, 2));
    clip->SetCurve(kTorso, C::RotationZ, Periodic({{0, 0}, {0.5f, -7}, {1, 0}, {1.5f, 7}, {2, 0}}, 2, 2));
    BendLegs(*clip, Periodic({{0, 0}, {0.25f, 18.5f}, {0.5f, 0}}, kBeat, 8));
    // Out and up at 160 degrees, together over the head at 200 (each hand just past the middle).
    SetPair(*clip, kUpperArmR, kUpperArmL, C::RotationZ, Periodic({{0, 160}, {0.25f, 200}, {0.5f, 160}}, kBeat, 8), -1);
    SetPair(*clip, kLowerArmR, kLowerArmL, C::RotationX, AnimationCurve::Constant(-10), 1);
    clip->SetCurve(kHead, C::RotationX, Periodic({{0, 0}, {0.25f, 6}, {0.5f, 0}}, kBeat, 8));
    return clip;
}

/// Robot: stiff poses snapping into place on the beat, the head turning in hard steps.
AnimationClipPtr Robot() {
    constexpr float L = 6.0f, kSnap = 0.12f;
    auto clip = std::make_shared<AnimationClip>(CharacterAnim::kDanceStates[1], L, true);
    auto poses = [&](std::initializer_list<Keyframe> keys) { return Poses(keys, kSnap, L); };
    clip->SetCurve(kHead, C::RotationY,
                   poses({{0, 0}, {0.5f, 45}, {1.5f, 0}, {2, -45}, {3, 0}, {4, 45}, {4.5f, 0}, {5, -45}, {5.5f, 0}}));
    clip->SetCurve(kTorso, C::RotationY, poses({{0, 0}, {1, 20}, {2, 0}, {3, -20}, {4, 0}, {5, 20}}));
    // Right arm: forearm forward, goalpost, arm straight ahead, down; the left arm answers a beat later.
    clip->SetCurve(kUpperArmR, C::RotationZ, poses({{0, 5}, {1, 90}, {2, 5}, {3, 90}, {4, 5}}));
    clip->SetCurve(kUpperArmR, C::RotationX, poses({{0, 0}, {2, -90}, {3, 0}, {4, -90}, {5, 0}}));
    clip->SetCurve(kLowerArmR, C::RotationZ, poses({{0, 0}, {1, 90}, {2, 0}, {3, 90}, {4, 0}}));
    clip->SetCurve(kLowerArmR, C::RotationX, poses({{0, -90}, {1, 0}, {3, 0}, {4, -90}, {5, 0}}));
    clip->SetCurve(kUpperArmL, C::RotationZ, poses({{0, -5}, {1.5f, -90}, {2.5f, -5}, {3.5f, -90}, {4.5f, -5}}));
    clip->SetCurve(kUpperArmL, C::RotationX, poses({{0, 0}, {2.5f, -90}, {3.5f, 0}, {4.5f, -90}, {5.5f, 0}}));
    clip->SetCurve(kLowerArmL, C::RotationZ, poses({{0, 0}, {1.5f, -90}, {2.5f, 0}, {3.5f, -90}, {4.5f, 0}}));
    clip->SetCurve(kLowerArmL, C::RotationX, poses({{0, -90}, {1.5f, 0}, {3.5f, 0}, {4.5f, -90}, {5.5f, 0}}));
    // A small dip on every beat, like a machine settling.
    BendLegs(*clip, Periodic({{0, 8}, {0.1f, 14}, {0.25f, 8}, {0.5f, 8}}, kBeat, 12));
    return clip;
}

/// Disco: the right arm points up and out, then down across the body, on every beat; the left hand
/// rests on the hip, the hips pop against the point and the right knee pops on every half beat.
AnimationClipPtr Disco() {
    constexpr float L = 5.0f, P = 1.0f;
    auto clip = std::make_shared<AnimationClip>(CharacterAnim::kDanceStates[2], L, true);
    clip->SetCurve(kUpperArmR, C::RotationZ, Periodic({{0, 145}, {0.5f, -25}, {1, 145}}, P, 5));
    clip->SetCurve(kUpperArmR, C::RotationX, Periodic({{0, -15}, {0.5f, -35}, {1, -15}}, P, 5));
    clip->SetCurve(kLowerArmR, C::RotationX, AnimationCurve::Constant(-5));
    clip->SetCurve(kUpperArmL, C::RotationZ, AnimationCurve::Constant(-40));
    clip->SetCurve(kUpperArmL, C::RotationX, AnimationCurve::Constant(10));
    clip->SetCurve(kLowerArmL, C::RotationZ, AnimationCurve::Constant(80));
    clip->SetCurve(kHips, C::PositionX, Periodic({{0, -0.04f}, {0.5f, 0.04f}, {1, -0.04f}}, P, 5));
    clip->SetCurve(kTorso, C::RotationZ, Periodic({{0, -6}, {0.5f, 6}, {1, -6}}, P, 5));
    clip->SetCurve(kHead, C::RotationZ, Periodic({{0, -8}, {0.5f, 6}, {1, -8}}, P, 5));
    clip->SetCurve(kHead, C::RotationY, Periodic({{0, 20}, {0.5f, -15}, {1, 20}}, P, 5));
    // Lifting the heel: the foot comes off the ground, so the hips need not move.
    clip->SetCurve(kUpperLegR, C::RotationX, Periodic({{0, 0}, {0.25f, -20}, {0.5f, 0}}, 0.5f, 10));
    clip->SetCurve(kLowerLegR, C::RotationX, Periodic({{0, 0}, {0.25f, 40}, {0.5f, 0}}, 0.5f, 10));
    clip->SetCurve(kFootR, C::RotationX, Periodic({{0, 0}, {0.25f, -12}, {0.5f, 0}}, 0.5f, 10));
    return clip;
}

/// Knee-up steps with both arms waving overhead; halfway through, a full spin on the spot.
AnimationClipPtr StepAndSpin() {
    constexpr float L = 8.0f, P = 1.0f;
    auto clip = std::make_shared<AnimationClip>(CharacterAnim::kDanceStates[3], L, true);
    // Straight ramps in and out of the turn: smooth keys would wind back before it starts.
    clip->SetCurve(kHips, C::RotationY, AnimationCurve({{0, 0}, {4, 0}, {4.3f, 25}, {5.7f, 335}, {6, 360}, {8, 360}}));
    clip->SetCurve(kUpperLegL, C::RotationX, Periodic({{0, 0}, {0.25f, -50}, {0.5f, 0}, {1, 0}}, P, 8));
    clip->SetCurve(kLowerLegL, C::RotationX, Periodic({{0, 0}, {0.25f, 80}, {0.5f, 0}, {1, 0}}, P, 8));
    clip->SetCurve(kUpperLegR, C::RotationX, Periodic({{0, 0}, {0.25f, -50}, {0.5f, 0}, {1, 0}}, P, 8, kBeat));
    clip->SetCurve(kLowerLegR, C::RotationX, Periodic({{0, 0}, {0.25f, 80}, {0.5f, 0}, {1, 0}}, P, 8, kBeat));
    clip->SetCurve(kHips, C::PositionY, Periodic({{0, 0}, {0.25f, 0.025f}, {0.5f, 0}}, kBeat, 16));
    // Both hands sway together: right out at 150 while the left crosses over the head at -190.
    clip->SetCurve(kUpperArmR, C::RotationZ, Periodic({{0, 150}, {0.5f, 190}, {1, 150}}, P, 8));
    clip->SetCurve(kUpperArmL, C::RotationZ, Periodic({{0, -190}, {0.5f, -150}, {1, -190}}, P, 8));
    SetPair(*clip, kLowerArmR, kLowerArmL, C::RotationZ, Periodic({{0, 10}, {0.5f, -10}, {1, 10}}, P, 8), 1);
    clip->SetCurve(kTorso, C::RotationZ, Periodic({{0, -4}, {0.5f, 4}, {1, -4}}, P, 8));
    clip->SetCurve(kHead, C::RotationZ, Periodic({{0, 6}, {0.5f, -6}, {1, 6}}, P, 8));
    return clip;
}

}  // namespace

namespace CharacterAnimations {

AnimationClipPtr MakeDance(int number) {
    switch (number) {
        case 1: return SwayAndClap();
        case 2: return Robot();
        case 3: return Disco();
        case 4: return StepAndSpin();
        default: break;
    }
    Log::Warning("[CharacterAnimations] There is no dance " + std::to_string(number) + "; making dance 1.");
    return SwayAndClap();
}

}  // namespace CharacterAnimations

}  // namespace verdant
