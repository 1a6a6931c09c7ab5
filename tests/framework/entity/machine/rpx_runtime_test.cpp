/*
 * Runs small machines on an entity and compares state changes, action traces and log messages with
 * what the rules predict. A test scripts the probes, Run decodes the controller and sets it on the
 * entity, and Tick or ChangeState then drives it. Entering a state already updates its actions, so
 * scripts must be in place before Run. Run starts to listen only after the first state has been
 * entered, so that entry is not among the recorded changes. The last tests cover parameter values,
 * routines and the blackboard, which need no machine.
 */
#include "framework/entity/machine/rpx_runtime.h"

#include <gtest/gtest.h>

#include "framework/entity/machine/rpx_context.h"
#include "tests/framework/entity/machine/machine_fixture.h"
#include "tests/support/error_of.h"

namespace keln::testing {
namespace {

using B = BehaviorStatus;

m::State Action(int64_t uuid, std::string name, std::vector<m::Action> actions, bool enter = false) {
    return m::ActionState(uuid, std::move(name), std::move(actions), enter);
}

// Adds the any state with uuid 99 behind the given states, so transitions in `anyTransitions` must
// name 99 as their source and the indices of the other states stay as passed.
m::Machine Layer(std::vector<m::State> states, std::vector<m::Transition> anyTransitions = {}) {
    m::State any = m::OtherState(m::kStateAny, 99);
    any.transitions = std::move(anyTransitions);
    states.push_back(any);
    return m::MakeMachine(1, "layer", std::move(states));
}

TEST_F(MachineTest, PriorityBlockIsRememberedAndEnteredByTheFallback) {
    // walk runs at priority 10; rest (5) is refused while it runs, fight (20) from the any state is not.
    m::State walk = Action(1, "walk", {Probe(10, 10)}, true);
    walk.transitions = {m::MakeTransition(100, 1, 2, {When(1000)}, CpxTransition::Run)};
    m::State rest = Action(2, "rest", {Probe(20, 5)});
    m::State fight = Action(3, "fight", {Probe(30, 20)});
    bool walking = true;
    bool fightNow = false;
    // The scripts hold the flags by reference, so a test steers the running machine by changing a
    // local between ticks.
    Probes::get().update[10] = [&](CpxInput&) { return walking ? B::Running : B::Success; };
    Probes::get().update[20] = [](CpxInput&) { return B::Running; };
    Probes::get().update[30] = [](CpxInput&) { return B::Success; };
    Probes::get().answer[1000] = [](const TransitionContext&) { return true; };
    Probes::get().answer[1001] = [&](const TransitionContext&) { return fightNow; };
    Run(m::MakeController(
        "c", {Layer({walk, rest, fight}, {m::MakeTransition(101, 99, 3, {When(1001)}, CpxTransition::Run)})}));
    EXPECT_EQ(Current(), "walk");
    entity->Tick(1);
    EXPECT_EQ(Current(), "walk");
    // The condition of transition 100 holds, but 5 is below the running 10. The change is refused
    // and its destination, rest at index 1, is kept for later.
    EXPECT_EQ(entity->runtimeController()->GetMachineAt(0)->_blockState, source->machines[0]->states[1].get());
    // The action now succeeds and walk is finished. The fallback enters the remembered state and
    // clears the memory.
    walking = false;
    entity->Tick(2);
    EXPECT_EQ(changes, std::vector<std::string>{"walk>rest"});
    EXPECT_EQ(entity->runtimeController()->GetMachineAt(0)->_blockState, nullptr);
    // rest (5) gives way to fight (20) from the any state.
    fightNow = true;
    entity->Tick(3);
    EXPECT_EQ(changes, (std::vector<std::string>{"walk>rest", "rest>fight"}));
}

TEST_F(MachineTest, ForceAndSelfRules) {
    m::State high = Action(1, "high", {Probe(10, 50)}, true);
    m::Transition forced = m::MakeTransition(100, 1, 2, {When(1000)}, CpxTransition::Run);
    // low has no actions and so the lowest priority; without force the running 50 would refuse it.
    forced.force = true;
    m::Transition self = m::MakeTransition(101, 1, 1, {When(1000)}, CpxTransition::Run);
    // The self transition comes first, so it is tried before the forced one and must not end the
    // search.
    high.transitions = {self, forced};
    m::State low = Action(2, "low", {});
    Probes::get().update[10] = [](CpxInput&) { return B::Running; };
    Probes::get().answer[1000] = [](const TransitionContext&) { return true; };
    Run(m::MakeController("c", {Layer({high, low})}));
    entity->Tick(1);
    // The self transition is refused without touching the blocked state; the forced one passes priority 50.
    EXPECT_EQ(changes, std::vector<std::string>{"high>low"});
    EXPECT_EQ(entity->runtimeController()->GetMachineAt(0)->_blockState, nullptr);
}

TEST_F(MachineTest, FallbackTakesTheAnyStatesThoughtThenTheDefault) {
    // Probe 10 has no script and succeeds at once, so first is already finished when Run returns.
    // The fallback waits for the next tick, which is why the listener still sees first>lure.
    m::State first = Action(1, "first", {Probe(10)}, true);
    m::State home = Action(2, "home", {Probe(20)});
    home.isDefault = true;
    m::State lure = Action(3, "lure", {Probe(30)});
    bool lured = true;
    Probes::get().update[20] = [](CpxInput&) { return B::Running; };
    Probes::get().update[30] = [](CpxInput&) { return B::Running; };
    Probes::get().answer[1000] = [&](const TransitionContext&) { return lured; };
    // The any transition is tested only in End mode by its phase, but the fallback thinks with every transition.
    Run(m::MakeController("c", {Layer({first, home, lure}, {m::MakeTransition(100, 99, 3, {When(1000)}, 0)})}));
    entity->Tick(1);
    EXPECT_EQ(changes, std::vector<std::string>{"first>lure"});
    lured = false;
    // Puts the machine back into first with the lure switched off. The any state then offers
    // nothing, and the next tick falls back to home, the default.
    entity->runtimeController()->GetMachineAt(0)->ChangeState("first", Value());
    entity->Tick(2);
    EXPECT_EQ(changes, (std::vector<std::string>{"first>lure", "lure>first", "first>home"}));
}

TEST_F(MachineTest, EleventhChangeRaisesAndInnerEventsComeFirst) {
    // ping and pong leave for each other as soon as they are entered. States without actions expect the lowest
    // priority, so the transitions force their way.
    const auto forced = [](int64_t uuid, int64_t from, int64_t to, std::vector<m::Condition> conditions, int32_t mode) {
        m::Transition transition = m::MakeTransition(uuid, from, to, std::move(conditions), mode);
        transition.force = true;
        return transition;
    };
    m::State ping = Action(1, "ping", {});
    ping.transitions = {forced(100, 1, 2, {}, CpxTransition::Enter)};
    m::State pong = Action(2, "pong", {});
    pong.transitions = {forced(101, 2, 1, {}, CpxTransition::Enter)};
    m::State start = Action(3, "start", {}, true);
    start.transitions = {forced(102, 3, 1, {When(1000)}, CpxTransition::Run)};
    // Stays false during Run, so the run of changes begins only when the listener is attached.
    bool go = false;
    Probes::get().answer[1000] = [&](const TransitionContext&) { return go; };
    Run(m::MakeController("c", {Layer({start, ping, pong})}));
    Logged log;
    go = true;
    // One tick sets off the whole exchange. The error raised by the eleventh change is logged and
    // does not leave Tick.
    entity->Tick(1);
    std::vector<std::string> expected;
    // A change is reported only after the changes made inside it, so the tenth comes first and the
    // first comes last. Change 1 is start>ping, even ones are ping>pong and odd ones pong>ping;
    // the list therefore opens with ping>pong and closes with start>ping.
    for (int change = 10; change >= 1; --change) {
        const std::string left = change == 1 ? "start" : change % 2 == 0 ? "ping" : "pong";
        const std::string entered = change % 2 == 1 ? "ping" : "pong";
        expected.push_back(left + ">" + entered);
    }
    EXPECT_EQ(changes, expected);
    // The tenth change entered pong, and the refused eleventh leaves it in place.
    EXPECT_EQ(Current(), "pong");
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("[")) << errors[0];
    EXPECT_NE(errors[0].find("] Machine:recrusive "), std::string::npos);
}

TEST_F(MachineTest, LoopsAndDeadLoops) {
    m::State three = Action(1, "three", {Probe(10), Probe(11)}, true);
    three.loops = 3;
    m::State endless = Action(2, "endless", {Probe(20)});
    // With 0 the state repeats without end. Its action succeeds at once and never gives way, so
    // only the guard against dead loops stops a move.
    endless.loops = 0;
    three.transitions = {m::MakeTransition(100, 1, 2, {}, CpxTransition::End)};
    Logged log;
    Run(m::MakeController("c", {Layer({three, endless})}));
    // Entering runs three passes of two actions that succeed at once, completes, and leaves by the End transition.
    EXPECT_EQ(std::count(Probes::get().trace.begin(), Probes::get().trace.end(), "update 10"), 3);
    EXPECT_EQ(Current(), "endless");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"endless.move_next dead loops"});
    entity->Tick(1);
    // Entering and the one tick each ran until the guard cut them off; together they make 44
    // updates.
    EXPECT_EQ(std::count(Probes::get().trace.begin(), Probes::get().trace.end(), "update 20"), 44);
}

