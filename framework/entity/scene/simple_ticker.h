#pragma once

#include <memory>

#include "framework/foundation/vocabulary.h"
#include "framework/runtime/ticker/ticker_heap.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// Ticks its own list of tickers late in every frame, with the frame's system time in seconds. Made concrete by the
/// code that places it. Main thread only.
class SimpleTicker_Dll : public Behaviour {
public:
    /// Null and a ticker already listed are ignored. A removal during a pass takes effect after it.
    void Add(std::shared_ptr<ITicker> ticker) { _heap.Add(std::move(ticker)); }
    void Remove(const std::shared_ptr<ITicker>& ticker) { _heap.Remove(ticker); }

    TickerHeap _heap;

protected:
    SimpleTicker_Dll() = default;

private:
    void OnLateUpdate() override;
};

}  // namespace keln
