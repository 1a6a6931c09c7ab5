/*
 * Judges the network by the interfaces that the system lists, unless the host has stated the
 * answer itself. KindOf rates each entry by its flags, its address and its name, and the highest
 * rating wins. ReachabilityOf takes the list as an argument, so a verdict can be had without
 * asking the system.
 */
#include "platform/device/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <string_view>

#include "platform/core/scope_exit.h"

namespace platform::Device {
namespace {

/// How the drivers of mobile modems begin their interfaces' names. "v4-" is IPv4 carried over such a link.
constexpr std::string_view kCarrierPrefixes[] = {"rmnet", "ccmni", "seth", "pdp", "ww", "v4-"};

constinit std::atomic<std::optional<Reachability>> knownToHost;

/// An interface gives itself a link-local address when it has found no network.
bool LeadsAnywhere(const sockaddr& address) {
    if (address.sa_family == AF_INET) {
        constexpr uint32_t kLinkLocalNetwork = 169 << 8 | 254;
        return ntohl(reinterpret_cast<const sockaddr_in&>(address).sin_addr.s_addr) >> 16 != kLinkLocalNetwork;
    }
    return address.sa_family == AF_INET6 &&
           !IN6_IS_ADDR_LINKLOCAL(&reinterpret_cast<const sockaddr_in6&>(address).sin6_addr);
}

Reachability KindOf(const ifaddrs& link) {
    // Loopback is in the mask but not in the expected value, so such an interface fails even when
    // it is up and running.
    const bool connected = (link.ifa_flags & (IFF_UP | IFF_RUNNING | IFF_LOOPBACK)) == (IFF_UP | IFF_RUNNING);
    // An interface may be listed without an address, so the pointer is tested before it is
    // followed.
    if (!connected || !link.ifa_addr || !LeadsAnywhere(*link.ifa_addr)) return Reachability::None;

    const std::string_view name = link.ifa_name;
    // "wwan0" begins with "ww" and counts as carrier data; "wlan0" matches no prefix and counts as
    // a local network.
    const bool carrier = std::ranges::any_of(kCarrierPrefixes, [&](auto prefix) { return name.starts_with(prefix); });
    return carrier ? Reachability::CarrierData : Reachability::LocalNetwork;
}

}  // namespace

Reachability reachability() {
    if (const std::optional<Reachability> known = knownToHost) return *known;

    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return Reachability::None;
    const ScopeExit release([&] { freeifaddrs(interfaces); });
    return ReachabilityOf(interfaces);
}

void setReachability(std::optional<Reachability> known) { knownToHost = known; }

Reachability ReachabilityOf(const ifaddrs* interfaces) {
    Reachability best = Reachability::None;
    // std::max goes by the order of the enumerators, so reordering Reachability would change which
    // link wins.
    for (const ifaddrs* link = interfaces; link; link = link->ifa_next) best = std::max(best, KindOf(*link));
    return best;
}

}  // namespace platform::Device
