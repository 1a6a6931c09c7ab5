#pragma once

namespace platform {

class Graphic;

/// The canvases' share of each frame. After the before-canvas hook they are fitted to the screen, laid out, their
/// dirty graphics are rebuilt, and they are drawn: a change shows in the frame in which it was made. Main thread only.
namespace CanvasUpdate {

/// Does all that now, the before-canvas hook included, except for drawing. A step that is already under way further up
/// the stack is left out.
void Force();

/// Enters the engine's frame hooks, once. Canvases and graphics see to it.
void JoinFrame();

/// For a `Graphic` that has been marked dirty.
void Enqueue(Graphic& graphic);

}  // namespace CanvasUpdate
}  // namespace platform
