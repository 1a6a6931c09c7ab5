/*
 * Checks the logger's prefixes and threshold, its behaviour when the callback itself uses the
 * service or throws, and the clock's unit. The logger is global to the process, so each test that
 * sets one removes it at the end.
 */
#include "native/files/service_log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

#include "tests/native/files/service_probe.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_package.h"

namespace {

using namespace probe;

TEST(ServiceLogger, PrefixesLinesAndDropsThoseBelowItsLevel) {
    using Lines = std::vector<std::pair<std::string, int32_t>>;
    // Static, because a lambda that becomes a plain function pointer cannot capture.
    static Lines lines;
    const auto collect = [](const char* message, int32_t level) { lines.emplace_back(message, level); };

    // Installing at level 0 lets the start line through; the second call, at level 1, suppresses
    // its own.
    EXPECT_EQ(cpp_set_logger(collect, 0), 50);
    cpp_set_logger(collect, 1);
    for (int32_t level = 0; level <= 3; ++level) tarnvek::GameCpp::Log(level, "x");
    cpp_set_logger(nullptr, 0);
    tarnvek::GameCpp::Log(2, "unheard");

    EXPECT_EQ(lines, (Lines{{"[GlobalLog][INFO]game cpp started", 0},
                            {"[GlobalLog][WARN]x", 1},
                            {"[GlobalLog][ERROR]x", 2},
                            {"[GlobalLog][ERROR]x", 3}}));
}

TEST(ServiceLogger, CallbackMayReadAnArchiveAndWhatItThrowsReachesTheCaller) {
    const support::TempFolder folder;
    static std::string entry;
    entry = folder.Write("good.apk", support::ZipPackage({{"a", "from the callback"}})) + "!/a";

    // The callback runs in the middle of a failing read, so a lock still held there could deadlock
    // the nested one.
    cpp_set_logger([](const char*, int32_t) { throw std::logic_error(Read(entry).bytes); }, 1);
    try {
        ReadPage(folder.PathOf("missing.apk!/a"), 0, 1);
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "from the callback");
    }
    cpp_set_logger(nullptr, 0);
}

TEST(ServiceClock, CountsTenThousandTicksASecondSince1970) {
    EXPECT_NEAR(cpp_get_cpu_tick() / 10'000, std::time(nullptr), 3600);
}

}  // namespace
