#include "platform/android/android.h"

#include <mutex>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/message.h"

namespace platform {

AndroidClass::AndroidClass(std::string name) : name_(std::move(name)) { Android::host()->FindClass(name_); }

AndroidValue AndroidClass::Call(std::string_view method, std::initializer_list<AndroidValue> arguments) const {
    return Android::host()->CallStatic(name_, method, arguments);
}

namespace Android {
namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<AndroidHost> host;
    std::vector<Action> posted;
};

State& GetState() {
    // Never freed: the host's threads are not ours to join, and may post while the process ends.
    static State& state = *new State;
    return state;
}

std::vector<Action> TakePosted() {
    const std::lock_guard lock(GetState().mutex);
    return std::exchange(GetState().posted, {});
}

void RunPosted() {
    for (const Action& action : TakePosted()) Log::Guard(nullptr, action);
}

}  // namespace

void SetHost(std::shared_ptr<AndroidHost> host) {
    Engine::Hook(Engine::FrameHook::Input).AddListener(&RunPosted);
    const std::lock_guard lock(GetState().mutex);
    GetState().host.swap(host);
}

std::shared_ptr<AndroidHost> host() {
    const std::lock_guard lock(GetState().mutex);
    if (!GetState().host) throw AndroidError("There is no Android host");
    return GetState().host;
}

void Post(Action action) {
    const std::lock_guard lock(GetState().mutex);
    GetState().posted.push_back(std::move(action));
}

void PostMessage(std::string objectName, std::string method, std::string text) {
    Post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        SendMessage(objectName, method, text);
    });
}

}  // namespace Android
}  // namespace platform
