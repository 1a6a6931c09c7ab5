#pragma once

#include <jni.h>

#include <string>
#include <string_view>

#include "platform/android/android.h"

namespace platform {

/// The calling thread's access to Java, for the length of one host call. Every Java object obtained through it is
/// released when it ends, and a Java exception leaves it as an `AndroidError`.
class JavaScope {
public:
    /// Throws when the thread is not attached.
    explicit JavaScope(JavaVM* machine);
    explicit JavaScope(JNIEnv* env);
    ~JavaScope();
    JavaScope(const JavaScope&) = delete;
    JavaScope& operator=(const JavaScope&) = delete;

    JNIEnv* env() const { return env_; }
    JNIEnv* operator->() const { return env_; }

    /// Wraps a JNI call that may leave an exception behind.
    template <class Result>
    Result Checked(Result result) const {
        if (env_->ExceptionCheck()) ThrowPending();
        return result;
    }

    jmethodID MethodOf(jobject target, const char* name, const char* signature) const;
    /// Calls an instance method that returns an object.
    template <class... Arguments>
    jobject Call(jobject target, const char* name, const char* signature, Arguments... arguments) const {
        return Checked(env_->CallObjectMethod(target, MethodOf(target, name, signature), arguments...));
    }
    /// One of Java's own classes, named with slashes.
    jclass SystemClass(const char* name) const { return Checked(env_->FindClass(name)); }

    /// Texts cross as UTF-16: JNI's own UTF-8 is not the standard one for NUL or beyond U+FFFF.
    jstring ToJava(std::string_view text) const;
    /// Null is the empty text.
    std::string ToText(jobject text) const;

    /// The class that a parameter must have to take `value`.
    jobject ParameterClass(const AndroidValue& value) const;
    jobject Box(const AndroidValue& value) const;
    AndroidValue Unbox(jobject object) const;

private:
    jobject ToJavaBytes(ByteSpan bytes) const;
    Bytes ToBytes(jbyteArray array) const;
    [[noreturn]] void ThrowPending() const;

    JNIEnv* env_;
};

/// Null when the calling thread is not attached.
JNIEnv* AttachedEnv(JavaVM* machine);

}  // namespace platform