TEST_F(MachineTest, ActionThatForcesAChangeWritesNothingToPooledWorkData) {
    m::State a = Action(1, "a", {m::MakeAction(kProbeAction, 10, {}, 0), Probe(11)}, true);
    m::State b = Action(2, "b", {Probe(20)});
    bool leave = false;
    Probes::get().update[10] = [&](CpxInput& input) {
        // Changing state here ends the run of a while its action is still inside OnUpdate. The
        // probe then finds no work data in its input and returns without storing a status, which
        // would otherwise land in data that no longer belongs to it.
        if (leave) input.machine->ChangeState("b", Value(int64_t{7}));
        return B::Success;
    };
    Probes::get().update[11] = [](CpxInput&) { return B::Running; };
    Probes::get().update[20] = [](CpxInput&) { return B::Running; };
    Run(m::MakeController("c", {Layer({a, b})}));
    Probes::get().trace.clear();
    entity->runtimeController()->GetMachineAt(0)->ChangeState("a", Value());
    // Switched on only now, so a has been entered and its second action is running before the
    // change from within is tried.
    leave = true;
    Probes::get().trace.clear();
    // a's first action starts the change itself: a is left at once, and its pooled work data stays clean.
    entity->runtimeController()->GetMachineAt(0)->ChangeState("a", Value());
    EXPECT_EQ(Current(), "b");
    // The data passed to ChangeState is left on the blackboard under TEMP_DATA for the state that
    // is entered.
    EXPECT_EQ(entity->runtimeController()->blackboard().Get<Value>(CpxState::TEMP_DATA), Value(int64_t{7}));
    leave = false;
    entity->runtimeController()->GetMachineAt(0)->ChangeState("a", Value());
    // A forced change without data leaves the entry of the last one that had some.
    EXPECT_EQ(entity->runtimeController()->blackboard().Get<Value>(CpxState::TEMP_DATA), Value(int64_t{7}));
    // The trace covers three changes. Leaving a stops both actions; a starts again, and its first
    // action moves on to b after "update 10", so 11 is stopped without having started. Last, b is
    // left and a runs normally: 10 is stopped when finished, before 11 starts.
    const auto& trace = Probes::get().trace;
    // Entered again, a starts its first action afresh.
    EXPECT_EQ(trace, (std::vector<std::string>{"stop 10", "stop 11", "start 10", "update 10", "stop 10", "stop 11",
                                               "start 20", "update 20", "stop 20", "start 10", "update 10", "stop 10",
                                               "start 11", "update 11"}));
}

