// Every device must arrive at the same bytes. These digests move with any change of tie rules, of the order of
// floating-point operations or of the compiler's contraction of them. The arm64 build checks them too, and compares
// the whole run with this processor's (docs/arm64.md).

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

#include "tests/native/navigation/seeded_run.h"

namespace navigation_test {
namespace {

TEST(Determinism, SeededPathsAndCrowdSteps) {
    std::map<std::string, uLong> digests;
    SeededRun([&](const std::string& name, std::span<const uint8_t> bytes) {
        uLong& digest = digests[name.substr(0, name.rfind(' '))];
        digest = crc32_z(digest, bytes.data(), bytes.size());
    });
    EXPECT_EQ(digests, (std::map<std::string, uLong>{{"mesh path", 1311839270u},
                                                     {"grid path", 3431508068u},
                                                     {"mesh crowd step", 3335747900u},
                                                     {"grid crowd step", 2412690703u}}));
}

}  // namespace
}  // namespace navigation_test
