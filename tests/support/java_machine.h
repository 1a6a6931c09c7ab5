#pragma once

#include <jni.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/android/jni/java_scope.h"
#include "platform/android/jni/jni_host.h"

/// For test programs that link a Java virtual machine: one per process, never stopped.
namespace support {

/// The process's machine, started by the first call. A process can start only one, and never a second after it.
inline JavaVM* StartJava() {
    static JavaVM* const started = [] {
        std::string texts[] = {"-Xcheck:jni", "-Xmx32m", "-Xint", "-XX:+UseSerialGC", "-XX:-UsePerfData"};
        std::vector<JavaVMOption> options;
        for (std::string& text : texts) options.push_back({text.data(), nullptr});
        JavaVMInitArgs arguments{JNI_VERSION_1_6, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
        JavaVM* machine = nullptr;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&machine, &env, &arguments) != JNI_OK) throw std::runtime_error("Java does not start");
        return machine;
    }();
    return started;
}

template <class... Arguments>
jobject Construct(const platform::JavaScope& java, jobject type, const char* signature, Arguments... arguments) {
    const auto created = static_cast<jclass>(type);
    return java.Checked(java->NewObject(created, java->GetMethodID(created, "<init>", signature), arguments...));
}

/// As on a device, the application's classes are behind a loader of their own, where JNI's lookup does not reach.
/// `jar` holds `test.TestActivity`.
inline jobject LoadActivity(const platform::JavaScope& java, const std::string& jar) {
    const jclass urls = java.SystemClass("java/net/URL");
    const jobject url = Construct(java, urls, "(Ljava/lang/String;)V", java.ToJava("file:" + jar));
    const jobject loader = Construct(java, java.SystemClass("java/net/URLClassLoader"), "([Ljava/net/URL;)V",
                                     java->NewObjectArray(1, urls, url));
    const jobject type =
        java.Call(loader, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;", java.ToJava("test.TestActivity"));
    return Construct(java, type, "()V");
}

/// Starts the machine and makes it the process's host.
inline void StartJavaHost(const std::string& jar) {
    JavaVM* machine = StartJava();
    platform::Android::SetHost(
        std::make_shared<platform::JniHost>(machine, LoadActivity(platform::JavaScope(machine), jar)));
}

}  // namespace support