TEST_F(MachineTest, SourceChangeInsideAnUpdateWaitsForTheNextAndDropsListeners) {
    const auto second = Decode(m::MakeController("second", {Layer({Action(5, "other", {Probe(50)}, true)})}));
    bool change = false;
    Probes::get().update[10] = [&](CpxInput& input) {
        // The running action belongs to the old source, so the swap must not happen under it.
        // After the first tick the old state is still current, and the second tick brings in the
        // new source.
        if (change) input.control->ChangeSource(second);
        return B::Running;
    };
    Probes::get().update[50] = [](CpxInput&) { return B::Running; };
    Run(m::MakeController("c", {Layer({Action(1, "first", {Probe(10)}, true)})}));
    change = true;
    entity->Tick(1);
    EXPECT_EQ(Current(), "first");
    entity->Tick(2);
    EXPECT_EQ(Current(), "other");
    // This change would be recorded if the listener had survived the swap. Listeners must be added
    // again after ChangeSource, which is why Run listens last.
    entity->runtimeController()->GetMachineAt(0)->ChangeState("other", Value());
    EXPECT_TRUE(changes.empty());
}

TEST_F(MachineTest, RefusesUnrunnableMachinesAndExitStates) {
    Logged log;
    // No any state: the layer stays empty and updates pass over it.
    Run(m::MakeController("c", {m::MakeMachine(1, "bare", {Action(1, "s", {}, true)})}));
    // A refused machine still holds its place as a null layer, so callers have to check the result
    // of GetMachineAt.
    EXPECT_EQ(entity->runtimeController()->GetMachineAt(0), nullptr);
    entity->Tick(1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"machine bare has no any state"});

    m::State s = Action(1, "s", {}, true);
    // Without conditions the transition is tried at once. Entering an exit state raises; the
    // message is logged and s stays current.
    s.transitions = {m::MakeTransition(100, 1, 2, {}, CpxTransition::Run)};
    const auto withExit = Decode(m::MakeController("e", {Layer({s, m::OtherState(m::kStateExit, 2, "out")})}));
    entity->runtimeController()->ChangeSource(withExit);
    entity->Tick(2);
    EXPECT_EQ(Current(), "s");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"machine bare has no any state",
                                                      "The method or operation is not implemented."}));
}

