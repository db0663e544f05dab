/*
 * Pins down the static Random generator: queued rolls replace the next draws, ranges respect their
 * ends, and equal seeds repeat a sequence. The generator's state outlives a test, so the fixture
 * seeds it beforehand and drops leftover rolls afterwards.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace verdant {
namespace {

class RandomTest : public ::testing::Test {
protected:
    RandomTest() { Random::InitState(1234); }
    ~RandomTest() override { Random::ClearQueuedRolls(); }
};

TEST_F(RandomTest, QueuedRollsDecideTheNextDraws) {
    // Each draw below takes one roll, in order, so draws and rolls must stay matched. 0.5 between
    // 2 and 4 gives 3; 0.999 over 0 to 3 gives 2.997, cut to 2.
    Random::QueueRolls({0.1f, 0.5f, 1.0f, 0.0f, 0.999f, 0.3f});
    EXPECT_FLOAT_EQ(Random::Value(), 0.1f);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 4.0f), 3.0f) << "float ranges include both ends";
    EXPECT_EQ(Random::Range(1, 5), 4) << "a roll of 1 gives the last integer below the upper end";
    EXPECT_EQ(Random::Range(1, 5), 1);
    EXPECT_EQ(Random::Range(0, 3), 2);
    EXPECT_TRUE(Random::Chance(0.31f)) << "a chance succeeds when the roll is below it";
    EXPECT_EQ(Random::QueuedRollCount(), 0);
}

TEST_F(RandomTest, RangesStayInsideTheirBoundsAndReachTheirEnds) {
    bool sawLow = false, sawHigh = false;
    // The fixed seed makes these draws repeatable, so seeing both ends cannot fail by chance from
    // run to run.
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawLow |= v == 3;
        sawHigh |= v == 6;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
}

TEST_F(RandomTest, TheSameSeedGivesTheSameSequence) {
    std::vector<float> a, b;
    Random::InitState(99);
    for (int i = 0; i < 10; ++i) a.push_back(Random::Value());
    Random::InitState(99);
    for (int i = 0; i < 10; ++i) b.push_back(Random::Value());
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace verdant
