#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/assets/bridge/native_manager.h"
#include "platform/android/stand_in_host.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "shell/android/android_player_native.h"
#include "shell/register_types.h"
#include "tests/shell/process_state.h"
#include "tests/support/driven_frames.h"

namespace keln {

/// The shell over the desktop's stand-in host, whose console lines and the bridge's replies the test reads.
class ShellBridge : public testing::Test {
protected:
    /// The packed files lie in the process's packed folder, the persistent ones in its persistent folder.
    explicit ShellBridge(bool withHost = true) {
        support::StartDrivenPlatform();
        RegisterShellTypes();
        Device::SetApplication("com.wexo.zu", "2.3.1");
        if (withHost) {
            Android::SetHost(std::make_shared<StandInHost>(
                StandInHost::Settings{.versionCode = 42, .console = [this](std::string_view line) { Note(line); }}));
        }
    }

    /// The handlers, the host and the bridge's settings are the process's: the next test meets none of this one's.
    ~ShellBridge() override {
        // The host's replies come in a later frame: those still under way arrive now, not in the next test.
        support::RunFrames(2);
        while (const Ref<SceneObject> boot = SceneObject::Find("Boot")) DestroyImmediate(boot);
        NativeManager::ClearHandler();
        Android::SetHost(nullptr);
        NativeManager::debugConfigHttp() = debugConfigHttp_;
        NativeManager::sdkInfo() = sdkInfo_;
        NativeManager::configInfo() = configInfo_;
    }

    /// Every reply of these methods, as JSON text, in order.
    void Hear(std::initializer_list<std::string> methods) {
        for (const std::string& method : methods) {
            NativeManager::AddHandler(method, Delegate<void(Json)>([this](Json reply) {
                                          replies.push_back(reply.ToString());
                                          heard.push_back(reply);
                                      }));
        }
    }

    std::vector<std::string> Console() const {
        const std::lock_guard lock(mutex_);
        return console_;
    }

    /// Frames of `seconds` of driven time until `done`, with real time between them for the transfers.
    static bool RunFramesUntil(const std::function<bool()>& done, double seconds = 0.01) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            support::RunFrames(1, seconds);
        }
        return true;
    }

    keln::shell::ForgottenPreferences preferences{
        {AndroidPlayerNative::kAccountUrlKey, AndroidPlayerNative::kConfigUrlKey}};
    std::vector<std::string> replies;
    std::vector<Json> heard;

private:
    void Note(std::string_view line) {
        const std::lock_guard lock(mutex_);
        console_.emplace_back(line);
    }

    const std::string debugConfigHttp_ = NativeManager::debugConfigHttp();
    const Json sdkInfo_ = NativeManager::sdkInfo();
    const Json configInfo_ = NativeManager::configInfo();
    mutable std::mutex mutex_;
    std::vector<std::string> console_;
};

}  // namespace keln
