#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace platform {

class Wait;

/// Work that goes on in the background and is polled from the main thread.
class Operation {
public:
    virtual ~Operation() = default;
    virtual bool isDone() const = 0;
};

/// A coroutine that is stepped from outside, normally once a frame. Nothing runs until the first `Step`.
///
///     Routine Fade(Ref<Panel> panel) {        // parameters by value: the routine outlives the call
///         co_await Load(panel);               // steps Load once per own step; no frame passes if it ends at once
///         while (panel->Dim()) co_yield Wait::Frame();
///     }
///
/// This is a shared handle: copies name the same routine, which is dropped with the last of them. Belongs to one
/// thread.
///
/// g++ 12 destroys some temporaries inside `co_await` and `co_yield` twice. Bind a capturing lambda or an aggregate to
/// a named local before passing it there.
class Routine {
public:
    class promise_type;

    /// The null routine, which has already ended.
    Routine() = default;
    Routine(const Routine& other) noexcept;
    Routine(Routine&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Routine() {
        if (state_) Release();
    }

    /// Runs to the next yield and answers true, or to the end and answers false. An exception ends the routine and
    /// reaches the caller.
    bool Step();
    /// Ends the routine and destroys its locals. From inside itself that happens when it next yields.
    void Stop();

    /// What the last step yielded. What a routine under a plain `co_await` yields is dropped, and reads as one frame.
    const Wait& current() const;
    bool isDone() const;
    /// False for the null routine only.
    explicit operator bool() const { return state_ != nullptr; }
    bool operator==(const Routine& other) const { return state_ == other.state_; }

private:
    struct State;
    class Awaiter;

    explicit Routine(State* state) : state_(state) {}
    void Release() noexcept;

    State* state_ = nullptr;
};

/// What a routine yields: when it wants its next step. A behaviour's routines get what they ask for; to anyone who
/// just calls `Step`, every yield is one step.
class Wait {
public:
    enum class Kind : uint8_t { Frame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until };

    static Wait Frame() { return Wait(Kind::Frame); }
    /// Seconds of scaled time, which stands still at time scale 0.
    static Wait Seconds(double seconds) { return Wait(Kind::Seconds, seconds); }
    static Wait RealSeconds(double seconds) { return Wait(Kind::RealSeconds, seconds); }
    /// Until the behaviours have had their next fixed step.
    static Wait FixedStep() { return Wait(Kind::FixedStep); }
    /// Until the frame has been drawn.
    static Wait EndOfFrame() { return Wait(Kind::EndOfFrame); }
    /// Until the first later frame in which the operation is done.
    static Wait Until(std::shared_ptr<const Operation> operation) {
        Wait wait(Kind::Until);
        wait.operation = std::move(operation);
        return wait;
    }

    Kind kind;
    double seconds;
    std::shared_ptr<const Operation> operation;

private:
    explicit Wait(Kind waitKind, double waitSeconds = 0) : kind(waitKind), seconds(waitSeconds) {}
};

/// `co_await WithWaits(inner)` is `co_await inner`, except that the outer routine asks for whatever `inner` waits for.
struct WithWaits {
    explicit WithWaits(Routine routine) : inner(std::move(routine)) {}

    Routine inner;
};

class Routine::Awaiter {
public:
    Awaiter(State& outer, Routine inner, bool keepWaits)
        : outer_(outer), inner_(std::move(inner)), keepWaits_(keepWaits) {}

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>);
    void await_resume() const;

private:
    State& outer_;
    Routine inner_;
    bool keepWaits_;
};

class Routine::promise_type {
public:
    Routine get_return_object();
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;

    std::suspend_always yield_value(Wait wait) noexcept;
    Awaiter await_transform(Routine inner) { return Awaiter(*state_, std::move(inner), false); }
    Awaiter await_transform(WithWaits with) { return Awaiter(*state_, std::move(with.inner), true); }

private:
    State* state_ = nullptr;
};

}  // namespace platform
