#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <random>

namespace verdant {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathConventions, LeftHandedYUpZForward) {
    ExpectNear(Cross(Vec3::up, Vec3::forward), Vec3::right);
    ExpectNear(Quat::identity * Vec3::forward, Vec3(0, 0, 1));
}

// Where each basis axis ends up; worked by hand from "z first, then x, then y".
struct EulerCase {
    Vec3 degrees;
    Vec3 axis;
    Vec3 expected;
};

TEST(MathConventions, EulerAnglesApplyZThenXThenY) {
    const EulerCase cases[] = {
        {{0, 90, 0}, Vec3::forward, Vec3::right},   // positive yaw turns right
        {{90, 0, 0}, Vec3::forward, Vec3::down},    // positive pitch looks down
        {{0, 0, 90}, Vec3::right, Vec3::up},        // positive roll lifts the right side
        {{90, 90, 0}, Vec3::forward, Vec3::down},   // pitch first, then the yaw keeps it down
        {{90, 90, 0}, Vec3::right, Vec3::back},
        {{0, 90, 90}, Vec3::up, Vec3::forward},     // roll before yaw; the other order gives left
        {{0, -90, 0}, Vec3::forward, Vec3::left},
        {{0, 180, 0}, Vec3::forward, Vec3::back},
        {{45, 0, 0}, Vec3::forward, Vec3(0, -0.70710678f, 0.70710678f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z << ")");
        ExpectNear(Euler(c.degrees) * c.axis, c.expected);
    }
}

TEST(MathConventions, EulerAnglesReadBackTheSameRotation) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pitch(-89.0f, 89.0f), any(-360.0f, 360.0f);
    for (int i = 0; i < 200; ++i) {
        Quat q = Euler(pitch(rng), any(rng), any(rng));
        Vec3 e = q.EulerAngles();
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.x, 360.0f);
        EXPECT_LT(Angle(q, Euler(e)), 0.05f);
    }
    // Straight down: yaw and roll share an axis; the rotation must still come back.
    Quat down = Euler(90, 30, 20);
    EXPECT_LT(Angle(down, Euler(down.EulerAngles())), 0.05f);
}

TEST(MathConventions, LookRotation) {
    ExpectNear(LookRotation(Vec3::right) * Vec3::forward, Vec3::right);
    ExpectNear(LookRotation(Vec3::right) * Vec3::up, Vec3::up);
    EXPECT_LT(Angle(LookRotation(Vec3::back), Euler(0, 180, 0)), 0.01f);
    EXPECT_LT(Angle(LookRotation(Vec3(0, 0, 5)), Quat::identity), 0.01f);
    // Forward along up has no unique roll, but must still face where asked.
    ExpectNear(LookRotation(Vec3::up) * Vec3::forward, Vec3::up);
    // A custom up: looking forward with right as up rolls the object.
    ExpectNear(LookRotation(Vec3::forward, Vec3::right) * Vec3::up, Vec3::right);
    EXPECT_EQ(LookRotation(Vec3::zero), Quat::identity);
}

TEST(MathConventions, SlerpClampsT) {
    Quat a = Quat::identity, b = Euler(0, 90, 0);
    EXPECT_LT(Angle(Slerp(a, b, 2.0f), b), 0.01f);
    EXPECT_LT(Angle(Slerp(a, b, -1.0f), a), 0.01f);
    EXPECT_NEAR(Angle(Slerp(a, b, 0.5f), a), 45.0f, 0.01f);
    EXPECT_NEAR(Angle(RotateTowards(a, b, 30.0f), a), 30.0f, 0.01f);
}

TEST(MathHelpers, ScalarHelpers) {
    EXPECT_FLOAT_EQ(PingPong(1.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(PingPong(2.25f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(Repeat(-0.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    ExpectNear(MoveTowards(Vec3::zero, Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2.0f, 0));
    ExpectNear(ProjectOnPlane(Vec3(1, 2, 3), Vec3::up), Vec3(1, 0, 3));
    EXPECT_NEAR(Angle(Vec3::forward, Vec3::right), 90.0f, 1e-4f);
    EXPECT_EQ(Vec3::zero.Normalized(), Vec3::zero);
}

}  // namespace
}  // namespace verdant
