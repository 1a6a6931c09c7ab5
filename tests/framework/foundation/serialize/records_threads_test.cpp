#include <gmock/gmock.h>

#include <thread>

#include "framework/foundation/math/guid.h"
#include "framework/foundation/serialize/byte_array_tools.h"

namespace keln {
namespace {

// Readers never write their bytes, so threads may share one array; the registry is built by whichever thread comes
// first, and the string hash keeps no state.
TEST(RecordsThreads, ThreadsShareOneArrayAndTheRegistry) {
    ByteWriter writer;
    ValuePool<std::string> pool;
    ByteArrayTools::WriteArray<Vector3>(writer, std::vector<Vector3>(100, {1, 2, 3}), pool);
    writer.WriteString("shared");
    const auto bytes = std::make_shared<const Bytes>(writer.ToBuffer());

    std::vector<std::thread> threads;
    std::atomic<int> good = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                ByteReader reader(bytes);
                const std::vector<Vector3> points = ByteArrayTools::ReadArray<Vector3>(reader, {});
                if (points.size() == 100 && points[99] == Vector3(1, 2, 3) && reader.ReadString() == "shared" &&
                    GUID::GetHashCode("shared") == GUID::GetHashCode(std::string("shared"))) {
                    ++good;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(good, 800);
}

}  // namespace
}  // namespace keln
