// nav_seeded_run: prints the seeded run of seeded_run.h, a record a line: its name, a colon and its bytes in hex.
// Two processors agree when their outputs are the same bytes (tests/native/same_bytes.sh).

#include <cstdio>
#include <exception>

#include "tests/native/navigation/seeded_run.h"

int main() {
    try {
        navigation_test::SeededRun([](const std::string& name, std::span<const uint8_t> bytes) {
            std::printf("%s:", name.c_str());
            for (const uint8_t byte : bytes) std::printf("%02x", byte);
            std::printf("\n");
        });
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
