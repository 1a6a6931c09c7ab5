/*
 * Passes a body from a thread of its own to the reader through two buffers. `Fill` appends pieces
 * to `waiting_` under the lock; `Read` hands out `taken_` without it, and swaps the two once
 * `taken_` is used up. The end or a failure reaches the reader after the bytes that came before
 * it.
 */
#include "platform/net/read_ahead.h"

#include <algorithm>

#include "platform/net/http_exchange.h"

namespace platform {
namespace {

constexpr size_t kPieceSize = 64 * 1024;
// Room for eight full pieces. It must not fall below `kPieceSize`, or a full piece would wait for
// room forever.
constexpr size_t kMaxWaiting = 512 * 1024;

}  // namespace

// `thread_` is declared last, so the other members are built before `Fill` can use them.
ReadAhead::ReadAhead(HttpExchange& exchange) : exchange_(exchange), thread_("http_read", {this, &ReadAhead::Fill}) {}

ReadAhead::~ReadAhead() { exchange_.Abort(); }

void ReadAhead::Fill(std::stop_token stop) {
    std::exception_ptr failure;
    try {
        Bytes piece(kPieceSize);
        while (const size_t count = exchange_.Read(piece)) {
            std::unique_lock lock(mutex_);
            if (!changed_.wait(lock, stop, [&] { return waiting_.size() + count <= kMaxWaiting; })) return;
            waiting_.insert(waiting_.end(), piece.begin(), piece.begin() + count);
            changed_.notify_one();
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    ended_ = true;
    failure_ = std::move(failure);
    changed_.notify_one();
}

void ReadAhead::TakeWaiting() {
    // Emptied before the swap, so that `Fill` gets back a buffer without old bytes.
    taken_.clear();
    handedOut_ = 0;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !waiting_.empty() || ended_; });
    // `failure_` is kept, so every further read throws it again.
    if (waiting_.empty() && failure_) std::rethrow_exception(failure_);
    taken_.swap(waiting_);
    changed_.notify_one();
}

size_t ReadAhead::Read(std::span<uint8_t> buffer) {
    exchange_.FailIfAborted();
    if (handedOut_ == taken_.size()) TakeWaiting();
    const size_t count = std::min(buffer.size(), taken_.size() - handedOut_);
    std::copy_n(taken_.begin() + handedOut_, count, buffer.begin());
    handedOut_ += count;
    return count;
}

}  // namespace platform
