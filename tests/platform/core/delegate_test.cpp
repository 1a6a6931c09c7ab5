/*
 * Checks delegates, which bind a function to an optional target, and the events that call lists of
 * them. Comparison is what lets an event find a listener again for removal. The tests also cover
 * lifetime: targets that die before the call, and a delegate or event that is destroyed in the
 * middle of its own call.
 */
#include "platform/core/delegate.h"

#include <gtest/gtest.h>

#include "platform/core/event.h"

namespace platform {
namespace {

using Operator = Delegate<int(int)>;

int Twice(int value) { return 2 * value; }
int Negated(int value) { return -value; }

struct Adder {
    int amount = 1;
    int Add(int value) const { return value + amount; }
    int Subtract(int value) const { return value - amount; }
};
// An engine object whose methods come from a plain base, so a bound call has to convert the target
// to that base.
struct EngineAdder : Object, Adder {};

TEST(Delegate, ComparesByFunctionAndTarget) {
    Adder plain;
    const auto shared = std::make_shared<Adder>();
    const Ref<EngineAdder> engine = Create<EngineAdder>();
    // Built twice from the same parts, so two delegates are equal by what they bind rather than by
    // being copies. The last entry ties a free function to an object and must differ from the bare
    // `&Twice`.
    const auto makeAll = [&] {
        return std::vector<Operator>{nullptr,
                                     &Twice,
                                     &Negated,
                                     {&plain, &Adder::Add},
                                     {&plain, &Adder::Subtract},
                                     {shared, &Adder::Add},
                                     {engine, &Adder::Add},
                                     {engine, &Twice}};
    };
    const auto left = makeAll(), right = makeAll();
    for (size_t i = 0; i < left.size(); ++i) {
        for (size_t j = 0; j < right.size(); ++j) EXPECT_EQ(left[i] == right[j], i == j) << i << " and " << j;
    }
    EXPECT_EQ(Operator(engine.get(), &Adder::Add), Operator(engine, &Adder::Add));

    // Closures can't be compared, so a delegate made from one equals its own copies, while
    // wrapping the same closure again makes a different delegate.
    const auto closure = [&plain](int) { return plain.amount; };
    const Operator first = closure;
    EXPECT_EQ(first, Operator(first));
    EXPECT_NE(first, Operator(closure));
}

TEST(Delegate, IsSkippedOnceItsTargetIsGone) {
    auto shared = std::make_shared<Adder>();
    const Ref<EngineAdder> engine = Create<EngineAdder>();
    // Three ways to have a target: a shared pointer, an engine object, and a closure that merely
    // depends on an engine object. None of them may keep its target alive.
    const Operator bound[] = {
        {shared, &Adder::Add}, {engine.get(), &Adder::Add}, {engine, [](int value) { return value + 1; }}};
    for (const Operator& add : bound) EXPECT_EQ(add(4), 5);

    shared.reset();
    DestroyImmediate(engine);
    for (const Operator& add : bound) {
        EXPECT_FALSE(add);
        // A skipped call returns the result type's default, 0 here, where a live target gave 4 + 1
        // = 5.
        EXPECT_EQ(add(4), 0);
    }
}

TEST(Delegate, MayResetItselfWhileItRuns) {
    Delegate<std::string()> once;
    // At 100 characters the text lives on the heap. Clearing the delegate must not destroy the
    // running closure, or the return would read freed memory.
    once = [&once, text = std::string(100, 'x')] {
        once = nullptr;
        return text;
    };
    EXPECT_EQ(once().size(), 100u);
    EXPECT_FALSE(once);
}

TEST(Event, AnInvocationCallsTheListenersThatItBeganWith) {
    auto event = std::make_unique<Event<char>>();
    std::string heard;
    const Event<char>::Listener a = [&](char c) { heard += {'a', c}; };
    const Event<char>::Listener b = [&](char c) {
        heard += {'b', c};
        c == '1' ? event->RemoveListener(a) : event.reset();
    };
    // Adding `a` again moves it behind `b` instead of listing it twice. The first call then runs
    // "b1", which removes `a`, and still "a1", as `a` was there when it began. The second runs
    // "b2", which destroys the event, and still reaches the last listener for "c".
    for (const auto& listener : {a, b, a}) event->AddListener(listener);
    event->Invoke('1');
    event->AddListener([&](char) { heard += "c"; });
    event->Invoke('2');
    EXPECT_EQ(heard, "b1a1b2c");
}

}  // namespace
}  // namespace platform
