#pragma once

#include <memory>

#include "framework/runtime/ticker/ticker_heap.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// The one entry of the engine's frame: a component on the long-lived object "LongLive Base" that forwards each
/// frame's update to the per-frame list and each late update to the late list, both with the frame's UTC time. The
/// game ticker and the tween manager sit on the per-frame list, in the order they first registered. Main thread only.
///
/// The first use of any member places the component, and again after it has been destroyed.
namespace TickerCenter {

/// The component. It has no fields; it marks the application's quit in `SystemTime`.
class ticker final : public Behaviour {
private:
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnQuit() override;
};

/// Null and a ticker already there are ignored.
void Add(std::shared_ptr<ITicker> t);
void LaterTick(std::shared_ptr<ITicker> t);

/// The frame step: `SystemTime::Update`, then one pass of the per-frame list.
void tick();
/// The late step: one pass of the late list, with the same time as the frame step.
void lateTick();

TickerHeap& s_update();
TickerHeap& s_later();
Ref<ticker> m_updator();

}  // namespace TickerCenter
}  // namespace keln
