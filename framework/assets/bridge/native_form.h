#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/log.h"
#include "platform/json/json.h"
#include "platform/reflect/value.h"
#include "platform/scene/behaviour.h"
#include "platform/script/lua_state.h"

namespace keln {

/// Whether a form waits for a reply routed back by its "guid".
enum class NativeFormType : int32_t { Call = 0, Get = 1 };
/// Who downloads the application's updates, as the start reply says.
enum class AppDownloadPolicy : int32_t { Engine = 0, Native = 1 };

/// The Android host application, as the platform bridge reaches it: one implementation per host, chosen once by
/// `NativeFactory`. Forms are JSON objects with "method" and an integer "guid".
class INativeInterface {
public:
    virtual ~INativeInterface() = default;
    /// Delivers a form; no result.
    virtual void CallMethod(Json form) = 0;
    /// Writes to the host's log; a live `context` is appended in square brackets.
    virtual void Log(std::string_view message, Ref<Object> context, LogType type) = 0;
    /// Whether the host bridge is present.
    virtual bool IsValidate() = 0;
    /// A synchronous query; the result's form belongs to the command, null when there is none.
    virtual Value InvokeMethod(Json arg) = 0;
    /// Bit value 1: network reachable; 2: on wifi.
    virtual int32_t GetNetStatus() = 0;
};

/// A command to the host. `NativeManager::Send` gives it its id. Main thread only.
class NativeForm {
public:
    virtual ~NativeForm() = default;

    virtual NativeFormType formType() const = 0;
    virtual std::string method() const = 0;
    /// Takes several replies.
    virtual bool multi() const { return false; }
    /// Builds and delivers the JSON.
    virtual void Send() = 0;
    virtual void OnReply(Json o) = 0;
    virtual void Dispose() {}

    int32_t guid = 0;
    bool isDone = false;
};

/// A form built from a script's table; the callback hears (the table, the reply as a table) in its own state, and is
/// skipped once that state has closed.
class NativeForm_Lua final : public NativeForm {
public:
    /// Throws when the table gives no JSON object.
    NativeForm_Lua(LuaTable d, LuaFunction call);

    NativeFormType formType() const override { return _call ? NativeFormType::Get : NativeFormType::Call; }
    std::string method() const override { return _method; }
    bool multi() const override { return _multi; }
    /// Writes the id into the object and the table, then delivers the object to the host or the simulator.
    void Send() override;
    void OnReply(Json o) override;

    Json _form;
    LuaFunction _call;
    LuaTable _self;

private:
    std::string _method;
    bool _multi = false;
};

/// Takes the replies of one method.
class NativeHandler {
public:
    virtual ~NativeHandler() = default;
    virtual void OnReply(Json o) = 0;
    virtual void Add(std::shared_ptr<NativeForm> request) = 0;
};

/// Hands every reply to a callback; forms are not recorded.
class NativeHandler_Delegate final : public NativeHandler {
public:
    explicit NativeHandler_Delegate(Delegate<void(Json)> call) : _call(std::move(call)) {}
    void OnReply(Json o) override;
    void Add(std::shared_ptr<NativeForm>) override {}

    Delegate<void(Json)> _call;
};

/// Routes replies to the forms waiting under their "guid"; a form that takes one reply leaves after it.
class NativeHandler_FormResponse final : public NativeHandler {
public:
    void OnReply(Json o) override;
    void Add(std::shared_ptr<NativeForm> request) override;
    bool Remove(int32_t guid) { return _formMap.erase(guid) > 0; }

    std::map<int32_t, std::shared_ptr<NativeForm>> _formMap;
};

/// Where the bridge's interface comes from. The client shell installs its factory before start-up.
namespace NativeFactory {

using NativeFactoryCallback = Delegate<std::shared_ptr<INativeInterface>()>;
NativeFactoryCallback& customeFactory();
/// The factory's interface, or else the framework's Android binding.
std::shared_ptr<INativeInterface> GetInterface();

}  // namespace NativeFactory

/// The component that the host's replies are addressed to, by its scene object's name. The client shell derives the
/// one that scenes place.
class NativeBridge_Dll : public Behaviour {
public:
    /// Parses the reply and routes it; text that is no JSON throws `FormatError` and routes nothing.
    void Call(const std::string& arg);

protected:
    NativeBridge_Dll() = default;
};

}  // namespace keln
