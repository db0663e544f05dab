#include "platform/device/Device.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

namespace verdant {
namespace {

class PlatformOverrideTest : public ::testing::Test {
protected:
    void TearDown() override { Device::SetPlatformOverride(std::nullopt); }
};

TEST_F(PlatformOverrideTest, BuildDecidesUntilOverriddenAndOverrideCanBeUndone) {
#if defined(__ANDROID__)
    const DevicePlatform built = DevicePlatform::Mobile;
#else
    const DevicePlatform built = DevicePlatform::Desktop;
#endif
    EXPECT_EQ(Device::Platform(), built);

    Device::SetPlatformOverride(DevicePlatform::Mobile);
    EXPECT_EQ(Device::Platform(), DevicePlatform::Mobile);
    EXPECT_TRUE(Device::IsMobile());
    EXPECT_FALSE(Device::IsDesktop());

    Device::SetPlatformOverride(DevicePlatform::Desktop);
    EXPECT_TRUE(Device::IsDesktop());
    EXPECT_FALSE(Device::IsMobile());

    Device::SetPlatformOverride(std::nullopt);
    EXPECT_EQ(Device::Platform(), built);
}

#if !defined(__ANDROID__)
TEST(OperatingSystemTest, NamesKernelAndReleaseFromUname) {
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(Device::OperatingSystem(), std::string(names.sysname) + " " + names.release);
}
#endif

}  // namespace
}  // namespace verdant
