#include "platform/net/http_session.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <atomic>
#include <cstdlib>
#include <list>
#include <mutex>
#include <vector>

#include "platform/core/file.h"
#include "platform/core/scope_exit.h"
#include "platform/core/thread.h"
#include "platform/net/http.h"

namespace platform {
namespace {

struct Background {
    std::atomic<bool> finished = false;
    Thread thread;
};

struct State {
    std::mutex mutex;
    std::stop_source shutdown;
    std::string extraCaFile;
    std::vector<CURLM*> idle;
    std::list<Background> background;
};

State& GetState() {
    // Never freed, so that a call made while the process ends is refused in good order.
    static State& state = *new State;
    return state;
}

void StartLibraryOnce() {
    [[maybe_unused]] static const bool started = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw Error("The HTTP library cannot start");
        // Registered after OpenSSL's exit handler, so it runs before OpenSSL's state goes.
        std::atexit(Http::Shutdown);
        return true;
    }();
}

}  // namespace

void Http::SetExtraCaFile(std::string path) {
    if (!path.empty() && !FileExists(path)) throw IoError(fmt::format("There is no certificate file {}", path));
    const std::lock_guard lock(GetState().mutex);
    GetState().extraCaFile = std::move(path);
}

void Http::Start() { StartLibraryOnce(); }

void Http::Shutdown() {
    State& state = GetState();
    state.shutdown.request_stop();

    // The threads are joined after the lock has gone: they give their leases back as they end.
    std::list<Background> background;
    const std::lock_guard lock(state.mutex);
    background.swap(state.background);
    for (CURLM* multi : std::exchange(state.idle, {})) curl_multi_cleanup(multi);
}

namespace HttpSession {

void ReturnToPool::operator()(void* multi) const {
    State& state = GetState();
    const std::lock_guard lock(state.mutex);
    if (state.shutdown.stop_requested()) {
        curl_multi_cleanup(multi);
    } else {
        state.idle.push_back(multi);
    }
}

Lease LeaseConnections() {
    StartLibraryOnce();
    State& state = GetState();
    const std::lock_guard lock(state.mutex);
    CURLM* multi = state.idle.empty() ? curl_multi_init() : state.idle.back();
    if (!multi) throw std::bad_alloc();
    if (!state.idle.empty()) state.idle.pop_back();
    return Lease(multi);
}

std::string extraCaFile() {
    const std::lock_guard lock(GetState().mutex);
    return GetState().extraCaFile;
}

std::stop_token shutdownToken() { return GetState().shutdown.get_token(); }

void RunInBackground(Action transfer) {
    StartLibraryOnce();
    State& state = GetState();
    std::unique_lock lock(state.mutex);
    if (state.shutdown.stop_requested()) {
        lock.unlock();
        return transfer();
    }

    state.background.remove_if([](const Background& earlier) { return earlier.finished.load(); });
    Background& entry = state.background.emplace_back();
    entry.thread = Thread("http", [&entry, transfer = std::move(transfer)](std::stop_token) mutable {
        // What the transfer has captured goes first: a finished thread is joined under the lock.
        const ScopeExit finish([&] { entry.finished = true; });
        std::exchange(transfer, nullptr)();
    });
}

}  // namespace HttpSession
}  // namespace platform
