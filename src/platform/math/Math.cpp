/*
 * Implements the vector, rotation and scalar helpers under the conventions set in the header.
 * Normalized returns an exact zero vector for input too short to have a direction, and the
 * rotation builders test for that to fall back to identity. Euler and the opposite-direction case
 * of FromToRotation go through AngleAxis, while RotateTowards combines Angle and Slerp.
 */
#include "platform/math/Math.h"

#include <algorithm>

namespace verdant {

Vec3 Vec3::Normalized() const {
    float len = Magnitude();
    if (len < kEpsilon) return Vec3::zero;
    return glm::vec3(*this) / len;
}

static float WrapDegrees360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // fmod of a tiny negative can round up to 360
    return r;
}

Vec3 Quat::EulerAngles() const {
    // Rows and columns of the rotation matrix Ry * Rx * Rz, read off the rotated basis.
    Vec3 r = *this * Vec3::right;
    Vec3 u = *this * Vec3::up;
    Vec3 f = *this * Vec3::forward;
    // Forward's y is -sin(pitch); rounding may push it just past 1, where asin would give NaN.
    float sx = Clamp(-f.y, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The limit is a pitch of about 89.2 degrees; beyond it cos(pitch), a factor in all four atan2
    // inputs below, is nearly zero.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so put it all in yaw.
        z = 0.0f;
        y = std::atan2(-r.z, r.x);
    }
    return Vec3(WrapDegrees360(x * kRad2Deg), WrapDegrees360(y * kRad2Deg), WrapDegrees360(z * kRad2Deg));
}

Quat AngleAxis(float angleDegrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Quat::identity;
    return glm::angleAxis(angleDegrees * kDeg2Rad, glm::vec3(n));
}

Quat Euler(float x, float y, float z) {
    // The rightmost factor turns the vector first: roll, then pitch, then yaw.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Quat::identity;
    Vec3 r = Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // forward is parallel to up: any right will do; pick one that keeps the turn shortest.
        return FromToRotation(Vec3::forward, f);
    }
    // Already unit length, since f and r are perpendicular unit vectors.
    Vec3 u = Cross(f, r);
    glm::mat3 m{glm::vec3(r), glm::vec3(u), glm::vec3(f)};  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Quat::identity;
    float d = Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Quat::identity;
    // Opposite directions have no usable cross product, so turn half way round any axis
    // perpendicular to a; up replaces right when a lies along right.
    if (d <= -1.0f + 1e-6f) {
        Vec3 axis = Cross(Vec3::right, a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Cross(Vec3::up, a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Cross(a, b);
    // 1 + cos and sin of the full angle are in the ratio of cos to sin of the half angle, so
    // normalising gives the rotation without trigonometry. At 90 degrees, (1, axis) scales to
    // (0.707, 0.707 * axis).
    glm::quat q(1.0f + d, c.x, c.y, c.z);
    return glm::normalize(q);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(glm::quat(a), glm::quat(b), Clamp01(t)));
}

float Angle(const Quat& a, const Quat& b) {
    // atan2 of the rotation between them stays precise for tiny angles, where acos of a dot does not.
    glm::quat d = glm::inverse(glm::quat(a)) * glm::quat(b);
    // q and -q are the same rotation; abs(d.w) picks the shorter way, keeping the result within
    // 180.
    return 2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees between them and maxDegrees 30, t is 1/3. A negative maxDegrees stays at
    // from, because Slerp clamps t.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    float sq = normal.SqrMagnitude();
    if (sq < 1e-15f) return v;
    // Dividing by the squared length lets normal have any length.
    return glm::vec3(v) - glm::vec3(normal) * (Dot(v, normal) / sq);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 delta = glm::vec3(target) - glm::vec3(current);
    float dist = delta.Magnitude();
    if (dist <= maxDistance || dist == 0.0f) return target;
    return glm::vec3(current) + glm::vec3(delta) / dist * maxDistance;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Also works for a > b: (10, 0, 2.5) gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds down, so negatives wrap upwards: Repeat(-30, 360) is -30 + 360 = 330.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 5 and length = 3: 3 - |5 - 3| = 1, on the way back down.
    return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20 below.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool Approximately(float a, float b) {
    // The comparison is strict, so the tiny floor is what makes two zeros count as equal.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-30f * 8.0f);
}

}  // namespace verdant
