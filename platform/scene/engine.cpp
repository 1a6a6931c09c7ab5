/*
 * Drives the process through its phases by calling the hooks, the behaviour lists and the routine
 * scheduler in a fixed order. One State holds the hooks and the flags. RunFrame and Shutdown both
 * hold insideFrame and end in ClearAwayDestroyed, so memory is reclaimed there only after the
 * handlers of that stretch have returned.
 */
#include "platform/scene/engine.h"

#include "platform/core/error.h"
#include "platform/core/object_table.h"
#include "platform/core/scope_exit.h"
#include "platform/core/thread_pool.h"
#include "platform/device/frame_time.h"
#include "platform/device/preferences.h"
#include "platform/net/http.h"
#include "platform/scene/behaviour_lists.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"

namespace platform::Engine {
namespace {

struct State {
    // Sized from the last enumerator: AfterFirstScene is 2, which gives 3 slots, and Draw is 5,
    // which gives 6. A hook added after either one must replace it here.
    Event<> startHooks[static_cast<int>(StartHook::AfterFirstScene) + 1];
    Event<> frameHooks[static_cast<int>(FrameHook::Draw) + 1];
    bool insideFrame = false;
    bool paused = false;
    bool quitRequested = false;
};

State& GetState() {
    static State state;
    return state;
}

/// Guards the stretches that end by reclaiming memory, which no handler further up the stack would survive.
auto EnterFrame() {
    // A refused call leaves the flag true and makes no ScopeExit, so clearing it remains the task
    // of the frame that is already running.
    if (std::exchange(GetState().insideFrame, true)) throw InvalidOperationError("A frame is already running");
    return ScopeExit([] { GetState().insideFrame = false; });
}

void ClearAwayDestroyed() {
    // The order matters: destruction stops the behaviours, the sweep then takes them off the
    // lists, and after that no list points into the memory that Reclaim frees.
    ObjectTable::Get().DestroyDoomed();
    BehaviourLists::Get().Sweep();
    ObjectTable::Get().Reclaim();
}

void DestroyEverything() {
    // Services on persistent objects outlast the scenes that use them, and both outlast their data.
    for (const Ref<Scene> scene : Scene::Loaded()) DestroyImmediate(scene);
    for (const Ref<Scene> scene : AllObjects<Scene>()) DestroyImmediate(scene);
    for (const Ref<Object> object : AllObjects<Object>()) DestroyImmediate(object);
}

}  // namespace

Event<>& Hook(StartHook hook) { return GetState().startHooks[static_cast<int>(hook)]; }

Event<>& Hook(FrameHook hook) { return GetState().frameHooks[static_cast<int>(hook)]; }

void Start(const Action& loadFirstScene) {
    Hook(StartHook::SubsystemRegistration).InvokeGuarded();
    Hook(StartHook::BeforeFirstScene).InvokeGuarded();
    loadFirstScene();
    Hook(StartHook::AfterFirstScene).InvokeGuarded();
}

void RunFrame() {
    const auto frame = EnterFrame();
    BehaviourLists& behaviours = BehaviourLists::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();

    Time::BeginFrame();
    Hook(FrameHook::Input).InvokeGuarded();
    // May run several times in a frame or not at all. A behaviour joins the step lists in Start,
    // so one first enabled by the input hook gets its first fixed step in the next frame at the
    // earliest.
    while (Time::TakeFixedStep()) {
        behaviours.FixedStep();
        routines.Resume(RoutineScheduler::Point::FixedStep);
    }
    behaviours.Start();
    behaviours.Update();
    routines.Resume(RoutineScheduler::Point::Update);
    Hook(FrameHook::Animation).InvokeGuarded();
    behaviours.LateUpdate();
    Hook(FrameHook::BeforeCanvas).InvokeGuarded();
    Hook(FrameHook::Layout).InvokeGuarded();
    Hook(FrameHook::GraphicRebuild).InvokeGuarded();
    Hook(FrameHook::Draw).InvokeGuarded();
    routines.Resume(RoutineScheduler::Point::EndOfFrame);
    ClearAwayDestroyed();
}

void SetPaused(bool paused) {
    if (std::exchange(GetState().paused, paused) == paused) return;
    BehaviourLists::Get().Pause(paused);
    if (paused) Preferences::Save();
}

void RequestQuit() { GetState().quitRequested = true; }

bool quitRequested() { return GetState().quitRequested; }

void Shutdown() {
    const auto frame = EnterFrame();
    // Makes quitRequested true for the handlers that run below.
    RequestQuit();
    // First, so that nobody who joins a worker below waits for a server.
    Http::Shutdown();
    BehaviourLists::Get().Quit();
    DestroyEverything();
    ThreadPool::Shutdown();
    // Comes after the quit and destroy notifications, so that preferences set in them are saved
    // too.
    Preferences::Save();
    ClearAwayDestroyed();
}

}  // namespace platform::Engine
