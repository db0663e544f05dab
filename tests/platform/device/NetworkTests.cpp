#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/device/Device.h"

namespace verdant {
namespace {

constexpr unsigned int kLive = IFF_UP | IFF_RUNNING;

struct ReachabilityCase {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    bool reachable;
};

TEST(NetworkReachabilityTest, NeedsALiveNonLoopbackInterfaceWithAnIpAddress) {
    const ReachabilityCase cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {{"lo", kLive | IFF_LOOPBACK, AF_INET}, {"lo", kLive | IFF_LOOPBACK, AF_INET6}}, false},
        {"wired with IPv4", {{"lo", kLive | IFF_LOOPBACK, AF_INET}, {"eth0", kLive, AF_INET}}, true},
        {"wifi with IPv6 only", {{"wlan0", kLive | IFF_BROADCAST, AF_INET6}}, true},
        {"up but no carrier", {{"eth0", IFF_UP, AF_INET}}, false},
        {"running but switched off", {{"eth0", IFF_RUNNING, AF_INET}}, false},
        {"link-layer entry only", {{"eth0", kLive, AF_PACKET}}, false},
        {"no address at all", {{"eth0", kLive, AF_UNSPEC}}, false},
        // One interface's families arrive as separate entries; a dead one must not hide a live one.
        {"dead first, live second",
         {{"eth0", IFF_UP, AF_INET}, {"eth0", kLive, AF_PACKET}, {"wlan0", kLive, AF_INET}},
         true},
        {"address on a dead interface, live one without address",
         {{"eth0", IFF_UP, AF_INET}, {"wlan0", kLive, AF_PACKET}},
         false},
    };
    for (const ReachabilityCase& c : cases) {
        EXPECT_EQ(Device::AnyInterfaceReachable(c.interfaces), c.reachable) << c.what;
    }
}

TEST(NetworkReachabilityTest, RealListShowsTheLoopbackInterface) {
    // Every Linux network namespace, even one without a network, lists a loopback interface
    // (maybe down and without an address, but with its link-layer entry).
    const std::vector<NetworkInterface> list = Device::NetworkInterfaces();
    bool sawLoopback = false;
    for (const NetworkInterface& entry : list) {
        if (entry.flags & IFF_LOOPBACK) sawLoopback = true;
    }
    EXPECT_TRUE(sawLoopback);
    EXPECT_EQ(Device::IsNetworkReachable(), Device::AnyInterfaceReachable(list));
}

}  // namespace
}  // namespace verdant
