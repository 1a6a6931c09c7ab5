#pragma once

#include <fmt/core.h>

#include <cstdlib>
#include <string>

#include "platform/core/atomic_file.h"
#include "platform/desktop/desktop.h"
#include "tests/support/driven_frames.h"

namespace keln::drawing_test {

/// A screen to draw at: a desktop's or a phone's.
struct ScreenSize {
    int width;
    int height;
};

/// A few frames, so that layout and rebuilds settle, and then what the driver drew.
inline platform::Bitmap SettledFrame(platform::Desktop& desktop) {
    for (int i = 0; i < 3; ++i) {
        desktop.PumpEvents();
        support::RunFrames(1);
    }
    return desktop.Screenshot();
}

/// For the eye: KELN_TEST_PICTURES names a folder to keep the pictures in.
inline void KeepPicture(const platform::Bitmap& picture, const std::string& name, ScreenSize size) {
    const char* folder = std::getenv("KELN_TEST_PICTURES");
    if (!folder) return;
    platform::WriteFileAtomically(fmt::format("{}/{}-{}x{}.png", folder, name, size.width, size.height),
                                  picture.EncodePng());
}

}  // namespace keln::drawing_test
