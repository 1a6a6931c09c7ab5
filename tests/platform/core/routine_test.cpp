/*
 * Drives coroutines by hand with Step and records what happens as text: letters for work, "." for
 * released locals and "|" for a step that yielded. The order of these marks is the assertion.
 * Spell is the leaf routine, and InTurn awaits several routines and turns their errors into text.
 */
#include "platform/core/routine.h"

#include <gtest/gtest.h>

#include "platform/core/delegate.h"
#include "platform/core/scope_exit.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

/// Writes one letter per step, and "." when its locals go.
Routine Spell(std::string* out, std::string letters, Action eachStep = {}) {
    // The guard lives in the coroutine's frame, so it fires on a normal end, on an exception and
    // when a suspended routine is dropped.
    const ScopeExit end([out] { *out += '.'; });
    for (size_t index = 0; index < letters.size(); ++index) {
        if (index > 0) co_yield Wait::Frame();
        eachStep();
        if (letters[index] == '!') throw Error("bang");
        *out += letters[index];
    }
}

Routine InTurn(std::string* out, std::vector<Routine> routines) {
    for (Routine& routine : routines) {
        try {
            co_await std::move(routine);
        } catch (const Error& error) {
            *out += error.what();
        }
    }
    *out += "end";
}

/// Marks the end of each step that yielded with "|".
void RunOut(Routine& routine, std::string* out) {
    while (routine.Step()) *out += '|';
}

TEST(Routine, AnAwaitedRoutineCostsOnlyItsOwnYields) {
    std::string out;
    Routine routine = InTurn(&out, {Spell(&out, "ab"), Spell(&out, "c"), Routine(), InTurn(&out, {Spell(&out, "de")})});
    // Creating a routine runs none of its body; the first Step does.
    EXPECT_EQ(out, "");
    RunOut(routine, &out);
    // After "b." the next routine starts within the same step, and the empty Routine adds no
    // yield, hence "b.c.d" between two bars.
    EXPECT_EQ(out, "a|b.c.d|e.endend");
    EXPECT_TRUE(routine.isDone());
    EXPECT_FALSE(routine.Step());
}

TEST(Routine, AnExceptionSurfacesAtTheAwaitOrAtTheStep) {
    std::string out;
    Routine catching = InTurn(&out, {Spell(&out, "!"), Spell(&out, "a!")});
    RunOut(catching, &out);
    // The dot precedes "bang" because the awaited routine's locals unwind before InTurn catches
    // the error.
    EXPECT_EQ(out, ".banga|.bangend");

    Routine failing = Spell(&out, "!a");
    EXPECT_EQ(support::ErrorOf([&] { failing.Step(); }), "bang");
    EXPECT_FALSE(failing.Step());
}

TEST(Routine, StoppingOrDroppingItReleasesItsLocalsAndThoseOfWhatItAwaits) {
    std::string out;
    Routine stopped = InTurn(&out, {Spell(&out, "ab")});
    // Copies share one routine, so stopping the copy ends the original too.
    Routine copy = stopped;
    stopped.Step();
    copy.Stop();
    EXPECT_EQ(out, "a.");
    EXPECT_FALSE(stopped.Step());

    // The temporary is dropped while suspended after "c", which releases its locals at the end of
    // the statement.
    Spell(&out, "cd").Step();
    EXPECT_EQ(out, "a.c.");
}

TEST(Routine, ARunningStepOutlivesWhateverItDoesToItsRoutine) {
    // The action runs inside the nested Spell but acts on the outer routine. After Stop or
    // reassignment the current step still writes its "a" before the frame goes. Stepping from
    // inside throws before "a" is written, and InTurn catches that and moves on to "z".
    const std::pair<void (*)(Routine&), const char*> cases[] = {
        {[](Routine& self) { self.Stop(); }, "a."},
        {[](Routine& self) { self = {}; }, "a.|"},
        {[](Routine& self) { self.Step(); }, ".A routine cannot be stepped from inside itselfz.end"},
    };
    for (const auto& [action, expected] : cases) {
        std::string out;
        Routine routine;
        routine = InTurn(&out, {Spell(&out, "ab", [&, action = action] { action(routine); }), Spell(&out, "z")});
        RunOut(routine, &out);
        EXPECT_EQ(out, expected);
    }
}

}  // namespace
}  // namespace platform
