/*
 * Lets four threads read the same two archives at once, pages and whole entries mixed with failing
 * lookups, then copy one entry to the same place. Each thread seeds its own generator with its
 * index, so its requests repeat from run to run.
 */
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "tests/native/files/service_probe.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_package.h"

namespace {

using namespace probe;

TEST(PackageArchiveThreads, ReadersShareTheOpeningAndTheCachedEntry) {
    constexpr int kThreads = 4;
    std::vector<support::ZipEntry> entries;
    for (uint32_t index = 0; index < 6; ++index) {
        const uint16_t method = index % 3 == 0 ? support::kZipStored : support::kZipDeflated;
        entries.push_back({std::to_string(index), SampleText(8000, index), method});
    }
    const support::TempFolder folder;
    const support::TempFolder persist;
    const std::string bytes = support::ZipPackage(entries);
    const std::string roots[] = {folder.Write("a.apk", bytes) + "!/", folder.Write("b.apk", bytes) + "!/"};

    std::latch start(kThreads);
    const auto read = [&](uint32_t seed) {
        std::mt19937 random(seed);
        start.arrive_and_wait();
        for (int round = 0; round < 200; ++round) {
            const std::string& root = roots[random() % 2];
            const support::ZipEntry& entry = entries[random() % entries.size()];
            // The offset is at most 6999, so a page of 1000 bytes always ends inside the 8000.
            const auto offset = static_cast<int32_t>(random() % 7000);
            ASSERT_EQ(ReadPage(root + entry.name, offset, 1000), Ok(entry.content.substr(offset, 1000)));
            ASSERT_EQ(Read(root + entry.name), Ok(entry.content));
            ASSERT_EQ(Read(folder.PathOf("missing.apk!/a")), Failed(-511));
        }
        // Another thread may replace this file between the copy and the read, which must still
        // find it complete.
        ASSERT_EQ(cpp_copy_stream_persistent(roots[0].c_str(), persist.PathOf("new").c_str(), "1"), 0);
        ASSERT_EQ(Read(persist.PathOf("new/1")), Ok(entries[1].content));
    };
    // Declared last, so its destructor joins the threads before the latch, folders and entries
    // they refer to are destroyed.
    std::vector<std::jthread> threads;
    for (int index = 0; index < kThreads; ++index) threads.emplace_back(read, index);
}

}  // namespace
