#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "platform/core/delegate.h"

/// The process-wide state behind the HTTP clients, for this folder's use. Any thread.
namespace platform::HttpSession {

struct ReturnToPool {
    void operator()(void* multi) const;
};

/// A libcurl multi handle, with the connections that it has kept open. libcurl cannot share connections between
/// threads, so a transfer has the whole handle to itself. There are as many as transfers ever ran side by side.
using Lease = std::unique_ptr<void, ReturnToPool>;

/// The one given back last, whose connections are the likeliest to be alive.
Lease LeaseConnections();

std::string extraCaFile();

/// Stopped by `Http::Shutdown`.
std::stop_token shutdownToken();

/// Runs `transfer` on a thread that `Http::Shutdown` waits for. After that it runs at once, and so fails at once.
void RunInBackground(Action transfer);

}  // namespace platform::HttpSession
