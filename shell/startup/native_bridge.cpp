/*
 * Parses one text command from the Android host and hands a valid JSON object on to a
 * `keln::AndroidPlayerNative` made for that call alone.
 */
#include "shell/startup/native_bridge.h"

#include "framework/foundation/runtime/global_logger.h"
#include "shell/android/android_player_native.h"

namespace shell {

void NativeBridge::OnAndroidCall(std::string json) {
    platform::Json command = platform::Json::TryParse(json);
    if (!command.isObject()) {
        keln::GlobalLogger::Error("OnAndroidCall: the host's command is no JSON object");
        return;
    }
    keln::AndroidPlayerNative().CallMethod(std::move(command));
}

}  // namespace shell
