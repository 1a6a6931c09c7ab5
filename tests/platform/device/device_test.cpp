/*
 * Checks what the device reports about its paths, installation id, memory, descriptors and
 * network, against the system's own tools or against made-up input. Paths can be set once per
 * process, so tests that set them or need an id act as launches in child processes. Such launches
 * share a folder, through which they also hand their results back.
 */
#include "platform/device/device.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/error.h"
#include "platform/device/memory_counters.h"
#include "platform/device/reachability.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace platform {
namespace {

/// A folder that the launches of a test share with it.
std::string Below(const std::string& name) { return support::TestProcess::persistentFolder() + "/" + name; }

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

// An interface as the system would list it, up and running unless told otherwise. A null address
// stands for an interface that has none.
struct Link {
    std::string name;
    const char* address;
    unsigned flags = IFF_UP | IFF_RUNNING;
};

// Links the entries into a list such as getifaddrs returns. Both vectors have their full size from
// the start, because the entries point into them.
Reachability Judge(std::vector<Link> links) {
    std::vector<ifaddrs> list(links.size());
    std::vector<sockaddr_in6> addresses(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        list[i].ifa_next = i + 1 < links.size() ? &list[i + 1] : nullptr;
        list[i].ifa_name = links[i].name.data();
        list[i].ifa_flags = links[i].flags;
        if (!links[i].address) continue;
        list[i].ifa_addr = reinterpret_cast<sockaddr*>(&addresses[i]);
        const bool isV6 = inet_pton(AF_INET6, links[i].address, &addresses[i].sin6_addr) == 1;
        if (!isV6) inet_pton(AF_INET, links[i].address, &reinterpret_cast<sockaddr_in&>(addresses[i]).sin_addr);
        addresses[i].sin6_family = isV6 ? AF_INET6 : AF_INET;
    }
    return Device::ReachabilityOf(list.data());
}

std::string IdOfALaunchIn(const support::TempFolder& folder) {
    // The id is computed in the child, whose memory the test cannot see, so it comes back through
    // a file.
    support::InOwnProcess(folder.path(), [&] { folder.Write("seen", Device::uniqueId()); });
    return folder.Read("seen");
}

TEST(Device, PathsAreSetOnceAndNothingCanBeWrittenBefore) {
    support::InOwnProcess([] {
        EXPECT_EQ(Device::dataPath(), "");
        EXPECT_THROW(Device::persistentPath(), InvalidOperationError);
        // A refused call sets nothing: the next one still succeeds.
        EXPECT_THROW(Device::SetPaths({"packed", "data", ""}), ArgumentError);

        Device::SetPaths({"/game.apk!/assets/", "/game.apk", "/files//"});
        EXPECT_THROW(Device::SetPaths({"a", "b", "c"}), InvalidOperationError);
        // Trailing slashes are dropped, even two of them, so a name can be appended after one "/".
        EXPECT_EQ(Device::packedPath(), "/game.apk!/assets");
        EXPECT_EQ(Device::dataPath(), "/game.apk");
        EXPECT_EQ(Device::persistentPath(), "/files");
    });
}

TEST(Device, TheIdBelongsToTheInstallationAndOutlivesALaunch) {
    const support::TempFolder one(Below("one")), other(Below("other"));
    const std::string id = IdOfALaunchIn(one);
    EXPECT_THAT(id, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(IdOfALaunchIn(one), id);
    EXPECT_NE(IdOfALaunchIn(other), id);

    // Leaves 31 digits of 32. Such an id is replaced, and the replacement is kept like a first
    // one.
    support::InOwnProcess(one.path(), [&] { one.Write("device_id", id.substr(1)); });
    const std::string replacement = IdOfALaunchIn(one);
    EXPECT_EQ(replacement.size(), 32u);
    EXPECT_EQ(IdOfALaunchIn(one), replacement);
}

TEST(Device, AnIdThatCannotBeKeptHoldsForTheRun) {
    const support::TempFolder folder(Below("launch"));
    // A folder in the file's place can be neither read nor overwritten as a file.
    std::filesystem::create_directory(folder.PathOf("device_id"));
    support::InOwnProcess(folder.path(), [] {
        const support::LogCapture log;
        const std::string id = Device::uniqueId();
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(Device::uniqueId(), id);
        // Two calls give one warning, since the second is answered from what the first has found.
        EXPECT_THAT(log.messages(LogType::Warning), ElementsAre(HasSubstr("this run only")));
    });
}

TEST(Device, FactsAgreeWithTheSystemsOwnTools) {
    EXPECT_EQ(Device::operatingSystem() + "\n", support::RunPeer({"uname", "-srm"}));
    EXPECT_THAT(Device::model(), MatchesRegex("[^\n]+"));
    // The second word of the file is the total memory in kB, hence the division by 1024.
    const std::string kilobytes = support::RunPython("print(open('/proc/meminfo').read().split()[1])");
    // In a container the file may show a share of the machine only.
    EXPECT_GE(Device::systemMemoryMegabytes(), std::stoll(kilobytes) / 1024);
}

TEST(Device, MemoryCountersFollowALargeAllocation) {
    constexpr int64_t kSize = 64 << 20;
    const MemoryCounters before = Device::SampleMemory();
    // Filling the block touches its pages, so that they count as memory in use and not just as
    // reserved addresses.
    const std::vector<char> block(kSize, 1);
    const MemoryCounters after = Device::SampleMemory();
    EXPECT_NEAR(after.totalAllocated - before.totalAllocated, kSize, kSize / 4);
    EXPECT_LE(after.heapUsed, after.heapSize);
    // Uses the block after the second sample, so that the allocation cannot be optimised away.
    EXPECT_EQ(block.back(), 1);
}

TEST(Device, HeapInUseAndOpenDescriptorsReturnToTheirLevel) {
    constexpr int64_t kSize = 1 << 20;
    const int64_t heapBefore = Device::SampleMemory().heapUsed;
    const int descriptorsBefore = Device::openFileDescriptors();
    {
        // The block lives to the end of this scope, so the checks after it see the heap without
        // it.
        const std::vector<char> block(kSize, 1);
        // Whichever allocator serves the process (the C library's, or a sanitizer's), the block is counted.
        EXPECT_NEAR(Device::SampleMemory().heapUsed - heapBefore, kSize, kSize / 4);
        const int descriptor = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        EXPECT_EQ(Device::openFileDescriptors(), descriptorsBefore + 1);
        close(descriptor);
        EXPECT_EQ(block.back(), 1);
    }
    EXPECT_EQ(Device::openFileDescriptors(), descriptorsBefore);
    EXPECT_NEAR(Device::SampleMemory().heapUsed - heapBefore, 0, kSize / 4);
}

TEST(Device, ReachabilityIsTheBestLinkThatLeadsAnywhereUnlessTheHostKnows) {
    // Each entry fails for a reason of its own: loopback, up but not running, a link-local address
    // of either family, and no address.
    EXPECT_EQ(Judge({{"lo", "127.0.0.1", IFF_UP | IFF_RUNNING | IFF_LOOPBACK},
                     {"eth0", "10.0.0.2", IFF_UP},
                     {"wlan0", "169.254.3.4"},
                     {"wlan0", "fe80::1"},
                     {"tun0", nullptr}}),
              Reachability::None);
    EXPECT_EQ(Judge({{"rmnet_data0", "2001:db8::1"}}), Reachability::CarrierData);
    // A local network wins over carrier data when both lead somewhere.
    EXPECT_EQ(Judge({{"wlan0", "192.168.1.2"}, {"rmnet_data0", "10.1.2.3"}}), Reachability::LocalNetwork);

    const Reachability real = Device::reachability();
    Device::setReachability(Reachability::CarrierData);
    EXPECT_EQ(Device::reachability(), Reachability::CarrierData);
    // An empty value withdraws the host's answer, and the system's links decide again.
    Device::setReachability(std::nullopt);
    EXPECT_EQ(Device::reachability(), real);
}

}  // namespace
}  // namespace platform
