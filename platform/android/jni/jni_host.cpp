#include "platform/android/jni/jni_host.h"

#include <fmt/core.h>

#include "platform/android/jni/java_scope.h"
#include "platform/core/log.h"
#include "platform/core/thread.h"
#include "platform/device/device.h"

namespace platform {
namespace {

constexpr jint kStaticModifier = 0x8;

/// JNI's own lookup sees only the system's classes on a thread that Java did not start.
jclass LoadClass(const JavaScope& java, jobject activity, std::string_view name) {
    const jobject loader = java.Call(activity, "getClassLoader", "()Ljava/lang/ClassLoader;");
    const jclass classes = java.SystemClass("java/lang/Class");
    const jmethodID forName = java.Checked(
        java->GetStaticMethodID(classes, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;"));
    return static_cast<jclass>(
        java.Checked(java->CallStaticObjectMethod(classes, forName, java.ToJava(name), JNI_TRUE, loader)));
}

jobjectArray ArrayOf(const JavaScope& java, const char* elementClass, std::span<const AndroidValue> values,
                     jobject (JavaScope::*convert)(const AndroidValue&) const) {
    const auto size = static_cast<jsize>(values.size());
    const jobjectArray array = java.Checked(java->NewObjectArray(size, java.SystemClass(elementClass), nullptr));
    for (jsize index = 0; index < size; ++index) {
        const JavaScope element(java.env());
        java->SetObjectArrayElement(array, index, (element.*convert)(values[index]));
    }
    return array;
}

/// Through reflection, which needs no result type to find a method, as a JNI signature would.
jobject FindStaticMethod(const JavaScope& java, jclass owner, std::string_view name,
                         std::span<const AndroidValue> arguments) {
    const jobject method =
        java.Call(owner, "getMethod", "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;",
                  java.ToJava(name), ArrayOf(java, "java/lang/Class", arguments, &JavaScope::ParameterClass));
    const jint modifiers = java.Checked(java->CallIntMethod(method, java.MethodOf(method, "getModifiers", "()I")));
    if (!(modifiers & kStaticModifier)) throw AndroidError(fmt::format("The host's method {} is not static", name));
    return method;
}

void JNICALL OnSceneMessage(JNIEnv* env, jclass, jstring objectName, jstring method, jstring text) {
    Log::Guard(nullptr, [&] {
        const JavaScope java(env);
        Android::PostMessage(java.ToText(objectName), java.ToText(method), java.ToText(text));
    });
}

/// Android's header and the JDK's disagree on the type of the first parameter.
template <class Env>
jint Attach(JavaVM* machine, jint (JavaVM::*attach)(Env**, void*), JavaVMAttachArgs& arguments) {
    Env* env = nullptr;
    return (machine->*attach)(&env, &arguments);
}

}  // namespace

JniHost::JniHost(JavaVM* machine, jobject activity) : machine_(machine) {
    const JavaScope java(machine_);
    char name[] = "send";
    char signature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    const JNINativeMethod send{name, signature, reinterpret_cast<void*>(&OnSceneMessage)};
    java.Checked(java->RegisterNatives(LoadClass(java, activity, "keln.SceneMessages"), &send, 1));
    activity_ = java->NewGlobalRef(activity);
}

JniHost::~JniHost() {
    // On a thread that is not attached the reference stays, which costs nothing: the activity outlives the client.
    if (JNIEnv* env = AttachedEnv(machine_)) env->DeleteGlobalRef(activity_);
}

void JniHost::FindClass(std::string_view className) { LoadClass(JavaScope(machine_), activity_, className); }

AndroidValue JniHost::CallStatic(std::string_view className, std::string_view method,
                                 std::span<const AndroidValue> arguments) {
    const JavaScope java(machine_);
    const jobject target = FindStaticMethod(java, LoadClass(java, activity_, className), method, arguments);
    return java.Unbox(java.Call(target, "invoke", "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;",
                                jobject(), ArrayOf(java, "java/lang/Object", arguments, &JavaScope::Box)));
}

int32_t JniHost::versionCode() {
    const JavaScope java(machine_);
    const jobject packages = java.Call(activity_, "getPackageManager", "()Landroid/content/pm/PackageManager;");
    const jobject package =
        java.Call(packages, "getPackageInfo", "(Ljava/lang/String;I)Landroid/content/pm/PackageInfo;",
                  java.ToJava(Device::applicationId()), jint{0});
    if (!package) throw AndroidError("The host knows nothing of the installed package");
    return java->GetIntField(package,
                             java.Checked(java->GetFieldID(java->GetObjectClass(package), "versionCode", "I")));
}

bool JniHost::AttachThread() {
    if (AttachedEnv(machine_)) return false;
    // Without a name Java would rename the thread.
    std::string name = CurrentThreadName();
    JavaVMAttachArgs arguments{JNI_VERSION_1_6, name.empty() ? nullptr : name.data(), nullptr};
    if (Attach(machine_, &JavaVM::AttachCurrentThread, arguments) != JNI_OK) {
        throw AndroidError("This thread cannot be attached to the Android host");
    }
    return true;
}

void JniHost::DetachThread() { machine_->DetachCurrentThread(); }

}  // namespace platform
