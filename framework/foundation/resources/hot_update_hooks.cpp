#include "framework/foundation/resources/hot_update_hooks.h"

namespace keln::HotUpdateHooks {
namespace {

void PutLittleEndian(int64_t value, uint8_t* into) {
    auto bits = static_cast<uint64_t>(value);
    for (int at = 0; at < 8; ++at, bits >>= 8) into[at] = static_cast<uint8_t>(bits);
}

}  // namespace

Delegate<int64_t(int64_t)>& ResourceTarget() {
    static Delegate<int64_t(int64_t)> hook;
    return hook;
}

Delegate<bool(int64_t)>& NeedsRotate() {
    static Delegate<bool(int64_t)> hook;
    return hook;
}

Delegate<Routine(Value, Routine)>& LoadAssets() {
    static Delegate<Routine(Value, Routine)> hook;
    return hook;
}

int64_t SelectResourceTarget(int64_t current) {
    const Delegate<int64_t(int64_t)> hook = ResourceTarget();
    return hook ? hook(current) : current;
}

Bytes PackResourceTarget(int64_t current, int64_t sdk) {
    Bytes packed(16);
    PutLittleEndian(SelectResourceTarget(current), packed.data());
    PutLittleEndian(sdk, packed.data() + 8);
    return packed;
}

bool ForceResourceRotate(int64_t target) {
    const Delegate<bool(int64_t)> hook = NeedsRotate();
    return hook ? hook(target) : false;
}

Routine WrapLoadAssets(Routine routine, Value task) {
    const Delegate<Routine(Value, Routine)> hook = LoadAssets();
    return hook ? hook(std::move(task), std::move(routine)) : routine;
}

}  // namespace keln::HotUpdateHooks
