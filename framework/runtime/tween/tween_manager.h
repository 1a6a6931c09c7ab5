#pragma once

#include <cstdint>
#include <memory>

#include "framework/runtime/ticker/update_list.h"
#include "framework/runtime/tween/tween_core.h"

namespace keln {

/// Steps every played tween once a frame. Its first use places it on the tick centre's per-frame list, which ticks it
/// with the frame's UTC time in seconds.
///
/// The list co-owns the tweens in it, since a played tween often has no other owner. A tween taken out outside a pass
/// leaves at once; one taken out during a pass stays held, unstepped, until that pass has ended, so that nothing is
/// destroyed while its own step or callback runs. `Add`, `Remove` and
/// the pass share one re-entrant lock: another thread waits for the pass to end, and code inside the pass may add and
/// remove tweens. Adding and removing cost the same whatever the list's length.
namespace TweenManager {

/// The manager's list. Its elements keep their slot, roughly, so that it finds them without a walk.
class Heap final : public UpdateList<ITweenUpdatable, double> {
public:
    Heap() : UpdateList("TweenManager") {}

    /// Null and an element already there are ignored. One taken out during the running pass comes back at the end,
    /// and that pass does not step it.
    void Put(const Item& tween);
    /// The element leaves: outside a pass its slot goes at once and the list's hold is returned; during a pass it is
    /// not stepped again and goes when the pass has ended.
    Item Take(ITweenUpdatable& tween);
    /// After the outermost pass: drops what was taken out during it.
    void DropLeaving();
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
    /// Drops the slot of an element that was taken out during a pass.
    void Drop(int32_t index);

    // The first slot the running pass emptied, or −1.
    int32_t firstHole_ = -1;
    // Passes running, one inside another when a tick runs from inside a step.
    int32_t passes_ = 0;
    // Elements taken out during a pass and not yet dropped.
    int32_t leavingCount_ = 0;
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
