#pragma once

#include <cstdint>
#include <memory>

#include "framework/runtime/ticker/configure_data.h"
#include "framework/runtime/ticker/fps_calculate.h"
#include "framework/runtime/ticker/ticker_heap.h"
#include "framework/runtime/ticker/time_vo.h"
#include "platform/core/delegate.h"
#include "platform/graphics/camera.h"
#include "platform/math/random.h"

namespace keln {

/// The game loop. Registered on the tick centre by `Start`, each frame it runs, in this order: the scene ticker, the
/// main-thread tickers that live across scenes, those of the scene, the logic gate and its callback, one step of every
/// main-thread task and the actions handed back by workers, the post callback, the frame-rate meter, and last the
/// printing of the log lines queued since the last frame. The late list runs the late callback.
///
/// Below a logic rate of 30 logic frames fall on a grid of whole intervals counted from the first unpaused tick, and
/// a frame that covers several intervals is one logic frame; at 30 or more every unpaused frame is one. Nothing in the
/// tick catches an exception: it ends the rest of that frame's tick. Main thread only; workers reach it only through
/// `CoroutineTask::BackMainThread` and the logger's queue.
namespace GameTicker {

/// The loop's own ticker, registered on the per-frame list.
class Ticker final : public ITicker {
public:
    void Tick(double now) override;
};

/// Registered on the late list; runs the late callback and ignores `now`.
class LaterTicker final : public ITicker {
public:
    void Tick(double now) override;
};

/// Once: registers the loop on the tick centre. There is no way back.
void Start();
/// Sets the engine's time scale to 0 and stops the logic gate.
void Pause();
/// Sets the engine's time scale to 1 and opens the gate.
void Resume();
/// Setting it directly leaves the engine's time scale alone.
bool paused();
void setPaused(bool value);
/// 0.05 while paused, else 1.
float timeScale();

/// The configuration's values, else the loop's own: 100, 0.06, 300, 0.06 and 300.
int32_t frameRate();
float moveSmooth();
float moveMaxSpeed();
float bulletSmooth();
float bulletMaxSpeed();

/// The logic time and the logic frame count; the rest 0.
TimeVo GetTime();
/// Does nothing.
void ClearJobs();

int64_t frameCount();
void setFrameCount(int64_t count);
bool playing();
void setPlaying(bool value);
float averageFps();
void setAverageFps(float fps);
/// Present while set and not destroyed.
Ref<ConfigureData_Dll> config();
void setConfig(Ref<ConfigureData_Dll> configuration);
Ref<Camera> mainCamera();
void setMainCamera(Ref<Camera> camera);

Action logicCallback();
void setLogicCallback(Action callback);
Action postCallback();
void setPostCallback(Action callback);
Action lateCallback();
void setLateCallback(Action callback);

/// Seconds between logic frames.
float s_interval();
/// Negative until the first unpaused tick.
double s_logic_time();

/// For script code; the loop does not use it.
Random& systemRandom();
std::shared_ptr<Ticker> s_ticker();
std::shared_ptr<LaterTicker> s_later();
TickerHeap& mainThreadTicker();
TickerHeap& mainThreadSceneLife();
EntityTicker& sceneTicker();
FpsCalculate& m_fps();

/// The steps of the tick, with the frame's UTC time in seconds.
void internal_tick(double time);
void tick_logic(double time);
void internal_late_tick();

}  // namespace GameTicker
}  // namespace keln
