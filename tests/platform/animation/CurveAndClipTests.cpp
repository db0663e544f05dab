/*
 * Checks curve sampling against numbers worked out by hand, then how a clip turns play time into
 * clip time and samples the channels of a joint. The curve tests call Evaluate directly; the clip
 * tests attach curves to a joint by name and sample that joint. Broken input is covered as well:
 * it is dropped or replaced, and the clip case also logs a warning.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace verdant {
namespace {

struct CurveCase {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurveTest, SamplesMatchWorkedValues) {
    // Linear and EaseInOut take start time, start value, end time and end value. Outside its keys
    // a curve holds the nearest end value instead of extrapolating, and keys are put in time
    // order, so 1.5 falls between the keys at 1 and 2 and gives 15.
    const CurveCase cases[] = {
        {"linear midpoint", AnimationCurve::Linear(0, 0, 1, 90), 0.5f, 45.0f},
        {"linear quarter", AnimationCurve::Linear(0, 0, 1, 90), 0.25f, 22.5f},
        // One smooth segment with flat ends is smoothstep: 90 * (3u^2 - 2u^3) at u = 0.25.
        {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 90), 0.25f, 14.0625f},
        {"ease midpoint", AnimationCurve::EaseInOut(0, 0, 1, 90), 0.5f, 45.0f},
        {"step holds the earlier key", AnimationCurve({{0, 1}, {1, 5}}, CurveInterpolation::Step), 0.99f, 1.0f},
        {"before the first key", AnimationCurve::Linear(1, 10, 2, 20), 0.0f, 10.0f},
        {"after the last key", AnimationCurve::Linear(1, 10, 2, 20), 7.0f, 20.0f},
        {"keys given out of order", AnimationCurve({{2, 20}, {0, 0}, {1, 10}}), 1.5f, 15.0f},
        {"smooth passes through an inner key", AnimationCurve({{0, 0}, {1, 10}, {2, 0}}, CurveInterpolation::Smooth), 1.0f, 10.0f},
        {"empty curve", AnimationCurve(), 0.3f, 0.0f},
        {"constant", AnimationCurve::Constant(7), 100.0f, 7.0f},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.what;
    }
}

TEST(AnimationCurveTest, SmoothCurveUsesNeighbourSlopeAtInnerKeys) {
    // Keys on a straight line: the automatic slopes equal the line's, so the cubic is the line.
    AnimationCurve c({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, CurveInterpolation::Smooth);
    EXPECT_NEAR(c.Evaluate(1.5f), 1.5f, 1e-5f);
    // This is the telling sample. Flat slopes at the keys would also pass through 1.5 at the
    // midpoint, but here they would give 1.15625 instead of 1.25.
    EXPECT_NEAR(c.Evaluate(1.25f), 1.25f, 1e-5f);
}

TEST(AnimationCurveTest, KeyAtAnExistingTimeReplacesItAndBrokenKeysAreDropped) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    c.AddKey(1.0f, 3.0f);
    c.AddKey(NAN, 2.0f);
    c.AddKey(0.5f, INFINITY);
    // Of the three added keys, one replaces the key at time 1 and two are refused for a value or
    // time that is not finite, so the count stays at 2.
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(NAN), 0.0f);
}

TEST(AnimationClipTest, LoopingClipWrapsAndOtherClipsHoldTheirEnd) {
    AnimationClip loop("Walk", 1.2f, true);
    AnimationClip once("Jump", 1.2f, false);
    // Two full cycles of 1.2 s are taken off: 2.6 - 2.4 = 0.2.
    EXPECT_NEAR(loop.ClipTime(2.6f), 0.2f, 1e-5f);
    EXPECT_NEAR(once.ClipTime(2.6f), 1.2f, 1e-6f);
    EXPECT_NEAR(once.ClipTime(-1.0f), 0.0f, 1e-6f);
}

TEST(AnimationClipTest, UnanimatedChannelsSampleAsTheRestPose) {
    AnimationClip clip("Hop", 1.0f, false);
    clip.SetCurve("Body", JointChannel::PositionY, AnimationCurve::Linear(0, 0, 1, 2));
    clip.SetCurve("Body", JointChannel::ScaleX, AnimationCurve::Constant(3));
    ASSERT_EQ(clip.joints().size(), 1u);  // both curves belong to the one joint
    const JointCurves& body = clip.joints()[0];
    EXPECT_TRUE(body.AnimatesPosition());
    // One animated axis is enough for the whole group to count as animated; the other axes then
    // sample at rest.
    EXPECT_TRUE(body.AnimatesScale());
    EXPECT_FALSE(body.AnimatesRotation());
    JointSample s = clip.Sample(body, 0.5f);
    EXPECT_FLOAT_EQ(s.offset.y, 1.0f);
    EXPECT_FLOAT_EQ(s.offset.x, 0.0f);
    EXPECT_FLOAT_EQ(s.scale.x, 3.0f);
    // The rest value of a scale is 1, not 0 as for offsets and angles, so an axis without a curve
    // keeps its size.
    EXPECT_FLOAT_EQ(s.scale.y, 1.0f);
    EXPECT_FLOAT_EQ(s.eulerDegrees.z, 0.0f);
}

TEST(AnimationClipTest, ClipWithoutAPositiveLengthIsLoggedAndLastsOneSecond) {
    // The capture has to exist before the clip, since the warning comes from the constructor.
    LogCapture log(true);
    AnimationClip clip("Broken", 0.0f, true);
    EXPECT_FLOAT_EQ(clip.length(), 1.0f);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[AnimationClip] clip 'Broken'"));
}

}  // namespace
}  // namespace verdant
