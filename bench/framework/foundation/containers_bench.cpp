/*
 * Times lookups in the concurrent-style map and the get and return cycle of several pools, with
 * plain standard-library counterparts for the map and the object pool. Each benchmark does its
 * setup first and creates the allocation report just before the loop, so filling a map or warming
 * a pool falls outside the report's lifetime. The pool benchmarks hand back what they took within
 * the same iteration, so one object at a time is in use.
 */
#include <benchmark/benchmark.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "bench/support/allocation_report.h"
#include "framework/foundation/containers/cache_pool.h"
#include "framework/foundation/containers/hash_map.h"
#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/containers/object_pool.h"

namespace keln {
namespace {

constexpr int32_t kKeys = 1000;

/// Keys spread like the ids of game records, looked up in an order unrelated to their slots.
std::vector<int32_t> LookupOrder() {
    std::vector<int32_t> keys;
    // 7919 shares no factor with 13,000, so the 1,000 keys are all distinct: they begin 0, 7919,
    // 2838, 10757. The unsigned product stays below 8 million and cannot overflow.
    for (int32_t i = 0; i < kKeys; ++i) keys.push_back(static_cast<int32_t>((i * 7919u) % (kKeys * 13u)));
    return keys;
}

/// Budget: at most 1.5 times the locked standard map, the baseline below.
void HashMapLookup(benchmark::State& state) {
    HashMap<int32_t, int32_t> map;
    const std::vector<int32_t> keys = LookupOrder();
    for (int32_t key : keys) map.Add(key, key);
    size_t next = 0;
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        int32_t value = 0;
        benchmark::DoNotOptimize(map.TryGet(keys[next], value));
        benchmark::DoNotOptimize(value);
        // Wraps to the first key by comparison, which keeps a division out of the timed loop.
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(HashMapLookup);

void LockedUnorderedMapLookup(benchmark::State& state) {
    std::mutex mutex;
    std::unordered_map<int32_t, int32_t> map;
    const std::vector<int32_t> keys = LookupOrder();
    for (int32_t key : keys) map.emplace(key, key);
    size_t next = 0;
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        int32_t value = 0;
        {
            // The lock covers just the search and the copy of the value, and is released before
            // the result is handed to the benchmark library.
            const std::lock_guard lock(mutex);
            const auto found = map.find(keys[next]);
            if (found != map.end()) value = found->second;
        }
        benchmark::DoNotOptimize(value);
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(LockedUnorderedMapLookup);

struct Record {
    int32_t fields[8] = {};
};

/// Budget: no allocation once warm. Making and dropping the object is the baseline.
void ObjectPoolGetRelease(benchmark::State& state) {
    ObjectPool<Record> pool;
    // One get and release before the report leaves an object for the loop to reuse.
    pool.Release(pool.Get());
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        auto item = pool.Get();
        benchmark::DoNotOptimize(item.get());
        // Ownership is moved back, so no second reference to the item remains here.
        pool.Release(std::move(item));
    }
}
BENCHMARK(ObjectPoolGetRelease);

void MakeShared(benchmark::State& state) {
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(std::make_shared<Record>().get());
}
BENCHMARK(MakeShared);

/// Budget: no allocation once warm.
void ListPoolGetRelease(benchmark::State& state) {
    // The pool is reached through static calls, so this warm-up also serves later runs of the
    // benchmark.
    ListPool<int32_t>::Release(ListPool<int32_t>::Get());
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        auto list = ListPool<int32_t>::Get();
        list->push_back(1);
        ListPool<int32_t>::Release(list);
    }
}
BENCHMARK(ListPoolGetRelease);

/// Budget: no allocation once warm; a scratch list for one scope.
void RecycleListScope(benchmark::State& state) {
    { RecycleListVO<int32_t>().list().push_back(1); }
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        // The list is borrowed for the scope of scratch, so every iteration includes both taking
        // it and giving it back.
        RecycleListVO<int32_t> scratch;
        scratch.list().push_back(1);
        benchmark::DoNotOptimize(scratch.list().data());
    }
}
BENCHMARK(RecycleListScope);

struct Wait : IRecycle {
    // A new object starts with seconds at 1 and a reset one has 0, so the two states can be told
    // apart.
    void Reset() override { seconds = 0; }
    float seconds = 1;
};

/// Budget: no allocation once warm.
void CachePoolGetBack(benchmark::State& state) {
    CachePool<Wait> pool(10, 10);
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        auto item = pool.Get();
        benchmark::DoNotOptimize(item.get());
        pool.Back(std::move(item));
    }
}
BENCHMARK(CachePoolGetBack);

}  // namespace
}  // namespace keln
