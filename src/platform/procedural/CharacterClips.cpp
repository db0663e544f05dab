// The everyday clips (idle, run, jump) and the controller that switches between all of them.
// Angles follow the rig's conventions (CharacterRig.h): RotationX negative swings a hanging limb
// forward and tips the torso or head back; RotationZ positive turns a right limb out.
#include "platform/procedural/CharacterAnimations.h"

#include "platform/log/Log.h"
#include "platform/procedural/CharacterRig.h"
#include "platform/procedural/impl/ClipCurves.h"

#include <cmath>
#include <memory>
#include <string>

namespace verdant {

using namespace RigJoints;
using procedural::Periodic;
using procedural::SetPair;
using C = JointChannel;

namespace {

AnimationCurve Smooth(std::initializer_list<Keyframe> keys) { return AnimationCurve(keys, CurveInterpolation::Smooth); }

}  // namespace

namespace CharacterAnimations {

AnimationClipPtr MakeIdle() {
    constexpr float L = 2.0f;
    auto clip = std::make_shared<AnimationClip>(CharacterAnim::kIdleState, L, true);
    // Breathing in over the first second, out over the next; the head and arms follow the chest.
    clip->SetCurve(kTorso, C::ScaleY, Periodic({{0, 1}, {1, 1.02f}, {2, 1}}, L));
    clip->SetCurve(kTorso, C::ScaleX, Periodic({{0, 1}, {1, 1.012f}, {2, 1}}, L));
    clip->SetCurve(kTorso, C::ScaleZ, Periodic({{0, 1}, {1, 1.012f}, {2, 1}}, L));
    clip->SetCurve(kTorso, C::RotationX, Periodic({{0, 0}, {1, -1.5f}, {2, 0}}, L));
    clip->SetCurve(kHead, C::RotationX, Periodic({{0, 0}, {1, -2}, {2, 0}}, L));
    clip->SetCurve(kHead, C::RotationZ, Periodic({{0, 1}, {1, -1}, {2, 1}}, L));
    SetPair(*clip, kUpperArmR, kUpperArmL, C::RotationZ, Periodic({{0, 4}, {1, 7}, {2, 4}}, L), -1);
    SetPair(*clip, kUpperArmR, kUpperArmL, C::RotationX, Periodic({{0, -3}, {1, -5}, {2, -3}}, L), 1);
    SetPair(*clip, kLowerArmR, kLowerArmL, C::RotationX, AnimationCurve::Constant(-10), 1);
    return clip;
}

AnimationClipPtr MakeRun() {
    constexpr float L = 0.7f, H = 0.35f;  // one stride; the right side runs half a stride behind
    auto clip = std::make_shared<AnimationClip>(CharacterAnim::kRunState, L, true);
    auto both = [&](const char* right, const char* left, C channel, std::initializer_list<Keyframe> leftKeys) {
        clip->SetCurve(left, channel, Periodic(leftKeys, L));
        clip->SetCurve(right, channel, Periodic(leftKeys, L, 1, H));
    };
    // The left leg is forward at the start; the knee folds most while the leg swings through.
    both(kUpperLegR, kUpperLegL, C::RotationX, {{0, -35}, {H, 35}, {L, -35}});
    both(kLowerLegR, kLowerLegL, C::RotationX, {{0, 10}, {0.175f, 20}, {H, 45}, {0.525f, 85}, {L, 10}});
    both(kFootR, kFootL, C::RotationX, {{0, -10}, {H, 20}, {L, -10}});
    // Arms swing against the legs, elbows bent.
    both(kUpperArmR, kUpperArmL, C::RotationX, {{0, 35}, {H, -40}, {L, 35}});
    both(kLowerArmR, kLowerArmL, C::RotationX, {{0, -55}, {H, -85}, {L, -55}});
    SetPair(*clip, kUpperArmR, kUpperArmL, C::RotationZ, AnimationCurve::Constant(10), -1);
    // Two bounces per stride, hips turning with the forward leg and shoulders against them.
    clip->SetCurve(kHips, C::PositionY, Periodic({{0, 0.0f}, {0.175f, 0.04f}, {H, 0.0f}}, H, 2));
    clip->SetCurve(kHips, C::RotationY, Periodic({{0, 8}, {H, -8}, {L, 8}}, L));
    clip->SetCurve(kTorso, C::RotationY, Periodic({{0, -12}, {H, 12}, {L, -12}}, L));
    clip->SetCurve(kTorso, C::RotationX, AnimationCurve::Constant(10));
    clip->SetCurve(kHead, C::RotationX, AnimationCurve::Constant(-8));
    clip->SetCurve(kHead, C::RotationY, Periodic({{0, 4}, {H, -4}, {L, 4}}, L));
    return clip;
}

AnimationClipPtr MakeJump() {
    // 0-0.15 crouch, 0.15-0.22 spring, 0.22-0.56 in the air (tucked), 0.56-0.65 landing crouch,
    // then standing up into the rest pose, so that the way back to Idle or Run is seamless.
    constexpr float L = 0.8f;
    auto clip = std::make_shared<AnimationClip>(CharacterAnim::kJumpState, L, false);
    AnimationCurve thigh = Smooth({{0, 0}, {0.15f, -30}, {0.25f, 0}, {0.4f, -35}, {0.55f, -10}, {0.65f, -28}, {L, 0}});
    AnimationCurve knee = Smooth({{0, 0}, {0.15f, 60}, {0.25f, 5}, {0.4f, 60}, {0.55f, 15}, {0.65f, 55}, {L, 0}});
    SetPair(*clip, kUpperLegR, kUpperLegL, C::RotationX, thigh, 1);
    SetPair(*clip, kLowerLegR, kLowerLegL, C::RotationX, knee, 1);
    // Soles level with the ground whenever they touch it (thigh + knee + foot = 0 at those keys).
    SetPair(*clip, kFootR, kFootL, C::RotationX,
            Smooth({{0, 0}, {0.15f, -30}, {0.25f, -5}, {0.4f, -20}, {0.55f, -5}, {0.65f, -27}, {L, 0}}), 1);
    // The hips ride on the bent legs with the feet planted, and in the air (0.22-0.56 s) lift a
    // little more than the tuck pulls the feet up, so the body stays level while the knees rise.
    constexpr float kTakeOff = 0.22f, kLanding = 0.56f, kTuck = 0.115f;
    auto hips = [&](float t) {
        float air = 0.0f;
        if (t > kTakeOff && t < kLanding) {
            float s = std::sin(kPi * (t - kTakeOff) / (kLanding - kTakeOff));
            air = kTuck * s * s;
        }
        return air - procedural::LegDrop(-thigh.Evaluate(t), knee.Evaluate(t));
    };
    clip->SetCurve(kHips, C::PositionY, procedural::Sampled(hips, 0.0f, L, 1.0f / 60.0f));
    clip->SetCurve(kTorso, C::RotationX, Smooth({{0, 0}, {0.15f, 14}, {0.25f, -5}, {0.55f, 0}, {0.65f, 12}, {0.8f, 0}}));
    SetPair(*clip, kUpperArmR, kUpperArmL, C::RotationX,
            Smooth({{0, 0}, {0.15f, 30}, {0.3f, -150}, {0.5f, -140}, {0.65f, -25}, {0.8f, 0}}), 1);
    SetPair(*clip, kUpperArmR, kUpperArmL, C::RotationZ, Smooth({{0, 0}, {0.3f, 20}, {0.5f, 25}, {0.8f, 0}}), -1);
    SetPair(*clip, kLowerArmR, kLowerArmL, C::RotationX, Smooth({{0, 0}, {0.3f, -15}, {0.65f, -30}, {0.8f, 0}}), 1);
    clip->SetCurve(kHead, C::RotationX, Smooth({{0, 0}, {0.15f, 12}, {0.3f, -10}, {0.65f, 10}, {0.8f, 0}}));
    return clip;
}

CharacterClips MakeClips() {
    CharacterClips c;
    c.idle = MakeIdle();
    c.run = MakeRun();
    c.jump = MakeJump();
    for (int k = 0; k < CharacterAnim::kDanceCount; ++k) c.dances[static_cast<size_t>(k)] = MakeDance(k + 1);
    return c;
}

AnimatorControllerPtr MakeController(const CharacterClips& clips) {
    using Mode = AnimatorConditionMode;
    using namespace CharacterAnim;
    auto check = [](const AnimationClipPtr& clip, const char* state) {
        if (!clip) Log::Warning(std::string("[CharacterAnimations] No clip for state ") + state + "; it shows the rest pose.");
        return clip;
    };
    auto c = std::make_shared<AnimatorController>("Character");
    c->AddFloat(kSpeed, 0.0f);
    c->AddParameter(kJump, AnimatorControllerParameterType::Trigger);
    c->AddInt(kDance, 0);
    AnimatorState& idle = c->AddState(kIdleState, check(clips.idle, kIdleState));
    AnimatorState& run = c->AddState(kRunState, check(clips.run, kRunState));
    AnimatorState& jump = c->AddState(kJumpState, check(clips.jump, kJumpState));
    AnimatorState* dance[kDanceCount];
    for (int k = 0; k < kDanceCount; ++k) dance[k] = &c->AddState(kDanceStates[k], check(clips.dances[static_cast<size_t>(k)], kDanceStates[k]));

    // A jump interrupts anything, dances included.
    c->AddAnyStateTransition(jump).AddCondition(Mode::If, 0, kJump).SetDuration(0.05f);
    jump.AddTransition(run).SetExitTime(1.0f).AddCondition(Mode::Greater, kRunSpeed, kSpeed).SetDuration(0.1f);
    jump.AddTransition(idle).SetExitTime(1.0f).SetDuration(0.1f);

    idle.AddTransition(run).AddCondition(Mode::Greater, kRunSpeed, kSpeed).SetDuration(0.15f);
    run.AddTransition(idle).AddCondition(Mode::Less, kRunSpeed, kSpeed).SetDuration(0.15f);

    // Dances start from standing (not from "any state", which would cut a jump short) and switch
    // straight from one to another.
    for (int k = 0; k < kDanceCount; ++k) {
        float number = static_cast<float>(k + 1);
        idle.AddTransition(*dance[k]).AddCondition(Mode::Equals, number, kDance).AddCondition(Mode::Less, kRunSpeed, kSpeed)
            .SetDuration(0.25f);
        dance[k]->AddTransition(run).AddCondition(Mode::Greater, kRunSpeed, kSpeed).SetDuration(0.25f);
        for (int j = 0; j < kDanceCount; ++j) {
            if (j != k) dance[k]->AddTransition(*dance[j]).AddCondition(Mode::Equals, static_cast<float>(j + 1), kDance).SetDuration(0.25f);
        }
        dance[k]->AddTransition(idle).AddCondition(Mode::NotEquals, number, kDance).SetDuration(0.25f);
    }
    return c;
}

AnimatorControllerPtr MakeController() { return MakeController(MakeClips()); }

}  // namespace CharacterAnimations

}  // namespace verdant
