/*
 * Keeps keyframes in time order and reads values between them. AddKey does the sorting for the
 * constructor and the factories, so Evaluate can find a segment by binary search. Evaluate answers
 * times outside the keys first, then joins the two surrounding keys, asking Slope for tangents in
 * Smooth mode.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace verdant {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys, CurveInterpolation mode) : interpolation(mode) {
    for (const Keyframe& k : keys) AddKey(k.time, k.value);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Smooth);
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value}}); }

// Times stay distinct and ascending, which keeps the divisors in Slope and Evaluate above zero.
void AnimationCurve::AddKey(float time, float value) {
    if (!std::isfinite(time) || !std::isfinite(value)) return;  // a broken key would poison every sample
    auto it = std::lower_bound(keyList.begin(), keyList.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keyList.end() && it->time == time) {
        it->value = value;
        return;
    }
    keyList.insert(it, Keyframe{time, value});
}

float AnimationCurve::Slope(size_t i) const {
    // Flat ends keep a one-segment curve an ease in and out, and stop a clip from overshooting
    // at its first and last pose.
    if (i == 0 || i + 1 >= keyList.size()) return 0.0f;
    // The slope runs through both neighbours and ignores this key's own value: keys (0, 0), (1,
    // 5), (2, 4) give the middle one (4 - 0) / (2 - 0) = 2 per second.
    const Keyframe& a = keyList[i - 1];
    const Keyframe& b = keyList[i + 1];
    return (b.value - a.value) / (b.time - a.time);
}

float AnimationCurve::Evaluate(float time) const {
    if (keyList.empty()) return 0.0f;
    if (!(time > keyList.front().time)) return keyList.front().value;  // also catches NaN
    if (time >= keyList.back().time) return keyList.back().value;

    // Finds the first key later than time; the early returns above ensure that it exists and has a
    // key before it.
    auto next = std::upper_bound(keyList.begin(), keyList.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    size_t i1 = static_cast<size_t>(next - keyList.begin());
    size_t i0 = i1 - 1;
    const Keyframe& a = keyList[i0];
    const Keyframe& b = keyList[i1];
    float span = b.time - a.time;
    float u = (time - a.time) / span;

    switch (interpolation) {
        case CurveInterpolation::Step:
            return a.value;
        case CurveInterpolation::Linear:
            return a.value + (b.value - a.value) * u;
        case CurveInterpolation::Smooth: {
            // Cubic Hermite segment; slopes are per second, so scale them by the segment's span.
            float m0 = Slope(i0) * span;
            float m1 = Slope(i1) * span;
            float u2 = u * u;
            float u3 = u2 * u;
            // Halfway through a two-key ease from 0 to 10 both slopes are 0 and b weighs -2 *
            // 0.125 + 3 * 0.25 = 0.5, giving 5.
            return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value +
                   (u3 - u2) * m1;
        }
    }
    return a.value;
}

}  // namespace verdant
