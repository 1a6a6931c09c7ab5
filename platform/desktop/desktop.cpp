/*
 * Puts the desktop's window, drawing, input, sound and video together, and installs sound and
 * video for the rest of the program while it lives; event pumping and screenshots go to the part
 * concerned.
 */
#include "platform/desktop/desktop.h"

#include "platform/desktop/av_video.h"
#include "platform/desktop/gl/gl_device.h"
#include "platform/desktop/input_feed.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/window.h"

namespace platform {

/// Each needs those before it.
struct Desktop::Parts {
    explicit Parts(const DesktopOptions& options) : window(options), device(window), input(window) {
        if (audio.isOpen()) AudioDevice::Install(&audio);
        VideoDecoding::Install(&video);
    }
    ~Parts() {
        // Uninstalled here because the members are destroyed only after this body has run.
        AudioDevice::Install(nullptr);
        VideoDecoding::Install(nullptr);
    }

    Window window;
    GlDevice device;
    InputFeed input;
    SdlAudio audio;
    AvVideo video;
};

Desktop::Desktop(const DesktopOptions& options) : parts_(std::make_unique<Parts>(options)) {}

Desktop::~Desktop() = default;

void Desktop::PumpEvents() { parts_->input.Pump(); }

Bitmap Desktop::Screenshot() { return parts_->device.ReadPixels(nullptr); }

}  // namespace platform