TEST_F(MachineTest, TransitionsThatLostTheirDestinationAreSkipped) {
    Logged log;
    m::State from = Action(1, "from", {Probe(10)}, true);
    // No state has uuid 77. The lost transition stands first, so the search has to go on past it
    // to reach 101.
    from.transitions = {m::MakeTransition(100, 1, 77, {}, CpxTransition::Run),
                        m::MakeTransition(101, 1, 2, {}, CpxTransition::Run)};
    Probes::get().update[10] = [](CpxInput&) { return B::Running; };
    Probes::get().update[20] = [](CpxInput&) { return B::Running; };
    m::State any = m::OtherState(m::kStateAny, 99);
    any.transitions = {m::MakeTransition(102, 99, 78, {}, 0)};
    m::State to = Action(2, "to", {Probe(20)});
    Run(m::MakeController("c", {m::MakeMachine(1, "m", {from, to, any})}));
    entity->Tick(1);
    // Both actions have priority 0 and nothing is forced, so an equal priority is enough for a
    // change.
    EXPECT_EQ(changes, std::vector<std::string>{"from>to"});
    // Each loss is reported once; running past the lost transitions adds no further message.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[Error CpxTransition: 100] source or destiny lost",
                                                      "[Error CpxTransition: 102] source or destiny lost"}));
}

TEST(RpxParameter, ValuesAreFloats) {
    RpxParameter values;
    const int32_t key = NameHash("x");
    values.SetFloat(key, 1.5f);
    // GetBool is not a test for non-zero: 1.5 is true, yet 2 is false.
    EXPECT_TRUE(values.GetBool(key));
    values.SetFloat(key, 2);
    EXPECT_FALSE(values.GetBool(key));
    values.SetFloat(key, std::numeric_limits<float>::quiet_NaN());
    // Converting NaN to an integer is undefined in C++, so the value 0 has to be chosen on
    // purpose.
    EXPECT_EQ(values.GetInt(key), 0);
    const int32_t trigger = NameHash("t");
    values.SetTrigger(trigger);
    EXPECT_EQ(values.GetTrigger(trigger), 1);
    // A key that was never set reads as 0 and raises nothing.
    EXPECT_EQ(values.GetFloat(NameHash("never")), 0);
}

// Counts once before and once after its only yield, so the counter tells how far it has run. It
// keeps the pointer while suspended, so the counter must outlive it.
Routine TwoSteps(int* steps) {
    ++*steps;
    co_yield Wait::Frame();
    ++*steps;
}

TEST(RpxProgress, StepsItsRoutineUntilItEnds) {
    int steps = 0;
    RpxProgress progress;
    progress.Start(TwoSteps(&steps));
    // The first step runs up to the yield and the second to the end. Asking again after that keeps
    // answering Success.
    EXPECT_EQ(progress.MoveNext(), B::Running);
    EXPECT_EQ(progress.MoveNext(), B::Success);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(progress.MoveNext(), B::Success);
}

TEST(Blackboard, CellsKeepTheirType) {
    Blackboard board;
    board.Set<int32_t>(1, 5);
    EXPECT_EQ(board.Get<int32_t>(1), 5);
    // Removing empties the cell but keeps its type: an int32 reads as 0 afterwards, while setting
    // a float under the same key is still refused.
    board.Remove(1);
    EXPECT_EQ(board.Get<int32_t>(1), 0);
    // rfind with position 0 compares the start of the message only, so the text after it is left
    // open.
    EXPECT_EQ(support::ErrorOf([&] { board.Set<float>(1, 2); }).rfind("black board 1 must be typeof ", 0), 0u);
    board.Set<int32_t>(1, 6);
    // Reading with another type raises and does not convert, even between numbers. The second case
    // shows that a Value holding a number is no exception.
    EXPECT_EQ(support::ErrorOf([&] { board.Get<float>(1); }), "black board [1] ValueC<int> is not typeof float ");
    board.Set<Value>(2, Value(1.5));
    EXPECT_EQ(support::ErrorOf([&] { board.Get<float>(2); }), "black board [2] ValueC<Value> is not typeof float ");
    // With a value given, the cell is emptied only if it holds that value: 5 does not match the
    // stored 6 and changes nothing, and the second call with 6 does.
    board.Remove<int32_t>(1, 5);
    EXPECT_EQ(board.Get<int32_t>(1), 6);
    board.Remove<int32_t>(1, 6);
    int32_t out = -1;
    // An emptied cell counts as missing for TryGet, although a plain Get would return 0.
    EXPECT_FALSE(board.TryGet(1, out));
    EXPECT_EQ(NameHash(""), 371857150);
    // The same number is expected for the parameter in cpx_decoder_test.cpp, so a change to the
    // hash shows up in both places.
    EXPECT_EQ(NameHash("speed"), 338261383);
}

}  // namespace
}  // namespace keln::testing
