#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/tarnvek.h"

/// The `sensitive_` entry points in terms of strings, for tests. Texts cross in blocks of exactly their size, so that
/// the sanitizer sees any access past the end.
namespace probe {

inline intptr_t LoadWords(const std::string& list, bool compressed = false) {
    std::vector<uint8_t> bytes(list.begin(), list.end());
    return sensitive_read_mem({bytes.data(), static_cast<int32_t>(bytes.size())}, compressed);
}

/// Also checks that finding agrees with censoring, which takes a text without '*'.
inline std::string Censored(intptr_t filter, const std::string& text) {
    std::vector<char> bytes(text.begin(), text.end());
    auto size = static_cast<int32_t>(bytes.size());
    const int32_t found = sensitive_find(filter, bytes.data(), size);
    sensitive_censor(filter, bytes.data(), &size);

    const std::string censored(bytes.begin(), bytes.begin() + size);
    EXPECT_TRUE(censored.size() == text.size() || bytes[size] == '\0');
    EXPECT_EQ(found, censored != text);
    return censored;
}

}  // namespace probe
