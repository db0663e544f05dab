#include "platform/procedural/impl/ClipCurves.h"

#include "platform/math/Math.h"
#include "platform/procedural/CharacterRig.h"

#include <cmath>
#include <vector>

namespace verdant::procedural {

AnimationCurve Periodic(std::initializer_list<Keyframe> period, float periodLength, int count, float phase) {
    AnimationCurve curve;
    curve.interpolation = CurveInterpolation::Smooth;
    float shift = std::fmod(phase, periodLength);
    // Two spare periods each side give every key inside the clip its true neighbours.
    for (int r = -2; r <= count + 1; ++r) {
        for (const Keyframe& k : period) curve.AddKey(static_cast<float>(r) * periodLength + k.time + shift, k.value);
    }
    return curve;
}

AnimationCurve Poses(std::initializer_list<Keyframe> poses, float moveSeconds, float length) {
    AnimationCurve curve;
    curve.interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> list(poses);
    if (list.empty()) return curve;
    // Copies one loop before and after keep the seam at the clip's start and end continuous.
    for (int r = -1; r <= 1; ++r) {
        float offset = static_cast<float>(r) * length;
        for (size_t i = 0; i < list.size(); ++i) {
            float from = i == 0 ? list.back().value : list[i - 1].value;
            curve.AddKey(offset + list[i].time, from);
            curve.AddKey(offset + list[i].time + moveSeconds, list[i].value);
        }
    }
    return curve;
}

AnimationCurve Scaled(const AnimationCurve& curve, float factor) {
    AnimationCurve out;
    out.interpolation = curve.interpolation;
    for (const Keyframe& k : curve.keys()) out.AddKey(k.time, k.value * factor);
    return out;
}

AnimationCurve Sampled(const std::function<float(float)>& fn, float from, float to, float step) {
    AnimationCurve curve;
    curve.interpolation = CurveInterpolation::Smooth;
    int n = static_cast<int>(std::ceil((to - from) / step - 1e-4f));
    for (int i = 0; i <= n; ++i) {
        float t = i == n ? to : from + static_cast<float>(i) * step;
        curve.AddKey(t, fn(t));
    }
    return curve;
}

float LegDrop(float thighDegrees, float kneeDegrees) {
    // Thigh and shin are 0.34 m long at 1.8 m; the shin leans back by knee - thigh.
    constexpr float kLegSegment = 0.34f;
    float reach = std::cos(thighDegrees * kDeg2Rad) + std::cos((kneeDegrees - thighDegrees) * kDeg2Rad);
    return kLegSegment * (2.0f - reach);
}

void BendLegs(AnimationClip& clip, const AnimationCurve& thigh) {
    // With the knee bent twice the thigh's angle the ankle stays right under the hip. The hips'
    // height is no simple blend of the keys (it goes with the cosine), so it is sampled finely.
    SetPair(clip, RigJoints::kUpperLegR, RigJoints::kUpperLegL, JointChannel::RotationX, Scaled(thigh, -1.0f), 1.0f);
    SetPair(clip, RigJoints::kLowerLegR, RigJoints::kLowerLegL, JointChannel::RotationX, Scaled(thigh, 2.0f), 1.0f);
    SetPair(clip, RigJoints::kFootR, RigJoints::kFootL, JointChannel::RotationX, Scaled(thigh, -1.0f), 1.0f);
    constexpr float kStep = 1.0f / 30.0f;
    auto hips = [&](float t) {
        float a = thigh.Evaluate(t);
        return -LegDrop(a, 2.0f * a);
    };
    clip.SetCurve(RigJoints::kHips, JointChannel::PositionY, Sampled(hips, -2 * kStep, clip.length() + 2 * kStep, kStep));
}

void SetPair(AnimationClip& clip, const char* right, const char* left, JointChannel channel, const AnimationCurve& curve,
             float leftFactor) {
    clip.SetCurve(right, channel, curve);
    clip.SetCurve(left, channel, Scaled(curve, leftFactor));
}

}  // namespace verdant::procedural
