/*
 * Measures reading packed binary records back: a bare memcpy loop, the struct reader, the reader
 * called through its interface, and a reader that opens a child block per record. Each benchmark
 * builds its buffer with ByteWriter before the timed loop, then walks the whole buffer once per
 * iteration and adds up the fields. The first three read the same point records, so their times
 * compare directly; the last has a record layout of its own.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/allocation_report.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "framework/foundation/serialize/unsafe_byte_reader.h"

namespace keln {
namespace {

/// The shape of a path point: three floats and a tag.
struct Point {
    // The members must keep the order and widths that PointRecords writes, because
    // ReadPointsUnchecked copies raw bytes straight over them.
    float x, y, z;
    int32_t tag;
};

// Record i holds i, 0.5, -i and the integer i, so its fields add up to i + 0.5: record 3 is 3,
// 0.5, -3, 3 and gives 3.5.
Bytes PointRecords(int64_t count) {
    ByteWriter writer;
    for (int32_t i = 0; i < count; ++i) {
        writer.WriteFloat(static_cast<float>(i));
        writer.WriteFloat(0.5f);
        writer.WriteFloat(-static_cast<float>(i));
        writer.WriteInt(i);
    }
    return writer.ToBuffer();
}

/// What the checked reader is measured against: the same fields copied out with no test at all.
void ReadPointsUnchecked(benchmark::State& state) {
    const Bytes bytes = PointRecords(state.range());
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        float sum = 0;
        // Four fields of 4 bytes make a stride of 16. The buffer has to be a whole number of
        // records, since the copy has no bounds test of its own.
        for (size_t at = 0; at < bytes.size(); at += 16) {
            Point point;
            std::memcpy(&point, bytes.data() + at, sizeof(point));
            sum += point.x + point.y + point.z + static_cast<float>(point.tag);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}
BENCHMARK(ReadPointsUnchecked)->Arg(1000);

void ReadPointsWithStruct(benchmark::State& state) {
    const Bytes bytes = PointRecords(state.range());
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        // Reading uses the bytes up, so each iteration starts a new reader at offset 0.
        UnSafeByteReaderStruct reader(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
        float sum = 0;
        while (reader.byteAvailable() > 0) {
            sum += reader.ReadFloat() + reader.ReadFloat() + reader.ReadFloat() + static_cast<float>(reader.ReadInt());
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts points, not iterations, so the reported rate is points per second.
    state.SetItemsProcessed(state.iterations() * state.range());
}
BENCHMARK(ReadPointsWithStruct)->Arg(1000);

void ReadPointsThroughInterface(benchmark::State& state) {
    const Bytes bytes = PointRecords(state.range());
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        UnsafeByteReader reader(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
        // The reads go through the interface reference, which is the one difference from the
        // struct version.
        IByteReader& records = reader;
        float sum = 0;
        while (records.byteAvailable() > 0) {
            sum +=
                records.ReadFloat() + records.ReadFloat() + records.ReadFloat() + static_cast<float>(records.ReadInt());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}
BENCHMARK(ReadPointsThroughInterface)->Arg(1000);

/// Records of a catalogue's shape: a child block per entry holding a name and a hash.
void ReadChildBlocks(benchmark::State& state) {
    ByteWriter writer;
    for (int32_t i = 0; i < state.range(); ++i) {
        ByteWriter entry;
        entry.WriteString("asm/hotfix/hotfix.bytes");
        entry.WriteHash({1, 2, 3, static_cast<uint32_t>(i)});
        writer.WriteChild(entry);
    }
    const Bytes bytes = writer.ToBuffer();
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        UnsafeByteReader reader(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
        uint32_t sum = 0;
        while (reader.byteAvailable() > 0) {
            // The child reader lives for one pass of this loop, and the next ReadChild moves on to
            // the following entry.
            const std::shared_ptr<IByteReader> entry = reader.ReadChild();
            sum += static_cast<uint32_t>(entry->ReadString().size()) + entry->ReadHash().m3;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}
BENCHMARK(ReadChildBlocks)->Arg(1000);

}  // namespace
}  // namespace keln
