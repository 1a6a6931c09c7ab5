#pragma once

#include <string>

#include "framework/runtime/ticker/entity.h"
#include "framework/runtime/ticker/ticker.h"
#include "framework/runtime/ticker/update_list.h"

namespace keln {

/// A list of tickers that every pass ticks in order with the pass's time, unless it is paused. With an interval it
/// ticks only on a grid of whole intervals counted from its first pass, and hands the tickers the grid time. Main
/// thread only.
class TickerHeap : public UpdateList<ITicker, double> {
public:
    TickerHeap() = default;
    /// Seconds; 0 or less means every pass.
    explicit TickerHeap(float interval) : _interval(interval) {}

    /// Holds every pass until it is cleared. Set from inside a `Tick`, it ends the pass after that ticker.
    bool pause = false;

protected:
    void OnExecute(std::vector<Item>& queue, double now) override;

private:
    float _interval = 0;
    double _lastTime = -1;
};

/// The scene ticker: the complex entities of the scene, ticked in the order they were added, first thing in each game
/// tick. Main thread only.
class EntityTicker : public UpdateList<IComplexEntity, double> {
public:
    EntityTicker() = default;

    bool pause = false;

protected:
    void OnExecute(std::vector<Item>& queue, double now) override;
};

}  // namespace keln
