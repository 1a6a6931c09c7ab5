#include "framework/runtime/ticker/ticker_center.h"

#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/foundation/runtime/system_time.h"

namespace keln::TickerCenter {
namespace {

struct State {
    TickerHeap update;
    TickerHeap later;
    Ref<ticker> updator;
};

State& GetState() {
    static State state;
    return state;
}

State& Placed() {
    State& state = GetState();
    if (!state.updator) state.updator = SceneObjectUtils::longLiveObject()->AddComponent<ticker>();
    return state;
}

}  // namespace

void ticker::OnUpdate() { tick(); }

void ticker::OnLateUpdate() { lateTick(); }

void ticker::OnQuit() { SystemTime::setApplicationQuit(true); }

void Add(std::shared_ptr<ITicker> t) { Placed().update.Add(std::move(t)); }

void LaterTick(std::shared_ptr<ITicker> t) { Placed().later.Add(std::move(t)); }

void tick() {
    State& state = Placed();
    SystemTime::Update();
    state.update.Execute(SystemTime::GetTime());
}

void lateTick() { Placed().later.Execute(SystemTime::GetTime()); }

TickerHeap& s_update() { return Placed().update; }

TickerHeap& s_later() { return Placed().later; }

Ref<ticker> m_updator() { return Placed().updator; }

}  // namespace keln::TickerCenter
