// src/platform/device/Device.h
// What the game may ask of the device it runs on: phone or desktop, which operating system,
// whether a network is there, the current UTC time, and opening a web page in the browser.
//
// Process state kept here on purpose, each with a way back to the real device: the platform
// override (desktop builds act as a phone with --touch), the installed UTC clock (tests and the
// automation script drive time by hand) and the URL opener (tests check what would be started
// without starting a browser). All are meant to be set on the main thread at start-up or by tests.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

class UtcClock;

/// The kind of device, which decides between touch controls and keyboard and mouse.
enum class DevicePlatform { Desktop, Mobile };

/// One entry of the interface list: the OS lists an interface once per address family.
struct NetworkInterface {
    std::string name;
    unsigned int flags = 0;  // IFF_* bits of <net/if.h>
    int family = 0;          // AF_INET, AF_INET6, or another AF_* value (AF_UNSPEC when no address)
};

/// Starts a program from an argv array; returns false when it could not be started.
using UrlOpener = std::function<bool(const std::vector<std::string>& argv)>;

namespace Device {

/// Mobile on Android builds, Desktop otherwise, unless an override is set.
DevicePlatform Platform();
/// Makes Platform() report the given kind; std::nullopt returns to the built-in answer.
void SetPlatformOverride(std::optional<DevicePlatform> platform);
/// True when Platform() is Mobile.
bool IsMobile();
/// True when Platform() is Desktop.
bool IsDesktop();
/// Short name and version of the operating system, such as "Linux 6.1.0" or "Android".
std::string OperatingSystem();

/// True when a non-loopback interface is up and running with an IPv4 or IPv6 address.
bool IsNetworkReachable();
/// The decision behind IsNetworkReachable, over a given interface list.
bool AnyInterfaceReachable(std::span<const NetworkInterface> interfaces);
/// The device's interface list as the OS reports it (empty when it cannot be read).
std::vector<NetworkInterface> NetworkInterfaces();

/// The current UTC time from the installed clock.
std::chrono::system_clock::time_point UtcNow();
/// Installs the clock UtcNow reads (caller keeps ownership); nullptr restores the system clock.
void SetUtcClock(UtcClock* clock);

/// Opens an http:// or https:// address in the default browser; refuses anything else with a warning.
bool OpenUrl(std::string_view url);
/// Replaces the program starter OpenUrl uses; an empty function restores SpawnDetached.
void SetUrlOpener(UrlOpener opener);
/// Starts argv[0] (looked up in PATH) with these arguments, no shell, without waiting for it.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace Device

}  // namespace verdant
