#include "framework/runtime/ticker/ticker_heap.h"

#include "framework/runtime/ticker/whole_steps.h"

namespace keln {

void TickerHeap::OnExecute(std::vector<Item>& queue, double now) {
    if (_interval > 0) {
        if (_lastTime < 0) _lastTime = now;
        const int32_t steps = WholeSteps(now - _lastTime, _interval);
        if (steps < 1) return;
        now = AdvanceGrid(_lastTime, _interval, steps);
        _lastTime = now;
    }
    Walk(queue, pause, [now](ITicker& ticker) { ticker.Tick(now); });
}

void EntityTicker::OnExecute(std::vector<Item>& queue, double now) {
    Walk(queue, pause, [now](IComplexEntity& entity) { entity.Tick(now); });
}

}  // namespace keln
