#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>

#include "platform/core/bytes.h"
#include "platform/core/thread.h"

namespace platform {

class HttpExchange;

/// Takes over the reading of an exchange, on a thread of its own and a bounded way ahead, so that a long body is
/// received and decrypted while its reader hashes and stores it. The exchange must outlive it, and is aborted with it.
class ReadAhead {
public:
    explicit ReadAhead(HttpExchange& exchange);
    ~ReadAhead();

    /// As the exchange's own.
    size_t Read(std::span<uint8_t> buffer);

private:
    void Fill(std::stop_token stop);
    void TakeWaiting();

    HttpExchange& exchange_;
    /// The reader's side.
    Bytes taken_;
    size_t handedOut_ = 0;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    Bytes waiting_;
    bool ended_ = false;
    std::exception_ptr failure_;

    Thread thread_;
};

}  // namespace platform
