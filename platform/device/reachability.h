#pragma once

#include <optional>

struct ifaddrs;

namespace platform {

enum class Reachability { None, CarrierData, LocalNetwork };

namespace Device {

/// The best kind of link that is up. Nothing is sent, so this does not say that any server answers. Any thread; it
/// asks the system each time, which is too slow for every frame.
Reachability reachability();
/// For a host that is told about the network. An empty value goes back to asking the system.
void setReachability(std::optional<Reachability> known);

/// The verdict on a list from getifaddrs(3).
Reachability ReachabilityOf(const ifaddrs* interfaces);

}  // namespace Device
}  // namespace platform
