#include "platform/core/routine.h"

#include "platform/core/error.h"

namespace platform {

/// Kept apart from the coroutine's frame, so that stopping can free the frame while handles remain.
struct Routine::State {
    /// Null once the routine has ended.
    std::coroutine_handle<> frame;
    int handles = 1;
    bool running = false;
    bool stopRequested = false;
    Wait current = Wait::Frame();
    /// The routine under `co_await`, if any.
    Routine awaited;
    bool keepsAwaitedWaits = false;
    /// On its way out of the frame, or from `awaited` into it.
    std::exception_ptr failure;

    /// True while the awaited routine has more to do.
    bool StepAwaited() {
        try {
            if (awaited.Step()) return true;
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        awaited = {};
        return false;
    }

    void RethrowFailure() {
        if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }

    void End() {
        // The destructors of the locals may come back here, so the routine reads as ended before they run.
        const std::coroutine_handle<> ended = std::exchange(frame, nullptr);
        awaited = {};
        current = Wait::Frame();
        if (ended) ended.destroy();
    }
};

Routine::Routine(const Routine& other) noexcept : state_(other.state_) {
    if (state_) ++state_->handles;
}

void Routine::Release() noexcept {
    if (--state_->handles > 0) return;
    state_->End();
    delete state_;
}

bool Routine::Step() {
    if (!state_ || !state_->frame) return false;
    if (state_->running) throw InvalidOperationError("A routine cannot be stepped from inside itself");

    // The step may overwrite or drop this very handle.
    const Routine pin = *this;
    State& state = *pin.state_;

    state.running = true;
    const bool stillAwaiting = state.awaited && state.StepAwaited();
    if (!stillAwaiting && !state.stopRequested) state.frame.resume();
    state.running = false;

    if (!state.frame.done() && !state.stopRequested) return true;
    state.End();
    state.RethrowFailure();
    return false;
}

void Routine::Stop() {
    if (!state_) return;
    const Routine pin = *this;
    pin.state_->stopRequested = true;
    if (!pin.state_->running) pin.state_->End();
}

const Wait& Routine::current() const {
    static const Wait nextFrame = Wait::Frame();
    if (!state_) return nextFrame;
    if (!state_->awaited) return state_->current;
    return state_->keepsAwaitedWaits ? state_->awaited.current() : nextFrame;
}

bool Routine::isDone() const { return !state_ || !state_->frame || state_->stopRequested; }

bool Routine::Awaiter::await_suspend(std::coroutine_handle<>) {
    if (outer_.stopRequested) return true;
    outer_.awaited = std::move(inner_);
    outer_.keepsAwaitedWaits = keepWaits_;
    return outer_.StepAwaited() || outer_.stopRequested;
}

void Routine::Awaiter::await_resume() const { outer_.RethrowFailure(); }

Routine Routine::promise_type::get_return_object() {
    state_ = new State;
    state_->frame = std::coroutine_handle<promise_type>::from_promise(*this);
    return Routine(state_);
}

void Routine::promise_type::unhandled_exception() noexcept { state_->failure = std::current_exception(); }

std::suspend_always Routine::promise_type::yield_value(Wait wait) noexcept {
    state_->current = std::move(wait);
    return {};
}

}  // namespace platform
