#include "framework/foundation/containers/array_random.h"

#include <mutex>

#include "platform/math/random.h"

namespace keln::ArrayRandom_ListMode::detail {

double Draw() {
    struct Generator {
        std::mutex mutex;
        platform::Random random;
    };
    static Generator generator;
    const std::lock_guard lock(generator.mutex);
    return generator.random.NextDouble();
}

}  // namespace keln::ArrayRandom_ListMode::detail
