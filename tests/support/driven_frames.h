#pragma once

#include "platform/device/clock.h"
#include "platform/register_types.h"
#include "platform/scene/engine.h"

namespace support {

/// Starts the platform with its clocks in the test's hands.
inline void StartDrivenPlatform() {
    platform::RegisterTypes();
    platform::Clock::Drive(1'700'000'000);
}

/// Runs frames that are each `seconds` long. The process's very first frame has no length.
inline void RunFrames(int count, double seconds = 1.0 / 64) {
    for (int frame = 0; frame < count; ++frame) {
        platform::Clock::Advance(seconds);
        platform::Engine::RunFrame();
    }
}

}  // namespace support
