/*
 * Builds clips joint by joint and reads poses back out of them. SetCurve files a curve under its
 * joint and marks the channel in the mask; Sample reads the marked channels and gives the others
 * their rest value. Sample does no wrapping itself, so its caller passes the time through ClipTime
 * first.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/log/Log.h"

#include <cmath>

namespace verdant {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : clipName(std::move(name)), clipLength(length), looping(loop) {
    // The negated comparison also catches NaN. ClipTime wraps by this length, so it must be finite
    // and above zero.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        Log::Warning("[AnimationClip] clip '" + clipName + "' has no positive length; using 1 s");
        clipLength = 1.0f;
    }
}

// Adding a joint can move the list, so the returned reference holds only until the next call that
// adds one.
JointCurves& AnimationClip::Joint(std::string_view name) {
    for (JointCurves& j : jointList) {
        if (j.joint == name) return j;
    }
    jointList.push_back(JointCurves{});
    jointList.back().joint = std::string(name);
    return jointList.back();
}

AnimationClip& AnimationClip::SetCurve(std::string_view joint, JointChannel channel, AnimationCurve curve) {
    JointCurves& j = Joint(joint);
    int c = static_cast<int>(channel);
    j.curves[c] = std::move(curve);
    j.channelMask = static_cast<uint16_t>(j.channelMask | (1u << c));
    return *this;
}

AnimationClip& AnimationClip::SetRotation(std::string_view joint, AnimationCurve x, AnimationCurve y,
                                          AnimationCurve z) {
    SetCurve(joint, JointChannel::RotationX, std::move(x));
    SetCurve(joint, JointChannel::RotationY, std::move(y));
    return SetCurve(joint, JointChannel::RotationZ, std::move(z));
}

// With a 2 s clip, 5 s reads as 1 s when looping and as 2 s when not.
float AnimationClip::ClipTime(float time) const {
    if (!std::isfinite(time)) return 0.0f;
    if (looping) return Repeat(time, clipLength);
    return Clamp(time, 0.0f, clipLength);
}

JointSample AnimationClip::Sample(const JointCurves& joint, float clipTime) const {
    JointSample s;
    auto read = [&](JointChannel c, float fallback) {
        return joint.Has(c) ? joint.curves[static_cast<int>(c)].Evaluate(clipTime) : fallback;
    };
    s.eulerDegrees = Vec3(read(JointChannel::RotationX, 0.0f), read(JointChannel::RotationY, 0.0f),
                          read(JointChannel::RotationZ, 0.0f));
    s.offset = Vec3(read(JointChannel::PositionX, 0.0f), read(JointChannel::PositionY, 0.0f),
                    read(JointChannel::PositionZ, 0.0f));
    s.scale = Vec3(read(JointChannel::ScaleX, 1.0f), read(JointChannel::ScaleY, 1.0f),
                   read(JointChannel::ScaleZ, 1.0f));
    return s;
}

}  // namespace verdant
