#pragma once

// What the framework's decoders need before the first input: the platform's types, clocks in the target's hands and
// storage roots in a scratch folder of the process's own, so that files written while reading stay there.

#include <stdlib.h>

#include <string>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/register_types.h"
#include "platform/scene/engine.h"

namespace fuzz {

/// The scratch folder, made on the first call; it is left behind, as a crash input is.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/keln-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) abort();
        return pattern;
    }();
    return folder;
}

inline void StartFramework() {
    platform::RegisterTypes();
    platform::Clock::Drive(1'700'000'000);
    platform::Device::SetPaths({.packed = ScratchFolder() + "/packed",
                                .data = ScratchFolder() + "/packed",
                                .persistent = ScratchFolder() + "/persistent"});
    keln::FileTools::Start();
}

/// Ends one input: a frame, after which destroyed objects are reclaimed and deferred work has run, and the framework's
/// log let go of, so that neither grows from input to input.
inline void EndInput() {
    platform::Clock::Advance(1.0 / 64);
    platform::Engine::RunFrame();
    keln::GlobalLogger::Release();
}

/// Feeds one input to `read`. Refusing hostile bytes with an error is the behaviour wanted, so such an error ends the
/// input quietly; any other way out is a failure for the fuzzer to report.
template <class Read>
int Feed(Read&& read) {
    try {
        read();
    } catch (const platform::Error&) {
    }
    EndInput();
    return 0;
}

}  // namespace fuzz
