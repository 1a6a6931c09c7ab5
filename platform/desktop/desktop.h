#pragma once

#include <memory>
#include <string>

#include "platform/graphics/bitmap.h"

namespace platform {

struct DesktopOptions {
    std::string title = "Keln";
    int32_t width = 1280;
    int32_t height = 720;
    /// Draws the same pixels with no display and no window.
    bool offscreen = false;
};

/// The client's place on a desktop. While it lives, frames are drawn into its window, the screen's size, the input and
/// the clipboard are that window's, sound plays through the sound device, and video players can decode. Without a
/// sound device the client runs silently. `main` owns it; there is one at a time. Main thread only.
class Desktop {
public:
    /// Throws an `Error` of one line when there is no display, or no OpenGL ES 3.
    explicit Desktop(const DesktopOptions& options);
    ~Desktop();

    /// Hands on what has happened to the window. Call it before each frame. Closing the window asks the engine to quit.
    void PumpEvents();

    /// The latest frame.
    Bitmap Screenshot();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform
