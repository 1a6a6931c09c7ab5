#pragma once

#include "platform/core/event.h"

namespace platform {

/// The life of the process: start, frames, pause and the end. The program's `main` drives it. Main thread only.
///
/// An exception from a hook or a notification is logged, and the rest still runs.
namespace Engine {

/// In their order.
enum class StartHook { SubsystemRegistration, BeforeFirstScene, AfterFirstScene };

/// Where other facilities take their turn in the frame. In their order; see `RunFrame`.
enum class FrameHook { Input, Animation, BeforeCanvas, Layout, GraphicRebuild, Draw };

Event<>& Hook(StartHook hook);
Event<>& Hook(FrameHook hook);

/// Runs the start hooks around `loadFirstScene`, whose exception reaches the caller.
void Start(const Action& loadFirstScene);

/// Input, fixed steps, start, update, routines, animation, late update, before-canvas, layout, graphic rebuilds,
/// drawing, deferred destruction. Throws when called from inside a frame.
void RunFrame();

/// The application has gone to the background or come back. Pausing saves the preferences, since a paused process may
/// be killed without a word.
void SetPaused(bool paused);

/// Asks `main` to stop running frames.
void RequestQuit();
bool quitRequested();

/// Aborts the HTTP calls, sends the quit notification, destroys every object, stops the thread pool and saves the
/// preferences. Not from inside a frame.
void Shutdown();

}  // namespace Engine
}  // namespace platform
