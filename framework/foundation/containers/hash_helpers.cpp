/*
 * Picks prime capacities for HashMap, whose probe step lies between 1 and the capacity minus 1 and
 * so visits every slot of a prime-sized table before repeating. GetPrime searches a fixed table
 * first, then tests odd numbers with IsPrime.
 */
#include "framework/foundation/containers/hash_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/error.h"

namespace keln::HashHelpers {
namespace {

// Must stay in ascending order, because GetPrime searches it by bisection. The smallest entry, 3,
// keeps HashMap's second modulus, the capacity minus 1, above zero.
constexpr std::array<int32_t, 72> primes = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

}  // namespace

int32_t GetPrime(int64_t min) {
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    // Also what a table too large to double asks for.
    if (min < 0 || min > kLargest) throw ArgumentError("capacity cannot be negitive number");
    // The range check above makes the narrowing lossless. A min of 8 gives 11, and 0 gives 3.
    const auto found = std::lower_bound(primes.begin(), primes.end(), static_cast<int32_t>(min));
    if (found != primes.end()) return *found;
    // Setting the low bit skips an even start: 7,199,370 begins at 7,199,371.
    for (int64_t candidate = min | 1; candidate < kLargest; candidate += 2) {
        if (IsPrime(static_cast<int32_t>(candidate))) return static_cast<int32_t>(candidate);
    }
    // The limit, 2,147,483,647, is itself prime.
    return static_cast<int32_t>(kLargest);
}

bool IsPrime(int32_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    if (candidate < 0) return false;
    // A composite number has a divisor no larger than its square root.
    const auto limit = static_cast<int32_t>(std::sqrt(static_cast<double>(candidate)));
    for (int32_t divisor = 3; divisor <= limit; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

}  // namespace keln::HashHelpers
