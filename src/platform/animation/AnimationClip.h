// src/platform/animation/AnimationClip.h
// A motion of a procedural character: curves over named joints (child objects of the animated
// object), with a length and a loop flag. Every channel is relative to the joint's rest pose, the
// pose the character's builder gave it, so a clip whose curves all read zero shows the rest pose:
//   rotation = rest rotation * Euler(rotation curves, degrees)
//   position = rest position + position curves
//   scale    = rest scale * scale curves (per axis; an unanimated axis keeps the rest scale)
// A joint is named by a path below the animated object ("Body/ArmL") or by a plain name found
// anywhere below it ("ArmL"). Clips are built in code once and shared by every animator.
#pragma once

#include "platform/animation/AnimationCurve.h"
#include "platform/math/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// One animatable number of a joint.
enum class JointChannel : uint8_t {
    RotationX, RotationY, RotationZ,  ///< Euler angles in degrees, on top of the rest rotation
    PositionX, PositionY, PositionZ,  ///< offset from the rest position, in the parent's space
    ScaleX, ScaleY, ScaleZ,           ///< factor on the rest scale
};
/// Number of channels of a joint.
inline constexpr int kJointChannelCount = 9;

/// The curves of one joint within a clip.
struct JointCurves {
    std::string joint;                                       ///< path or name below the animated object
    std::array<AnimationCurve, kJointChannelCount> curves;   ///< indexed by JointChannel
    uint16_t channelMask = 0;                                ///< bit c set when channel c is animated

    /// True when the channel has a curve.
    bool Has(JointChannel c) const { return (channelMask >> static_cast<int>(c)) & 1u; }
    /// True when any rotation channel has a curve.
    bool AnimatesRotation() const { return (channelMask & 0x7u) != 0; }
    /// True when any position channel has a curve.
    bool AnimatesPosition() const { return (channelMask & 0x38u) != 0; }
    /// True when any scale channel has a curve.
    bool AnimatesScale() const { return (channelMask & 0x1C0u) != 0; }
};

/// A joint's sampled values, still relative to its rest pose.
struct JointSample {
    Vec3 eulerDegrees;          ///< rotation on top of the rest rotation
    Vec3 offset;                ///< position offset from the rest position
    Vec3 scale = Vec3::one;     ///< factor on the rest scale
};

/// Curves over named joints, with a length and a loop flag.
class AnimationClip {
public:
    /// A clip lasting length seconds (a length that is not positive is logged and taken as 1 s).
    AnimationClip(std::string name, float length, bool loop);

    /// The clip's name.
    const std::string& name() const { return clipName; }
    /// Seconds the clip lasts (one cycle of a looping clip).
    float length() const { return clipLength; }
    /// True when the clip starts over at its end; otherwise it holds its last pose.
    bool isLooping() const { return looping; }

    /// Sets (or replaces) the curve of one channel of a joint.
    AnimationClip& SetCurve(std::string_view joint, JointChannel channel, AnimationCurve curve);
    /// Sets the three rotation curves of a joint at once (Euler degrees x, y, z).
    AnimationClip& SetRotation(std::string_view joint, AnimationCurve x, AnimationCurve y, AnimationCurve z);

    /// Every animated joint of the clip.
    const std::vector<JointCurves>& joints() const { return jointList; }
    /// The clip's own time at time seconds since it started: wrapped when looping, else held at the end.
    float ClipTime(float time) const;
    /// One joint's values at a clip time (see ClipTime).
    JointSample Sample(const JointCurves& joint, float clipTime) const;

private:
    JointCurves& Joint(std::string_view name);

    std::string clipName;
    float clipLength;
    bool looping;
    std::vector<JointCurves> jointList;
};

/// Clips are shared between the states of many controllers.
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace verdant
