/*
 * Reads the OS interface list into plain NetworkInterface entries and judges reachability from
 * those alone, so the decision also runs on a made-up list. It looks at interface state only and
 * sends no traffic.
 */
#include "platform/device/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"

namespace verdant {

namespace Device {

bool AnyInterfaceReachable(std::span<const NetworkInterface> interfaces) {
    // Both bits are required: an interface can be up by configuration yet not running.
    constexpr unsigned int kLive = IFF_UP | IFF_RUNNING;
    for (const NetworkInterface& entry : interfaces) {
        if (entry.flags & IFF_LOOPBACK) continue;
        if ((entry.flags & kLive) != kLive) continue;
        if (entry.family == AF_INET || entry.family == AF_INET6) return true;
    }
    return false;
}

std::vector<NetworkInterface> NetworkInterfaces() {
    std::vector<NetworkInterface> list;
    ifaddrs* head = nullptr;
    if (getifaddrs(&head) != 0) {
        Log::Warning(std::string("[Device] Could not list network interfaces: ") + std::strerror(errno));
        return list;
    }
    for (const ifaddrs* it = head; it != nullptr; it = it->ifa_next) {
        NetworkInterface entry;
        entry.name = it->ifa_name ? it->ifa_name : "";
        entry.flags = it->ifa_flags;
        // ifa_addr may be null; such an entry stays listed but can't count as reachable.
        entry.family = it->ifa_addr ? it->ifa_addr->sa_family : AF_UNSPEC;
        list.push_back(std::move(entry));
    }
    // The names were copied into strings, so the list can go.
    freeifaddrs(head);
    return list;
}

bool IsNetworkReachable() {
    std::vector<NetworkInterface> list = NetworkInterfaces();
    return AnyInterfaceReachable(list);
}

}  // namespace Device

}  // namespace verdant
