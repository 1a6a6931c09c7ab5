/*
 * Drives the game frame by frame from one static State. Start hands Ticker and LaterTicker to the
 * tick centre, and their calls arrive in internal_tick and internal_late_tick. The first refreshes
 * the logic interval, runs the three ticker lists, passes through tick_logic, which may hold the
 * logic callback back, and ends with tasks, post callback, frame rate and log. Callbacks and
 * configuration are set from outside and read afresh in each tick, so a change takes hold without
 * a restart.
 */
#include "framework/runtime/ticker/game_ticker.h"

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/ticker/ticker_center.h"
#include "framework/runtime/ticker/whole_steps.h"
#include "platform/device/frame_time.h"

namespace keln::GameTicker {
namespace {

/// The rates below which logic frames keep to a grid.
constexpr int32_t kGridBelowRate = 30;

struct State {
    State() {
        mainThreadTicker.name = "mainThreadTicker";
        mainThreadSceneLife.name = "mainThreadSceneLife";
        sceneTicker.name = "sceneTicker";
    }

    Random systemRandom;
    std::shared_ptr<Ticker> ticker = std::make_shared<Ticker>();
    std::shared_ptr<LaterTicker> later = std::make_shared<LaterTicker>();
    TickerHeap mainThreadTicker;
    TickerHeap mainThreadSceneLife;
    EntityTicker sceneTicker;
    int64_t frameCount = 0;
    bool playing = false;
    FpsCalculate fps;
    float averageFps = 0;
    Ref<ConfigureData_Dll> config;
    Action logicCallback;
    Action postCallback;
    Action lateCallback;
    Ref<Camera> mainCamera;
    // Stays 0.05 until a tick finds a configuration; afterwards it keeps the last value worked
    // out, even if the configuration goes away.
    float interval = 0.05f;
    bool paused = false;
    // Negative means that no unpaused tick has come yet; tick_logic then takes its first time as
    // the origin.
    double logicTime = -1;
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

void Ticker::Tick(double now) { internal_tick(now); }

void LaterTicker::Tick(double) { internal_late_tick(); }

void Start() {
    State& state = GetState();
    // This flag alone guards the registration: after setPlaying(false), a further Start passes
    // both tickers to the tick centre again.
    if (state.playing) return;
    TickerCenter::Add(state.ticker);
    TickerCenter::LaterTick(state.later);
    state.playing = true;
}

void Pause() {
    State& state = GetState();
    // Also returns when setPaused(true) came first, and the engine's time scale is then left as it
    // was.
    if (state.paused) return;
    Time::setTimeScale(0);
    state.paused = true;
}

void Resume() {
    State& state = GetState();
    if (!state.paused) return;
    Time::setTimeScale(1);
    state.paused = false;
}

bool paused() { return GetState().paused; }
void setPaused(bool value) { GetState().paused = value; }
float timeScale() { return GetState().paused ? 0.05f : 1; }

int32_t frameRate() {
    const Ref<ConfigureData_Dll> config = GetState().config;
    return config ? config->logicFrameRate : 100;
}
float moveSmooth() {
    const Ref<ConfigureData_Dll> config = GetState().config;
    return config ? config->moveSmooth : 0.06f;
}
float moveMaxSpeed() {
    const Ref<ConfigureData_Dll> config = GetState().config;
    return config ? config->maxSpeed : 300;
}
float bulletSmooth() {
    const Ref<ConfigureData_Dll> config = GetState().config;
    return config ? config->bulletSmooth : 0.06f;
}
float bulletMaxSpeed() {
    const Ref<ConfigureData_Dll> config = GetState().config;
    return config ? config->bulletMaxSpeed : 300;
}

TimeVo GetTime() {
    const State& state = GetState();
    return {.time = state.logicTime, .frame = state.frameCount};
}

void ClearJobs() {}

int64_t frameCount() { return GetState().frameCount; }
void setFrameCount(int64_t count) { GetState().frameCount = count; }
bool playing() { return GetState().playing; }
void setPlaying(bool value) { GetState().playing = value; }
float averageFps() { return GetState().averageFps; }
void setAverageFps(float fps) { GetState().averageFps = fps; }
Ref<ConfigureData_Dll> config() { return GetState().config; }
void setConfig(Ref<ConfigureData_Dll> configuration) { GetState().config = configuration; }
Ref<Camera> mainCamera() { return GetState().mainCamera; }
void setMainCamera(Ref<Camera> camera) { GetState().mainCamera = camera; }

Action logicCallback() { return GetState().logicCallback; }
void setLogicCallback(Action callback) { GetState().logicCallback = std::move(callback); }
Action postCallback() { return GetState().postCallback; }
void setPostCallback(Action callback) { GetState().postCallback = std::move(callback); }
Action lateCallback() { return GetState().lateCallback; }
void setLateCallback(Action callback) { GetState().lateCallback = std::move(callback); }

float s_interval() { return GetState().interval; }
double s_logic_time() { return GetState().logicTime; }

Random& systemRandom() { return GetState().systemRandom; }
std::shared_ptr<Ticker> s_ticker() { return GetState().ticker; }
std::shared_ptr<LaterTicker> s_later() { return GetState().later; }
TickerHeap& mainThreadTicker() { return GetState().mainThreadTicker; }
TickerHeap& mainThreadSceneLife() { return GetState().mainThreadSceneLife; }
EntityTicker& sceneTicker() { return GetState().sceneTicker; }
FpsCalculate& m_fps() { return GetState().fps; }

void internal_tick(double time) {
    State& state = GetState();
    if (const Ref<ConfigureData_Dll> config = state.config) {
        // Worked out before the logic gate uses it: a rate of 20 gives 0.05 s, and a rate changed
        // between ticks applies from the next one.
        state.interval = 1.0f / static_cast<float>(config->logicFrameRate);
    }
    state.sceneTicker.Execute(time);
    state.mainThreadTicker.Execute(time);
    state.mainThreadSceneLife.Execute(time);
    // Pausing holds back this step alone; the lists above and the tasks below go on.
    tick_logic(time);
    CoroutineTask::Update();
    // A copy: the callback may replace itself.
    if (const Action post = state.postCallback) post();
    state.averageFps = state.fps.MoveNext();
    GlobalLogger::Release();
}

void tick_logic(double time) {
    State& state = GetState();
    // logicTime stands still while time runs on, so on the grid the first logic frame after a
    // pause covers the whole pause.
    if (state.paused) return;
    // On the grid the first tick only sets the origin: no whole interval has passed, so it returns
    // below.
    if (state.logicTime < 0) state.logicTime = time;
    const Ref<ConfigureData_Dll> config = state.config;
    if (config && config->logicFrameRate < kGridBelowRate) {
        const int32_t steps = WholeSteps(time - state.logicTime, state.interval);
        if (steps < 1) return;
        // With an interval of 0.05, a logicTime of 10.00 and a time of 10.12, steps is 2 and
        // logicTime becomes 10.10; the other 0.02 counts towards the next logic frame.
        state.logicTime = AdvanceGrid(state.logicTime, state.interval, steps);
    } else {
        state.logicTime = time;
    }
    // Counted before the callback, which therefore sees its own frame's number in GetTime: 1 in
    // the first, unless setFrameCount was used.
    ++state.frameCount;
    if (const Action logic = state.logicCallback) logic();
}

void internal_late_tick() {
    if (const Action late = GetState().lateCallback) late();
}

}  // namespace keln::GameTicker
