// src/platform/math/Math.h
// The engine's vector and rotation types and the conventions every subsystem shares.
//
// Conventions, fixed here once:
//  - Left-handed coordinates, y up, z forward, x right. A rotation's forward is rotation * (0, 0, 1).
//  - Euler angles are in degrees and are applied z first, then x, then y (roll, pitch, yaw):
//    Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
//    Positive x pitches the forward axis down, positive y turns it to the right.
//  - Angles given to functions of this header are degrees unless a name says radians.
//  - Interpolations clamp t to [0, 1]; the Unclamped variants do not.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace verdant {

/// Three floats: positions, directions and scales.
struct Vec3 : glm::vec3 {
    using glm::vec3::vec3;
    constexpr Vec3() : glm::vec3(0.0f) {}
    constexpr Vec3(const glm::vec3& v) : glm::vec3(v) {}

    static const Vec3 zero;     ///< (0, 0, 0)
    static const Vec3 one;      ///< (1, 1, 1)
    static const Vec3 up;       ///< (0, 1, 0)
    static const Vec3 down;     ///< (0, -1, 0)
    static const Vec3 right;    ///< (1, 0, 0)
    static const Vec3 left;     ///< (-1, 0, 0)
    static const Vec3 forward;  ///< (0, 0, 1)
    static const Vec3 back;     ///< (0, 0, -1)

    /// Length of the vector.
    float Magnitude() const { return glm::length(glm::vec3(*this)); }
    /// Squared length, for comparisons without a square root.
    float SqrMagnitude() const { return glm::dot(glm::vec3(*this), glm::vec3(*this)); }
    /// This vector scaled to length 1, or zero when it is too short to have a direction.
    Vec3 Normalized() const;
};

inline const Vec3 Vec3::zero{0.0f, 0.0f, 0.0f};
inline const Vec3 Vec3::one{1.0f, 1.0f, 1.0f};
inline const Vec3 Vec3::up{0.0f, 1.0f, 0.0f};
inline const Vec3 Vec3::down{0.0f, -1.0f, 0.0f};
inline const Vec3 Vec3::right{1.0f, 0.0f, 0.0f};
inline const Vec3 Vec3::left{-1.0f, 0.0f, 0.0f};
inline const Vec3 Vec3::forward{0.0f, 0.0f, 1.0f};
inline const Vec3 Vec3::back{0.0f, 0.0f, -1.0f};

/// Two floats: screen points, UI sizes, joystick values.
struct Vec2 : glm::vec2 {
    using glm::vec2::vec2;
    constexpr Vec2() : glm::vec2(0.0f) {}
    constexpr Vec2(const glm::vec2& v) : glm::vec2(v) {}

    static const Vec2 zero;  ///< (0, 0)
    static const Vec2 one;   ///< (1, 1)

    /// Length of the vector.
    float Magnitude() const { return glm::length(glm::vec2(*this)); }
};

inline const Vec2 Vec2::zero{0.0f, 0.0f};
inline const Vec2 Vec2::one{1.0f, 1.0f};

/// A rotation as a unit quaternion (x, y, z, w).
struct Quat : glm::quat {
    using glm::quat::quat;
    constexpr Quat() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f) {}
    constexpr Quat(const glm::quat& q) : glm::quat(q) {}

    static const Quat identity;  ///< No rotation.

    /// The rotation's Euler angles in degrees, each in [0, 360), such that Euler(result) == *this.
    Vec3 EulerAngles() const;
    /// The inverse rotation.
    Quat Inverse() const { return glm::inverse(glm::quat(*this)); }
};

inline const Quat Quat::identity{1.0f, 0.0f, 0.0f, 0.0f};

/// Rotates a vector by a rotation.
inline Vec3 operator*(const Quat& q, const Vec3& v) { return glm::quat(q) * glm::vec3(v); }
/// Composes two rotations: b first, then a.
inline Quat operator*(const Quat& a, const Quat& b) { return glm::quat(a) * glm::quat(b); }

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;  ///< Multiply degrees by this to get radians.
constexpr float kRad2Deg = 180.0f / kPi;  ///< Multiply radians by this to get degrees.
constexpr float kInfinity = INFINITY;     ///< Positive infinity, the default of "no limit" distances.
constexpr float kEpsilon = 1e-5f;         ///< Tolerance under which vectors count as zero.

/// Rotation by angle degrees about axis (the axis need not be normalised).
Quat AngleAxis(float angleDegrees, Vec3 axis);
/// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat Euler(float x, float y, float z);
/// Rotation from Euler angles in degrees packed in a vector.
inline Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
/// Rotation whose forward is forward and whose up is as close to up as possible; identity for a zero forward.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up);
/// The shortest rotation that turns direction from into direction to.
Quat FromToRotation(Vec3 from, Vec3 to);
/// Spherical interpolation from a to b; t is clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Rotates from toward to by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

/// Dot product.
inline float Dot(Vec3 a, Vec3 b) { return glm::dot(glm::vec3(a), glm::vec3(b)); }
/// Cross product; in the left-handed frame Cross(up, forward) == right.
inline Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(glm::vec3(a), glm::vec3(b)); }
/// Distance between two points.
inline float Distance(Vec3 a, Vec3 b) { return glm::length(glm::vec3(a) - glm::vec3(b)); }
/// Component-wise product.
inline Vec3 Scale(Vec3 a, Vec3 b) { return glm::vec3(a) * glm::vec3(b); }
/// Angle in degrees between two directions, 0 when either is zero.
float Angle(Vec3 from, Vec3 to);
/// v with its component along normal removed.
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
/// Moves current toward target by at most maxDistance without overshooting.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);

/// Clamps v to [lo, hi].
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// Clamps v to [0, 1].
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// Linear interpolation with t clamped to [0, 1].
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return glm::vec3(a) + (glm::vec3(b) - glm::vec3(a)) * Clamp01(t); }
/// Linear interpolation without clamping.
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return glm::vec3(a) + (glm::vec3(b) - glm::vec3(a)) * t; }
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Moves current toward target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
/// Bounces t between 0 and length.
float PingPong(float t, float length);
/// t wrapped into [0, length).
float Repeat(float t, float length);
/// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// True when a and b differ by less than a small relative tolerance.
bool Approximately(float a, float b);

}  // namespace verdant

namespace verdant {

/// A half-line: an origin and a unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward;

    Ray() = default;
    /// A ray from origin along dir (normalised here).
    Ray(Vec3 o, Vec3 dir) : origin(o), direction(dir.Normalized()) {}
    /// The point at distance d along the ray.
    Vec3 GetPoint(float d) const { return glm::vec3(origin) + glm::vec3(direction) * d; }
};

}  // namespace verdant
