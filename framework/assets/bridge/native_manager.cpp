/*
 * Sends forms to the host or the simulator and brings the replies back to whoever waits for them.
 * `Send` numbers a form, records it under its method when it expects a reply, and only then
 * delivers it. A reply enters through `OnReply`, which finds the handler by "method"; a form
 * handler then finds the form by "guid". The interface, handlers, stored JSON and id counter live
 * in one `BridgeState`, and `Start` must run before anything can reach the host.
 */
#include "framework/assets/bridge/native_manager.h"

#include "framework/assets/bridge/native_impl_android.h"
#include "framework/assets/bridge/native_impl_editor.h"
#include "framework/assets/lua/json_lua.h"
#include "framework/assets/lua/lua_manager.h"

namespace keln {
namespace {

struct BridgeState {
    std::shared_ptr<INativeInterface> native;
    NativeImpl_Editor fake;
    std::string AndroidPackage;
    std::string debugConfigHttp;
    // `std::less<>` lets `handler` search with a `std::string_view` without building a string.
    std::map<std::string, std::shared_ptr<NativeHandler>, std::less<>> handlers;
    bool s_network_closed = false;
    Json sdkInfo;
    Json configInfo;
    int32_t uniqueId = 1;
};

BridgeState& bridge() {
    static BridgeState state;
    return state;
}

// Returns the value before the increment. `Reboot`, `Alert` and `Toast` draw from the same
// counter, so the ids of successive forms may have gaps.
int32_t NextId() { return bridge().uniqueId++; }

/// Before `Start` there is no interface, which counts as not valid.
bool NativeValid() {
    const std::shared_ptr<INativeInterface> native = bridge().native;
    return native && native->IsValidate();
}

}  // namespace

NativeForm_Lua::NativeForm_Lua(LuaTable d, LuaFunction call) : _call(std::move(call)), _self(std::move(d)) {
    // Lua's truth: only nil and false are false, so 0 makes a multi-reply form.
    _multi = _self && _self.Get<bool>("multi");
    _form = JsonLua::ToJson(_self);
    if (!_form.isObject()) throw FormatError("The form's table gives no JSON object");
    // Read once here: a later change to the script's table does not move the form to another
    // handler.
    _method = _form["method"].AsText();
}

void NativeForm_Lua::Send() {
    // The id goes into the object so that the reply can carry it back, and into the table so that
    // `DeleteForm` can find the form from the table alone.
    _form.Set("guid", guid);
    if (_self) _self.Set("guid", guid);
    NativeManager::CallOrSimulate(_form);
}

void NativeForm_Lua::OnReply(Json o) {
    // Set before the callback runs, so the callback already sees a finished form.
    if (!_multi) isDone = true;
    if (!_call) return;
    const LuaTable reply = JsonLua::ToLua(o, _call.state());
    _call.Call(_self, reply);
}

void NativeHandler_Delegate::OnReply(Json o) {
    if (_call) _call(std::move(o));
}

void NativeHandler_FormResponse::Add(std::shared_ptr<NativeForm> request) {
    const int32_t id = request->guid;
    _formMap[id] = std::move(request);
}

void NativeHandler_FormResponse::OnReply(Json o) {
    const int32_t id = o["guid"].AsInt32();
    const auto found = _formMap.find(id);
    if (found == _formMap.end()) return;
    // Held through the reply, whose callback may delete the form or clear every handler.
    const std::shared_ptr<NativeForm> form = found->second;
    form->OnReply(std::move(o));
    if (form->multi()) return;
    // Searched again because the callback may have erased the entry, which would leave `found`
    // dangling. Comparing the pointers keeps a different form stored under the same id from being
    // erased.
    const auto still = _formMap.find(id);
    if (still != _formMap.end() && still->second == form) _formMap.erase(still);
}

namespace NativeFactory {

NativeFactoryCallback& customeFactory() {
    static NativeFactoryCallback factory;
    return factory;
}

std::shared_ptr<INativeInterface> GetInterface() {
    // An unset delegate tests false and leaves the choice to the Android binding.
    if (const NativeFactoryCallback factory = customeFactory()) return factory();
    return std::make_shared<NativeImpl_Android>();
}

}  // namespace NativeFactory

void NativeBridge_Dll::Call(const std::string& arg) { NativeManager::OnReply(Json::Parse(arg)); }

namespace NativeManager {

std::shared_ptr<INativeInterface> native() { return bridge().native; }
NativeImpl_Editor& fake() { return bridge().fake; }
std::string& AndroidPackage() { return bridge().AndroidPackage; }
std::string& debugConfigHttp() { return bridge().debugConfigHttp; }
Json& sdkInfo() { return bridge().sdkInfo; }
Json& configInfo() { return bridge().configInfo; }
int32_t uniqueId() { return bridge().uniqueId; }

// Gives a shared pointer of its own, so the handler survives removal from the map while the caller
// holds it. A method without a handler gives null and adds no entry.
std::shared_ptr<NativeHandler> handler(std::string_view method) {
    const auto found = bridge().handlers.find(method);
    return found == bridge().handlers.end() ? nullptr : found->second;
}

// A second call replaces the interface; handlers, waiting forms and the id counter stay.
void Start() { bridge().native = NativeFactory::GetInterface(); }

void Send(std::shared_ptr<NativeForm> form) {
    // The id comes first, as it is both the key under which the form is recorded and the "guid"
    // that is sent.
    form->guid = NextId();
    if (form->formType() == NativeFormType::Get) {
        std::shared_ptr<NativeHandler>& slot = bridge().handlers[form->method()];
        if (!slot) slot = std::make_shared<NativeHandler_FormResponse>();
        // A method has one handler: where that is a reply delegate, the form is not recorded.
        const std::shared_ptr<NativeHandler> found = slot;
        found->Add(form);
    }
    // Comes after the recording: the simulator may reply inside this call, and a form not yet
    // recorded would miss its answer.
    form->Send();
}

std::shared_ptr<NativeForm_Lua> Send(const LuaTable& tb) { return Send(tb, LuaFunction()); }

std::shared_ptr<NativeForm_Lua> Send(const LuaTable& tb, const LuaFunction& callBack) {
    auto form = std::make_shared<NativeForm_Lua>(tb, callBack);
    Send(std::static_pointer_cast<NativeForm>(form));
    // With a reply that came inside the call, `isDone` may already be true here.
    return form;
}

void DeleteForm(const LuaTable& tb) {
    if (!tb) return;
    const auto guid = tb.Get<std::optional<int64_t>>("guid");
    const auto method = tb.Get<std::optional<std::string>>("method");
    if (!guid || !method) return;
    // The cast gives null both for a missing handler and for a reply delegate, which holds no
    // forms.
    if (const auto forms = std::dynamic_pointer_cast<NativeHandler_FormResponse>(handler(*method))) {
        forms->Remove(static_cast<int32_t>(*guid));
    }
}

void OnReply(Json o) {
    // Held through the reply: its callback may clear the handlers.
    const std::shared_ptr<NativeHandler> found = handler(o["method"].AsText());
    if (found) found->OnReply(std::move(o));
}

void AddHandler(std::string command, const LuaFunction& func) {
    // The function is tested at each reply and not at registration, so an empty one still occupies
    // the command.
    AddHandler(std::move(command), Delegate<void(Json)>([func](Json o) {
                   if (func) func.Call(o);
               }));
}

void AddHandler(std::string command, Delegate<void(Json)> call) {
    auto& handlers = bridge().handlers;
    // A form handler that `Send` created counts too: once a waiting form was sent for "x", adding
    // a callback for "x" changes nothing.
    if (handlers.contains(command)) return;
    handlers.emplace(std::move(command), std::make_shared<NativeHandler_Delegate>(std::move(call)));
}

// The counter is not reset, so a late reply to a cleared form does not carry the id of a newer
// one.
void ClearHandler() { bridge().handlers.clear(); }

void CallOrSimulate(Json o) {
    if (NativeValid()) {
        bridge().native->CallMethod(std::move(o));
    } else {
        bridge().fake.CallMethod(std::move(o));
    }
}

void Call(Json o) {
    if (NativeValid()) bridge().native->CallMethod(std::move(o));
}

void Reboot() { CallOrSimulate(Json::Object({{"method", CALL_REBOOT}, {"guid", NextId()}})); }

void Alert(std::string_view content) { Alert("Alert", content); }

void Alert(std::string_view title, std::string_view content) {
    // Checked before the object is built, so no id is used up without a host.
    if (!NativeValid()) return;
    bridge().native->CallMethod(
        Json::Object({{"method", CALL_ALERT}, {"title", title}, {"content", content}, {"guid", NextId()}}));
}

void Toast(std::string_view content) {
    if (!NativeValid()) return;
    bridge().native->CallMethod(Json::Object({{"method", CALL_TOAST}, {"content", content}, {"guid", NextId()}}));
}

void Log(std::string_view message, Ref<Object> context, LogType type) {
    if (const std::shared_ptr<INativeInterface> native = bridge().native) native->Log(message, context, type);
}

int32_t GetNetStatus() { return NativeValid() ? bridge().native->GetNetStatus() : bridge().fake.GetNetStatus(); }
// Status 3 gives network and wifi, 1 network alone. While closed, the status is not even queried.
bool network() { return !bridge().s_network_closed && (GetNetStatus() & 1) != 0; }
bool wifi() { return !bridge().s_network_closed && (GetNetStatus() & 2) != 0; }
void CloseNetwork() { bridge().s_network_closed = true; }
void OpenNetwork() { bridge().s_network_closed = false; }

std::string channel() { return bridge().sdkInfo["brand"].AsText(); }
std::string buildType() { return bridge().sdkInfo["mode"].AsText(); }
int32_t appVersion() { return bridge().sdkInfo["versionCode"].AsInt32(); }
std::string appInstallDir() { return bridge().sdkInfo["installDir"].AsText(); }
AppDownloadPolicy downLoadPolicy() {
    return static_cast<AppDownloadPolicy>(bridge().sdkInfo["downloadPolicy"].AsInt32());
}

void SetAppProperty(std::string_view propertyName, const Json& info) {
    const LuaTable center = LuaManager::GetTable("AppCenter");
    if (center) center.Set(propertyName, JsonLua::ToLua(info));
}

}  // namespace NativeManager
}  // namespace keln
