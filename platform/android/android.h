#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/core/error.h"

namespace platform {

/// A call into the host application could not be made, or the host threw.
class AndroidError : public Error {
public:
    using Error::Error;
};

/// An argument or a result: boolean, int, long, double, String or byte[]. The empty state is null, and also what a void
/// method returns. A result of any other class arrives as its text.
using AndroidValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, Bytes>;

/// The application that the client runs inside: a real one (`JniHost`), or `StandInHost`. Class names are dotted.
/// The main thread may always call; any other must be attached. Every failure is an `AndroidError`.
class AndroidHost {
public:
    virtual ~AndroidHost() = default;

    /// Throws when the application has no such class.
    virtual void FindClass(std::string_view className) = 0;
    /// Calls the public static method whose parameters have exactly the types of `arguments`, none of which is null.
    virtual AndroidValue CallStatic(std::string_view className, std::string_view method,
                                    std::span<const AndroidValue> arguments) = 0;
    /// Of the installed package.
    virtual int32_t versionCode() = 0;

    /// False when the thread was attached already. Only whoever got true detaches it, before the thread ends.
    virtual bool AttachThread() = 0;
    virtual void DetachThread() = 0;
};

/// A class of the process's host. It holds nothing of the host's, so it may be kept or dropped on any thread.
///
///     AndroidClass("com.wexo.zu.bridge.BridgeManager").Call("log", {message, 2});
class AndroidClass {
public:
    /// Throws when there is no such class, or no host.
    explicit AndroidClass(std::string name);

    AndroidValue Call(std::string_view method, std::initializer_list<AndroidValue> arguments = {}) const;

private:
    std::string name_;
};

/// The process's host, and the road from it back to the game. Any thread, unless said otherwise.
namespace Android {

/// On the main thread, before other threads use the host.
void SetHost(std::shared_ptr<AndroidHost> host);
/// Throws when there is none.
std::shared_ptr<AndroidHost> host();

/// For hosts. What is posted runs in order, on the main thread, at the start of the next frame.
void Post(Action action);
/// Posts a `SendMessage`.
void PostMessage(std::string objectName, std::string method, std::string text);

}  // namespace Android
}  // namespace platform
