// src/platform/procedural/impl/ClipCurves.h
// Shorthands the character clips are written with: repeating patterns that loop without a kink,
// snapping poses, and the leg bend that keeps the feet on the ground.
#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationCurve.h"

#include <functional>
#include <initializer_list>

namespace verdant::procedural {

/// One period's keys (times 0..periodLength, the last value equal to the first) repeated count
/// times from time 0, shifted phase seconds later. Copies run past both ends, so the automatic
/// slopes at the clip's start and end match and the loop has no kink.
AnimationCurve Periodic(std::initializer_list<Keyframe> period, float periodLength, int count = 1, float phase = 0.0f);

/// Poses of a clip of length seconds that loops: each value is held, and reached moveSeconds after
/// its key's time by a straight move from the one before (the first moves from the last).
AnimationCurve Poses(std::initializer_list<Keyframe> poses, float moveSeconds, float length);

/// The curve with every key's value multiplied by factor (a left side mirrored from the right).
AnimationCurve Scaled(const AnimationCurve& curve, float factor);

/// A smooth curve through fn(t) sampled every step seconds from `from` to `to` (both included).
AnimationCurve Sampled(const std::function<float(float)>& fn, float from, float to, float step);

/// How far the hips sink with a foot still on the ground when the thigh swings forward by
/// thighDegrees and the knee bends back by kneeDegrees.
float LegDrop(float thighDegrees, float kneeDegrees);

/// Bends both legs by the thigh angle curve (degrees forward) with the knees bent twice as far
/// back and the feet kept level, and sets the hips' height so that the feet stay on the ground.
void BendLegs(AnimationClip& clip, const AnimationCurve& thighDegrees);

/// Sets a joint pair's channel: curve on the right joint, curve * leftFactor on the left (-1 mirrors
/// sideways and turning channels, 1 copies swings).
void SetPair(AnimationClip& clip, const char* right, const char* left, JointChannel channel, const AnimationCurve& curve,
             float leftFactor);

}  // namespace verdant::procedural
