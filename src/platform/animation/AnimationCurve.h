// src/platform/animation/AnimationCurve.h
// One animated number over time: keyframes joined by steps, straight lines or smooth curves. The
// characters' joints are driven by these (an arm's swing angle, a hop's height), so a curve is
// cheap to sample and never fails: before the first key it holds the first value, after the last
// key the last value, and an empty curve reads 0.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace verdant {

/// How a curve moves from one key to the next.
enum class CurveInterpolation {
    Step,    ///< holds each key's value until the next key
    Linear,  ///< straight line between keys
    Smooth,  ///< cubic through the keys with automatic slopes, flat at the first and last key
};

/// A value at a time, in seconds from the start of the clip.
struct Keyframe {
    float time = 0.0f;   ///< seconds
    float value = 0.0f;  ///< the value at that time
};

/// Keyframes sampled by time.
class AnimationCurve {
public:
    /// An empty curve (reads 0).
    AnimationCurve() = default;
    /// A curve through keys (sorted by time here), joined as interpolation says.
    AnimationCurve(std::initializer_list<Keyframe> keys, CurveInterpolation interpolation = CurveInterpolation::Linear);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A smooth ease from (t0, v0) to (t1, v1) that starts and ends at rest.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// A curve that always reads value.
    static AnimationCurve Constant(float value);

    /// Adds a key, keeping keys ordered by time; a key at the time of an existing one replaces it.
    void AddKey(float time, float value);
    /// The value at time.
    float Evaluate(float time) const;

    /// The keys in time order.
    const std::vector<Keyframe>& keys() const { return keyList; }
    /// Number of keys.
    int length() const { return static_cast<int>(keyList.size()); }
    /// How keys are joined.
    CurveInterpolation interpolation = CurveInterpolation::Linear;

private:
    float Slope(std::size_t i) const;

    std::vector<Keyframe> keyList;
};

}  // namespace verdant
