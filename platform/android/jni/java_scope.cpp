#include "platform/android/jni/java_scope.h"

#include <fmt/core.h>

#include <utility>

#include "platform/core/utf.h"

namespace platform {
namespace {

/// More than any one call makes.
constexpr jint kLocalReferences = 64;

/// How Java wraps the primitive type that stands for `T`.
template <class T>
struct Boxed;

template <>
struct Boxed<bool> {
    static constexpr auto kClass = "java/lang/Boolean", kLetter = "Z", kGetter = "booleanValue";
    static constexpr auto kCall = &JNIEnv::CallBooleanMethod;
};
template <>
struct Boxed<int32_t> {
    static constexpr auto kClass = "java/lang/Integer", kLetter = "I", kGetter = "intValue";
    static constexpr auto kCall = &JNIEnv::CallIntMethod;
};
template <>
struct Boxed<int64_t> {
    static constexpr auto kClass = "java/lang/Long", kLetter = "J", kGetter = "longValue";
    static constexpr auto kCall = &JNIEnv::CallLongMethod;
};
template <>
struct Boxed<double> {
    static constexpr auto kClass = "java/lang/Double", kLetter = "D", kGetter = "doubleValue";
    static constexpr auto kCall = &JNIEnv::CallDoubleMethod;
};

template <class T>
jobject PrimitiveClass(const JavaScope& java) {
    const jclass box = java.SystemClass(Boxed<T>::kClass);
    return java->GetStaticObjectField(box, java.Checked(java->GetStaticFieldID(box, "TYPE", "Ljava/lang/Class;")));
}

template <class T>
jobject BoxPrimitive(const JavaScope& java, T value) {
    const jclass box = java.SystemClass(Boxed<T>::kClass);
    const std::string signature = fmt::format("({})L{};", Boxed<T>::kLetter, Boxed<T>::kClass);
    const jmethodID valueOf = java.Checked(java->GetStaticMethodID(box, "valueOf", signature.c_str()));
    return java.Checked(java->CallStaticObjectMethod(box, valueOf, value));
}

template <class T>
bool TryUnbox(const JavaScope& java, jobject object, AndroidValue& value) {
    const jclass box = java.SystemClass(Boxed<T>::kClass);
    if (!java->IsInstanceOf(object, box)) return false;
    const std::string signature = fmt::format("(){}", Boxed<T>::kLetter);
    const jmethodID getter = java.Checked(java->GetMethodID(box, Boxed<T>::kGetter, signature.c_str()));
    value = static_cast<T>(java.Checked((java.env()->*Boxed<T>::kCall)(object, getter)));
    return true;
}

jsize JavaSize(size_t size) {
    if (!std::in_range<jsize>(size)) throw AndroidError("An argument is too large for Java");
    return static_cast<jsize>(size);
}

}  // namespace

JNIEnv* AttachedEnv(JavaVM* machine) {
    void* env = nullptr;
    return machine->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

JavaScope::JavaScope(JavaVM* machine) : JavaScope(AttachedEnv(machine)) {}

JavaScope::JavaScope(JNIEnv* env) : env_(env) {
    if (!env_) throw AndroidError("This thread is not attached to the Android host");
    Checked(env_->PushLocalFrame(kLocalReferences));
}

JavaScope::~JavaScope() { env_->PopLocalFrame(nullptr); }

jmethodID JavaScope::MethodOf(jobject target, const char* name, const char* signature) const {
    if (!target) throw AndroidError(fmt::format("The host gave null where an object with {} was needed", name));
    return Checked(env_->GetMethodID(env_->GetObjectClass(target), name, signature));
}

jstring JavaScope::ToJava(std::string_view text) const {
    const std::u16string units = ToUtf16(text);
    return Checked(env_->NewString(reinterpret_cast<const jchar*>(units.data()), JavaSize(units.size())));
}

std::string JavaScope::ToText(jobject text) const {
    if (!text) return {};
    const jsize size = env_->GetStringLength(static_cast<jstring>(text));
    std::u16string units(size, 0);
    env_->GetStringRegion(static_cast<jstring>(text), 0, size, reinterpret_cast<jchar*>(units.data()));
    return ToUtf8(units);
}

jobject JavaScope::ToJavaBytes(ByteSpan bytes) const {
    const jsize size = JavaSize(bytes.size());
    const jbyteArray array = Checked(env_->NewByteArray(size));
    if (size > 0) env_->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes.data()));
    return array;
}

Bytes JavaScope::ToBytes(jbyteArray array) const {
    const jsize size = env_->GetArrayLength(array);
    Bytes bytes(size);
    if (size > 0) env_->GetByteArrayRegion(array, 0, size, reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

jobject JavaScope::ParameterClass(const AndroidValue& value) const {
    const auto classOf = [&]<class T>(const T&) -> jobject {
        if constexpr (std::is_arithmetic_v<T>) return PrimitiveClass<T>(*this);
        if constexpr (std::is_same_v<T, std::string>) return SystemClass("java/lang/String");
        if constexpr (std::is_same_v<T, Bytes>) return SystemClass("[B");
        throw AndroidError("Null cannot be passed to the host: it has no class to choose a method by");
    };
    return std::visit(classOf, value);
}

jobject JavaScope::Box(const AndroidValue& value) const {
    const auto box = [&]<class T>(const T& held) -> jobject {
        if constexpr (std::is_arithmetic_v<T>) return BoxPrimitive(*this, held);
        if constexpr (std::is_same_v<T, std::string>) return ToJava(held);
        if constexpr (std::is_same_v<T, Bytes>) return ToJavaBytes(held);
        return nullptr;
    };
    return std::visit(box, value);
}

AndroidValue JavaScope::Unbox(jobject object) const {
    AndroidValue value;
    if (!object || TryUnbox<bool>(*this, object, value) || TryUnbox<int32_t>(*this, object, value) ||
        TryUnbox<int64_t>(*this, object, value) || TryUnbox<double>(*this, object, value)) {
        return value;
    }
    if (env_->IsInstanceOf(object, SystemClass("[B"))) return ToBytes(static_cast<jbyteArray>(object));
    return ToText(Call(object, "toString", "()Ljava/lang/String;"));
}

void JavaScope::ThrowPending() const {
    jobject thrown = env_->ExceptionOccurred();
    env_->ExceptionClear();

    // Nothing here may go through `Checked`: with Java out of memory, it would never come back.
    const auto failed = [&] {
        const bool pending = env_->ExceptionCheck();
        env_->ExceptionClear();
        return pending;
    };
    const auto ask = [&](jobject target, const char* name, const char* signature) -> jobject {
        const jmethodID method = env_->GetMethodID(env_->GetObjectClass(target), name, signature);
        if (failed()) return nullptr;
        const jobject answer = env_->CallObjectMethod(target, method);
        return failed() ? nullptr : answer;
    };

    // Reflection wraps what the method itself threw.
    const jclass wrapper = env_->FindClass("java/lang/reflect/InvocationTargetException");
    if (!failed() && env_->IsInstanceOf(thrown, wrapper)) thrown = ask(thrown, "getCause", "()Ljava/lang/Throwable;");
    const jobject description = thrown ? ask(thrown, "toString", "()Ljava/lang/String;") : nullptr;
    throw AndroidError(description ? ToText(description) : "The host threw an exception that has no description");
}

}  // namespace platform
