#pragma once

#include <memory>

#include "platform/desktop/desktop.h"

struct SDL_Window;

namespace platform {

/// A window whose OpenGL ES 3 context is current on the main thread for as long as it lives.
class Window {
public:
    explicit Window(const DesktopOptions& options);

    /// Brings `Screen` up to the window's size in pixels.
    void PublishSize() const;
    /// Shows what has been drawn into the default framebuffer.
    void Present() const;

    /// Between the window system's points, which count from the upper left, and screen pixels.
    Vector2 ToScreen(Vector2 point) const;
    Vector2 FromScreen(Vector2 pixel) const;

    bool isOffscreen() const { return offscreen_; }

private:
    struct VideoSystem {
        explicit VideoSystem(bool offscreen);
        VideoSystem(const VideoSystem&) = delete;
        ~VideoSystem();
    };

    Vector2 sizeInPoints() const;

    bool offscreen_;
    VideoSystem video_;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_;
    std::unique_ptr<void, void (*)(void*)> context_;
};

}  // namespace platform
