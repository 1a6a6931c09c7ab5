#pragma once

#include <cstdint>

#include "framework/foundation/vocabulary.h"

namespace keln::HashHelpers {

/// The capacity of a table that must hold `min` slots: the first prime of a fixed table of 72 that is at least
/// `min`, and above 7,199,369 the first prime at or above it (2,147,483,647 at most). A negative `min` throws
/// `ArgumentError`.
int32_t GetPrime(int64_t min);

/// By trial division with odd divisors; 1 counts as prime.
bool IsPrime(int32_t candidate);

}  // namespace keln::HashHelpers
