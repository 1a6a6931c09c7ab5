#pragma once

#include <cstdint>
#include <memory>

#include "framework/runtime/ticker/update_list.h"
#include "framework/runtime/tween/tween_core.h"

namespace keln {

/// Steps every played tween once a frame. Its first use places it on the tick centre's per-frame list, which ticks it
/// with the frame's UTC time in seconds.
///
/// The list co-owns the tweens in it, since a played tween often has no other owner. A tween taken out stays held
/// until the next pass drops it, so that nothing is destroyed while its own step or callback runs. `Add`, `Remove` and
/// the pass share one re-entrant lock: another thread waits for the pass to end, and code inside the pass may add and
/// remove tweens. Adding and removing cost the same whatever the list's length.
namespace TweenManager {

/// The manager's list. Its elements keep their slot, roughly, so that it finds them without a walk.
class Heap final : public UpdateList<ITweenUpdatable, double> {
public:
    Heap() : UpdateList("TweenManager") {}

    /// Null and an element already there are ignored. An element taken out since the last pass stays where it was,
    /// unless a pass is running, which then first steps it in the next.
    void Put(const Item& tween);
    /// The element leaves: it is not stepped again, and the next pass drops it.
    void Take(ITweenUpdatable& tween);
    bool Holds(const ITweenUpdatable& tween) const;
    /// The elements that have not been taken out.
    int32_t live() const;
    /// After a pass that dropped elements: tells those behind the first hole where they sit now.
    void Reindex();

protected:
    int32_t IndexOf(const Item& t) const override;
    void OnExecute(std::vector<Item>& queue, double now) override;

private:
    int32_t Locate(const ITweenUpdatable& tween) const;

    // The first slot the running pass emptied, or −1.
    int32_t firstHole_ = -1;
    // Passes running, one inside another when a tick runs from inside a step.
    int32_t passes_ = 0;
};

void Add(std::shared_ptr<ITweenUpdatable> tween);
void Remove(ITweenUpdatable& tween);
/// Sets the delta and the time, then steps each tween that was in the list when the pass began, in order. A tween
/// added during the pass is first stepped at the next. An exception ends the pass and reaches the caller.
void Tick(double time);

/// Whether `tween` is being stepped, and how many are.
bool Contains(const ITweenUpdatable& tween);
int32_t count();

}  // namespace TweenManager
}  // namespace keln
