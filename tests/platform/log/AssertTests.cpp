// A failed check stops a Debug build at once and says where; Release builds skip the condition.
#include "platform/log/Assert.h"

#include <gtest/gtest.h>

namespace verdant::test {
namespace {

[[maybe_unused]] int Touch(int& counter) { return ++counter; }

#ifndef NDEBUG
TEST(AssertDeathTest, AFailedCheckNamesTheConditionAndStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(VERDANT_ASSERT(1 + 1 == 3), "\\[Assert\\] .*AssertTests\\.cpp:[0-9]+: 1 \\+ 1 == 3");
    EXPECT_DEATH(VERDANT_ASSERT_MSG(false, "the scene has no camera"), "false: the scene has no camera");
}

TEST(AssertTest, APassingCheckEvaluatesItsConditionOnce) {
    int counter = 0;
    VERDANT_ASSERT(Touch(counter) == 1);
    EXPECT_EQ(counter, 1);
}
#else
TEST(AssertTest, ReleaseBuildsDoNotEvaluateTheCondition) {
    int counter = 0;
    VERDANT_ASSERT(Touch(counter) == 1);
    EXPECT_EQ(counter, 0);
}
#endif

}  // namespace
}  // namespace verdant::test
