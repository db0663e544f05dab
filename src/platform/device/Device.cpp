#include "platform/device/Device.h"

#include <sys/utsname.h>

namespace verdant {

namespace {

std::optional<DevicePlatform>& PlatformOverride() {
    static std::optional<DevicePlatform> platform;
    return platform;
}

}  // namespace

namespace Device {

DevicePlatform Platform() {
    if (PlatformOverride()) return *PlatformOverride();
#if defined(__ANDROID__)
    return DevicePlatform::Mobile;
#else
    return DevicePlatform::Desktop;
#endif
}

void SetPlatformOverride(std::optional<DevicePlatform> platform) { PlatformOverride() = platform; }

bool IsMobile() { return Platform() == DevicePlatform::Mobile; }

bool IsDesktop() { return Platform() == DevicePlatform::Desktop; }

std::string OperatingSystem() {
#if defined(__ANDROID__)
    // uname on a phone names the Linux kernel, which says nothing useful about the Android release.
    return "Android";
#else
    utsname names{};
    if (uname(&names) != 0) return "Unknown";
    std::string text = names.sysname;
    if (names.release[0] != '\0') text += std::string(" ") + names.release;
    return text;
#endif
}

}  // namespace Device

}  // namespace verdant
