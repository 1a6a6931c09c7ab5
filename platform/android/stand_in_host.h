#pragma once

#include <mutex>

#include "platform/android/android.h"

namespace platform {

class Json;

/// Plays the host application where there is none, as on the desktop. It serves `com.wexo.zu.ResourceReader` from
/// `Device::packedPath`, and `com.wexo.zu.bridge.BridgeManager` with a console in place of the screen and the system
/// log. Like a real host it refuses unknown methods and threads that are not attached, and replies in a later frame.
class StandInHost final : public AndroidHost {
public:
    struct Settings {
        int32_t versionCode = 1;
        /// The configuration page that the start reply names.
        std::string configUrl = {};
        /// The scene object whose `Call` gets the replies, until "configure" names another.
        std::string receiver = "NativeBridge";
        /// Takes log lines, toasts and dialogs, on the caller's thread; the standard error stream when empty. They
        /// must not go to `Log`, whose listeners would report them a second time.
        Delegate<void(std::string_view line)> console = {};
    };

    StandInHost();
    explicit StandInHost(Settings settings);

    void FindClass(std::string_view className) override;
    AndroidValue CallStatic(std::string_view className, std::string_view method,
                            std::span<const AndroidValue> arguments) override;
    int32_t versionCode() override;
    bool AttachThread() override;
    void DetachThread() override;

private:
    void Configure(std::string receiver);
    void WriteLog(std::string_view message, int32_t level) const;
    void ShowToast(std::string_view content) const;
    void ShowDialog(Json form, bool isQuestion);
    void RunCommand(Json form);
    void AnswerStart(Json form);
    AndroidValue AnswerQuery(const Json& query) const;
    Json BuildFacts() const;
    void Reply(const Json& form);

    /// Guards `settings_.receiver`; the rest never changes.
    std::mutex mutex_;
    Settings settings_;
};

}  // namespace platform
