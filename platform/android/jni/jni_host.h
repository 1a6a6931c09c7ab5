#pragma once

#include <jni.h>

#include "platform/android/android.h"

namespace platform {

/// The real host application, reached through JNI. An exception in Java arrives as an `AndroidError` with its class
/// and message.
class JniHost final : public AndroidHost {
public:
    /// On an attached thread. `activity` is the application's current one: its class loader finds the classes, and
    /// its package manager the version code. The application must hold `keln.SceneMessages`, which works from here on.
    JniHost(JavaVM* machine, jobject activity);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    void FindClass(std::string_view className) override;
    AndroidValue CallStatic(std::string_view className, std::string_view method,
                            std::span<const AndroidValue> arguments) override;
    int32_t versionCode() override;
    bool AttachThread() override;
    void DetachThread() override;

private:
    JavaVM* machine_;
    /// A global reference.
    jobject activity_ = nullptr;
};

}  // namespace platform
