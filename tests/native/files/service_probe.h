#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "native/tarnvek.h"

/// The `cpp_` entry points in terms of strings, for tests.
namespace probe {

/// Collects the lines of the services' logger while it lives.
class ServiceLog {
public:
    ServiceLog() {
        cpp_set_logger([](const char* message, int32_t) { lines_.emplace_back(message); }, 1);
    }
    ~ServiceLog() {
        cpp_set_logger(nullptr, 0);
        lines_.clear();
    }

    /// The lines since the last call.
    std::vector<std::string> Take() const { return std::exchange(lines_, {}); }

private:
    static inline std::vector<std::string> lines_;
};

/// What `ServiceLog::Take` gives after these errors.
inline std::vector<std::string> Errors(std::vector<std::string> messages) {
    for (std::string& message : messages) message.insert(0, "[GlobalLog][ERROR]");
    return messages;
}

struct Outcome {
    int32_t status;
    std::string bytes;

    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
        return out << "status " << outcome.status << ", " << outcome.bytes.size() << " bytes "
                   << testing::PrintToString(outcome.bytes.substr(0, 40));
    }
};

inline Outcome Ok(std::string bytes) { return {0, std::move(bytes)}; }
inline Outcome Failed(int32_t status) { return {status, {}}; }

/// Calls an entry point that ends in a `CppBuffer*`, and holds it to the rules of that record.
template <typename EntryPoint, typename... Arguments>
Outcome Call(EntryPoint entryPoint, Arguments... arguments) {
    uint8_t untouched = 0;
    CppBuffer result{&untouched, -7};
    const int32_t status = entryPoint(arguments..., &result);
    if (status != 0) {
        EXPECT_TRUE(result.ptr == &untouched && result.size == -7);
        return Failed(status);
    }
    EXPECT_EQ(result.ptr == nullptr, result.size == 0);
    Outcome outcome = Ok({result.ptr, result.ptr + result.size});
    cpp_free_memory(result.ptr);
    return outcome;
}

inline Outcome Read(const std::string& path, int32_t mode = 0) { return Call(cpp_read_file, path.c_str(), mode); }

inline Outcome ReadPage(const std::string& path, int32_t offset, int32_t size, int32_t mode = 0, int32_t mask = 0) {
    return Call(cpp_read_file_block, path.c_str(), PageInfo{offset, size, static_cast<CppFileReadMode>(mode), mask});
}

/// Text that deflates to about half.
inline std::string SampleText(size_t size, uint32_t seed = 1) {
    std::mt19937 random(seed);
    std::string text(size, ' ');
    for (char& byte : text) byte = "eeettaoin shrdlu"[random() % 16];
    return text;
}

/// With one to three bytes overwritten, often by the extreme values that make sizes and offsets dangerous.
inline std::string Mutated(std::string bytes, std::mt19937& random) {
    for (size_t count = 1 + random() % 3; count > 0; --count) {
        const uint32_t values[] = {0x00, 0x7F, 0xFF, static_cast<uint32_t>(random())};
        const uint32_t value = values[random() % 4];
        bytes[random() % bytes.size()] = static_cast<char>(value);
    }
    return bytes;
}

}  // namespace probe
