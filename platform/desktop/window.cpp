/*
 * Opens the SDL window with its GL context and converts between window points and screen pixels.
 * `VideoSystem` starts SDL's video before the window and context are made, and as members are
 * destroyed in reverse, it shuts down after them. `PublishSize` must follow a resize, because both
 * conversions take the pixel size from `Screen` but ask SDL for the points.
 */
#include "platform/desktop/window.h"

#include <SDL.h>
#include <fmt/core.h>

#include "platform/core/error.h"
#include "platform/graphics/screen.h"

namespace platform {
namespace {

[[noreturn]] void ThrowNoGl() { throw Error(fmt::format("OpenGL ES 3 is not available: {}", SDL_GetError())); }

/// With no display SDL falls back on a driver that shows nothing, whose window nobody could ever close.
bool FellBackOnNoDisplay() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // A driver named by the hint, which SDL also reads from the environment, was asked for and is
    // accepted.
    return !SDL_GetHint(SDL_HINT_VIDEODRIVER) && (driver == "offscreen" || driver == "dummy");
}

SDL_Window* OpenWindow(const DesktopOptions& options) {
    RequirePictureSize(options.width, options.height);
    // SDL reads these attributes when it creates the window and the context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) ThrowNoGl();
    return window;
}

}  // namespace

Window::VideoSystem::VideoSystem(bool offscreen) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) throw InvalidOperationError("A window is open already");
    // Drops the override that an earlier offscreen window may have left. The hints have to be in
    // place before video starts.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Long compositions then arrive whole, as `SDL_TEXTEDITING_EXT`.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // The click that brings the window to the front also counts as a click inside it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw Error(fmt::format("The display cannot be opened: {}", SDL_GetError()));
    }
    if (FellBackOnNoDisplay()) {
        // The destructor does not run when its constructor throws, so video is shut down here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("There is no display to open a window on");
    }
}

Window::VideoSystem::~VideoSystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Audio may still be running; SDL as a whole ends only once no subsystem is left.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

Window::Window(const DesktopOptions& options)
    : offscreen_(options.offscreen),
      video_(options.offscreen),
      window_(OpenWindow(options), SDL_DestroyWindow),
      context_(SDL_GL_CreateContext(window_.get()), SDL_GL_DeleteContext) {
    if (!context_) ThrowNoGl();
    // Swaps wait for the display's refresh. This needs the context that was made current on
    // creation.
    SDL_GL_SetSwapInterval(1);
    PublishSize();
}

void Window::PublishSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_.get(), &width, &height);
    Screen::SetSize(width, height);
}

void Window::Present() const { SDL_GL_SwapWindow(window_.get()); }

// Scales and flips: with 800 by 600 points on 1600 by 1200 pixels, (100, 50) becomes (200, 1100),
// and `FromScreen` turns that back.
Vector2 Window::ToScreen(Vector2 point) const {
    const Vector2 points = sizeInPoints(), pixels = Screen::size();
    return {point.x * (pixels.x / points.x), (points.y - point.y) * (pixels.y / points.y)};
}

Vector2 Window::FromScreen(Vector2 pixel) const {
    const Vector2 points = sizeInPoints(), pixels = Screen::size();
    return {pixel.x * (points.x / pixels.x), (pixels.y - pixel.y) * (points.y / pixels.y)};
}

Vector2 Window::sizeInPoints() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    // At least 1, so that `ToScreen` never divides by zero.
    return {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

}  // namespace platform
