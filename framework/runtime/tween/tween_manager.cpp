#include "framework/runtime/tween/tween_manager.h"

#include <algorithm>
#include <mutex>

#include "framework/foundation/runtime/system_time.h"
#include "framework/runtime/ticker/ticker_center.h"
#include "platform/core/scope_exit.h"
#include "platform/device/clock.h"

namespace keln::TweenManager {
namespace {

/// The one object that the tick centre ticks.
class Ticker final : public ITicker {
public:
    void Tick(double now) override { TweenManager::Tick(now); }
};

struct State {
    std::recursive_mutex m_root;
    Heap m_heap;
};

using detail::clock;

State& Started() {
    static State state;
    if (!clock.placed) {
        // Should the tick centre refuse, the next use tries again.
        TickerCenter::Add(std::make_shared<Ticker>());
        clock.placed = true;
    }
    return state;
}

}  // namespace

int32_t Heap::Locate(const ITweenUpdatable& tween) const {
    if (tween.heapSlot_ < 0) return -1;
    const std::span<const Item> slots = this->slots();
    for (int32_t index = std::min(tween.heapSlot_, static_cast<int32_t>(slots.size()) - 1); index >= 0; --index) {
        if (slots[static_cast<size_t>(index)].get() == &tween) return index;
    }
    return -1;
}

int32_t Heap::IndexOf(const Item& t) const { return t ? Locate(*t) : -1; }

bool Heap::Holds(const ITweenUpdatable& tween) const { return !tween.leaving_ && Locate(tween) >= 0; }

int32_t Heap::live() const {
    return static_cast<int32_t>(
        std::count_if(begin(), end(), [](const Item& slot) { return slot && !slot->leaving_; }));
}

void Heap::Put(const Item& tween) {
    if (!tween) return;
    if (const int32_t index = Locate(*tween); index >= 0) {
        if (!tween->leaving_) return;
        if (passes_ == 0) {
            // Left over from a pass that threw.
            tween->leaving_ = false;
            --leavingCount_;
            return;
        }
        // Taken out, and put back while a pass runs: it comes back as new, at the end, so that the pass does not
        // step it, as it steps no tween added during it.
        Drop(index);
    }
    const int32_t slot = size();
    if (Add(tween)) {
        tween->heapSlot_ = slot;
        tween->leaving_ = false;
    }
}

Heap::Item Heap::Take(ITweenUpdatable& tween) {
    const int32_t index = Locate(tween);
    if (index < 0) return nullptr;
    if (passes_ > 0) {
        // A pass may be inside this tween's step: it keeps its slot, unstepped, until the pass drops it.
        if (!std::exchange(tween.leaving_, true)) ++leavingCount_;
        return nullptr;
    }
    tween.heapSlot_ = -1;
    Item removed = Remove(index);
    if (firstHole_ < 0 || index < firstHole_) firstHole_ = index;
    Reindex();
    return removed;
}

void Heap::DropLeaving() {
    if (passes_ > 0 || leavingCount_ == 0) return;
    for (int32_t index = size() - 1; index >= 0 && leavingCount_ > 0; --index) {
        const Item& slot = slots()[static_cast<size_t>(index)];
        if (slot && slot->leaving_) Drop(index);
    }
    // A list cleared meanwhile took its leaving elements with it.
    leavingCount_ = 0;
    Reindex();
}

void Heap::Drop(int32_t index) {
    ITweenUpdatable& tween = *slots()[static_cast<size_t>(index)];
    tween.leaving_ = false;
    tween.heapSlot_ = -1;
    --leavingCount_;
    if (firstHole_ < 0 || index < firstHole_) firstHole_ = index;
    Remove(index);
}

void Heap::OnExecute(std::vector<Item>& queue, double) {
    ++passes_;
    const ScopeExit ended([this] { --passes_; });
    const size_t count = queue.size();
    for (size_t index = 0; index < count; ++index) {
        if (passEnded() || index >= queue.size()) return;
        // No reference is taken for the step: a tween taken out keeps its slot until it is dropped here, before its
        // step would come, so none is destroyed while it runs.
        ITweenUpdatable* const tween = queue[index].get();
        if (!tween) continue;
        if (tween->leaving_) {
            Drop(static_cast<int32_t>(index));
            continue;
        }
        tween->heapSlot_ = static_cast<int32_t>(index);
        tween->Update();
    }
}

void Heap::Reindex() {
    if (firstHole_ < 0) return;
    const std::span<const Item> slots = this->slots();
    for (size_t index = static_cast<size_t>(firstHole_); index < slots.size(); ++index) {
        // A tick from inside a pass finds the outer pass's holes still there.
        if (slots[index]) slots[index]->heapSlot_ = static_cast<int32_t>(index);
    }
    firstHole_ = -1;
}

void Add(std::shared_ptr<ITweenUpdatable> tween) {
    State& state = Started();
    const std::lock_guard lock(state.m_root);
    state.m_heap.Put(tween);
}

void Remove(ITweenUpdatable& tween) {
    State& state = Started();
    // The list's hold ends after the lock, so that a tween that goes with it is destroyed outside.
    std::shared_ptr<ITweenUpdatable> removed;
    const std::lock_guard lock(state.m_root);
    removed = state.m_heap.Take(tween);
}

void Tick(double time) {
    State& state = Started();
    if (clock.prev <= 0) clock.prev = time;
    clock.delta = static_cast<float>(time - clock.prev);
    clock.currentTime = time;
    clock.prev = time;
    clock.ticked = true;
    const std::lock_guard lock(state.m_root);
    state.m_heap.Execute(time);
    // What the pass took out behind its walk goes now, not a tick later.
    state.m_heap.DropLeaving();
    // Without this a tween stopped after a frame in which many ended would look for its slot past all of them.
    state.m_heap.Reindex();
}

namespace detail {

constinit Clock clock;

void Place() { Started(); }

double FrameTime() { return SystemTime::GetFrame() > 0 ? SystemTime::GetTime() : platform::Clock::utcSeconds(); }

}  // namespace detail

bool Contains(const ITweenUpdatable& tween) {
    State& state = Started();
    const std::lock_guard lock(state.m_root);
    return state.m_heap.Holds(tween);
}

int32_t count() {
    State& state = Started();
    const std::lock_guard lock(state.m_root);
    return state.m_heap.live();
}

}  // namespace keln::TweenManager
