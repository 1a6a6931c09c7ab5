/*
 * Runs the built-in actions and conditions of the state machine against scripted children and
 * compares both the returned result and the status kept in the work data. Templates are built as
 * plain descriptions, written to bytes and decoded, so the payload layout of each kind used is
 * exercised too. Tree updates a single action by hand without starting the machine, while the
 * sub-controller tests go through a whole entity and the asset database. Probes, the Lua state and
 * the asset database are shared by the process, which is why the fixtures clear them.
 */
#include "framework/entity/machine/builtin_actions.h"

#include <gtest/gtest.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/lua/lua_manager.h"
#include "framework/entity/machine/asset_machine.h"
#include "framework/entity/machine/builtin_conditions.h"
#include "tests/framework/entity/machine/machine_fixture.h"
#include "tests/support/error_of.h"

namespace keln::testing {
namespace {

using B = BehaviorStatus;
namespace kind = m::kind;

m::Action Node(int32_t code, int64_t uuid, std::vector<m::Action> children = {}) {
    return m::MakeAction(code, uuid, std::move(children));
}

/// A composite's payload: maxLoops, returnMode and, for selectors, stopOnfail.
m::Action Composite(int32_t code, int64_t uuid, std::vector<m::Action> children, int32_t returnMode = 0,
                    std::optional<bool> stopOnfail = {}) {
    m::Action action = Node(code, uuid, std::move(children));
    // The payload carries no field names: values are read back in the order they were put, so the
    // order here must follow the kind's own reading order.
    action.fields.Put(int32_t{0}, returnMode);
    // Written only when given, because a kind that has no such flag would find a value it does not
    // expect.
    if (stopOnfail) action.fields.Put(*stopOnfail);
    return action;
}

/// One tree run by hand on the work data of its state, against a controller with one Float parameter (uuid 900,
/// "speed") and one Trigger (uuid 901, "jump").
class Tree {
public:
    explicit Tree(m::Action root) {
        // Kinds and probes must be registered before decoding, which finds an action's class by
        // its code.
        m::RegisterBuiltinKinds();
        RegisterProbes();
        const auto controller = CpxDecoder::DecodeSingle(m::Writer().Single(m::MakeController(
            "tree",
            {m::MakeMachine(1, "m", {m::ActionState(2, "s", {std::move(root)}, true), m::OtherState(m::kStateAny, 3)})},
            {{900, "speed", 1, 0}, {901, "jump", 3, 0}})));
        // The controller is put together by hand instead of through ChangeSource, so no state is
        // entered and the action runs only when Update is called.
        control = std::make_shared<RpxController>();
        control->source = controller;
        control->_param.Set(controller);
        state = std::static_pointer_cast<CpxState_Action>(Pin(controller->machines[0]->states[0].get()));
        // The work data comes from the state, because node indexes and contexts belong to that
        // state's tree.
        input.workData_ = state->GetWorkData();
        // A raw pointer; the control member keeps the controller alive for as long as the tree is
        // used.
        input.control = control.get();
    }
    B Update(double now = 0) {
        input.now_ = now;
        return state->actions[0]->Update(input, output);
    }
    CompStatus Status() const { return state->actions[0]->GetStatus(input); }
    CompStatus StatusOf(int32_t node) const { return input.workData_->GetStatus(node); }

    std::shared_ptr<RpxController> control;
    std::shared_ptr<CpxState_Action> state;
    CpxInput input;
    CpxOutput output;
};

void Script(int64_t uuid, std::vector<B> results) {
    // Shared, so that copies of the function go on from the same place instead of each starting
    // the script again.
    auto queue = std::make_shared<std::vector<B>>(std::move(results));
    Probes::get().update[uuid] = [queue](CpxInput&) {
        const B next = queue->front();
        // The last result stays and repeats: Failure, Failure, Success gives Success from the
        // third update on. The list must not be empty, since front is read before the size is
        // checked.
        if (queue->size() > 1) queue->erase(queue->begin());
        return next;
    };
}

class BuiltinTest : public ::testing::Test {
protected:
    // Scripts and the trace are process-wide; leftovers from an earlier test would spoil the
    // counts below.
    void SetUp() override { Probes::get() = Probes{}; }
};

TEST_F(BuiltinTest, CompositesDecideAsTheyShould) {
    struct Case {
        const char* name;
        m::Action root;
        std::vector<std::vector<B>> children;
        B result;
        // The status left in the work data, which can differ from the returned result.
        CompStatus stored;
    };
    const auto probes = [](int n) {
        std::vector<m::Action> list;
        // The numbers match those that Script is given in the loop below, so child i plays the
        // i-th list of results.
        for (int i = 0; i < n; ++i) list.push_back(Probe(100 + i));
        return list;
    };
    // The return mode changes only what Update returns: the "always failure" sequence returns
    // Failure but stores COMPLETE. A selector that stops on a failed child returns Failure while
    // its stored status is still RUNING. An empty sequence succeeds, an empty parallel fails.
    const std::vector<Case> cases = {
        {"sequence of successes",
         Composite(kind::kSequence, 1, probes(3)),
         {{B::Success}, {B::Success}, {B::Success}},
         B::Success,
         CompStatus::COMPLETE},
        {"empty sequence", Composite(kind::kSequence, 1, {}), {}, B::Success, CompStatus::COMPLETE},
        {"selector stops on fail",
         Composite(kind::kSelector, 1, probes(2), 0, true),
         {{B::Failure}, {B::Success}},
         B::Failure,
         CompStatus::RUNING},
        {"selector tries the next",
         Composite(kind::kSelector, 1, probes(2), 0, false),
         {{B::Failure}, {B::Success}},
         B::Success,
         CompStatus::COMPLETE},
        {"parallel with one success",
         Composite(kind::kParallel, 1, probes(2)),
         {{B::Failure}, {B::Success}},
         B::Success,
         CompStatus::COMPLETE},
        {"parallel of failures",
         Composite(kind::kParallel, 1, probes(2)),
         {{B::Failure}, {B::Failure}},
         B::Failure,
         CompStatus::FAILURE},
        {"empty parallel", Composite(kind::kParallel, 1, {}), {}, B::Failure, CompStatus::FAILURE},
        {"empty parallel selector",
         Composite(kind::kParallelSelector, 1, {}, 0, false),
         {},
         B::Failure,
         CompStatus::RUNING},
        {"always failure",
         Composite(kind::kSequence, 1, probes(2), 2),
         {{B::Success}, {B::Success}},
         B::Failure,
         CompStatus::COMPLETE},
        {"always success keeps running",
         Composite(kind::kSequence, 1, probes(1), 1),
         {{B::Running}},
         B::Running,
         CompStatus::RUNING},
    };
    for (const Case& c : cases) {
        // Clears the previous case's scripts first; a child without a new script would otherwise
        // play an old one.
        Probes::get() = Probes{};
        for (size_t i = 0; i < c.children.size(); ++i) Script(100 + static_cast<int64_t>(i), c.children[i]);
        Tree tree(c.root);
        EXPECT_EQ(tree.Update(), c.result) << c.name;
        EXPECT_EQ(tree.Status(), c.stored) << c.name;
    }
}

TEST_F(BuiltinTest, ParallelSelectorRemembersFinishedChildren) {
    Script(100, {B::Failure});
    Script(101, {B::Running});
    // With stopOnfail set, the failure of child 100 does not cut the first update short: child 101
    // is still updated and keeps the whole running.
    Tree tree(Composite(kind::kParallelSelector, 1, {Probe(100), Probe(101)}, 0, true));
    EXPECT_EQ(tree.Update(), B::Running);
    // The child that failed in the first update ends the next at once.
    EXPECT_EQ(tree.Update(), B::Failure);
    // One update of 101 over two passes: the remembered failure ended the second pass before its
    // turn.
    EXPECT_EQ(std::count(Probes::get().trace.begin(), Probes::get().trace.end(), "update 101"), 1);
}

TEST_F(BuiltinTest, DecoratorsRepeatAndWait) {
    Script(100, {B::Success});
    m::Action repeat = Node(kind::kRepeat, 1, {Probe(100)});
    // The three runs all happen within one Update, because the child finishes at once each time.
    repeat.fields.Put(int32_t{3});
    Tree three(repeat);
    EXPECT_EQ(three.Update(), B::Success);
    EXPECT_EQ(std::count(Probes::get().trace.begin(), Probes::get().trace.end(), "update 100"), 3);
    EXPECT_EQ(three.Status(), CompStatus::RUNING);

    Probes::get() = Probes{};
    m::Action endless = Node(kind::kRepeat, 1, {Probe(100)});
    // Zero means no limit. A child that succeeds at once would keep a single Update busy for ever,
    // so one pass stops after kMaxRestarts restarts, that is kMaxRestarts + 1 runs, and answers
    // Running.
    endless.fields.Put(int32_t{0});
    Tree forever(endless);
    EXPECT_EQ(forever.Update(), B::Running);
    EXPECT_EQ(std::count(Probes::get().trace.begin(), Probes::get().trace.end(), "update 100"),
              CpxAct_Repeat::kMaxRestarts + 1);
    EXPECT_EQ(forever.Update(), B::Running);
    const auto& trace = Probes::get().trace;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "start 100"), 2 * (CpxAct_Repeat::kMaxRestarts + 1))
        << "a pass after the bound starts the child again";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "update 100"), 2 * (CpxAct_Repeat::kMaxRestarts + 1));

    Probes::get() = Probes{};
    Script(100, {B::Failure, B::Failure, B::Success});
    // Unlike the repeat above, a result that does not match ends the pass with Running, and the
    // child starts afresh in the next one: three updates, three starts.
    Tree until(Node(kind::kUntilSuccess, 1, {Probe(100)}));
    EXPECT_EQ(until.Update(), B::Running);
    EXPECT_EQ(until.Update(), B::Running);
    EXPECT_EQ(until.Update(), B::Success);
    EXPECT_EQ(std::count(Probes::get().trace.begin(), Probes::get().trace.end(), "start 100"), 3);

    Tree lonely(Node(kind::kUntilFailure, 1));
    // The missing child is reported when the action is updated; the tree was decoded without
    // complaint.
    EXPECT_EQ(support::ErrorOf([&] { lonely.Update(); }), "the number children is 0");

    m::Action delay = Node(kind::kDelay, 1);
    delay.fields.Put(0.0f);
    Tree now(delay);
    // A delay of zero is over in its first update, although the clock already stands at 5.
    EXPECT_EQ(now.Update(5), B::Success);
}

TEST_F(BuiltinTest, ParametersAreSetAndAwaited) {
    m::Action set = Node(kind::kSetParameter, 1);
    // The template names a parameter by its uuid, while code reads it by the hash of its name; 900
    // and "speed" must meet in the same value.
    set.fields.Put(int64_t{900}, 4.5f);
    Tree setter(set);
    EXPECT_EQ(setter.Update(), B::Success);
    EXPECT_EQ(setter.control->GetParam().GetFloat(NameHash("speed")), 4.5f);

    const auto block = [](int64_t parameter) {
        m::Action action = Node(kind::kBlockOnParameter, 1);
        // The action waits until the parameter is at least 1.
        action.fields.Put(parameter, 1.0f, static_cast<int32_t>(ValueCompareType::GreatEqual));
        return action;
    };
    Tree trigger(block(901));
    // Even a raised trigger does not end the wait.
    trigger.control->GetParam().SetTrigger(NameHash("jump"));
    EXPECT_EQ(trigger.Update(), B::Running);
    // No parameter has this uuid; the action then succeeds instead of waiting for something that
    // cannot change.
    Tree missing(block(555));
    EXPECT_EQ(missing.Update(), B::Success);
    Tree speed(block(900));
    // The parameter starts at 0, and 0 >= 1 does not hold; after it is set to 2 the same tree goes
    // on and succeeds.
    EXPECT_EQ(speed.Update(), B::Running);
    speed.control->GetParam().SetFloat(NameHash("speed"), 2);
    EXPECT_EQ(speed.Update(), B::Success);
}

TEST_F(BuiltinTest, TriggerConditionConsumesEachRaiseOnce) {
    m::State state = m::ActionState(2, "s", {}, true);
    m::Condition condition = m::MakeCondition(kind::kParameterCondition, 77);
    condition.fields.Put(int64_t{901}, 0.0f, int32_t{0});
    // The transition leads from state 2 back to itself. The test checks its condition directly and
    // does not take it.
    state.transitions = {m::MakeTransition(5, 2, 2, {condition})};
    m::RegisterBuiltinKinds();
    const auto controller = CpxDecoder::DecodeSingle(m::Writer().Single(m::MakeController(
        "t", {m::MakeMachine(1, "m", {state, m::OtherState(m::kStateAny, 3)})}, {{901, "jump", 3, 0}})));
    const CpxTransition& transition = *controller->machines[0]->states[0]->transitions[0];
    // The trigger's uuid is already noted on the transition after decoding, before any condition
    // has been checked.
    EXPECT_TRUE(transition._checked.contains(901));
    RpxController control;
    control.source = controller;
    control._param.Set(controller);
    // The context takes a pointer to a non-const transition, while the template is reached here as
    // const.
    const TransitionContext ctx{const_cast<CpxTransition*>(&transition), &control};
    control.GetParam().SetTrigger(NameHash("jump"));
    // Raising a trigger that is already up adds nothing: the first check uses it up and the second
    // finds it down. Only a new raise makes the condition true again.
    control.GetParam().SetTrigger(NameHash("jump"));
    EXPECT_TRUE(transition.conditions[0]->IsValidate(ctx));
    EXPECT_FALSE(transition.conditions[0]->IsValidate(ctx));
    control.GetParam().SetTrigger(NameHash("jump"));
    EXPECT_TRUE(transition.conditions[0]->IsValidate(ctx));
}

TEST_F(BuiltinTest, AndAndOrTellAbsentChildrenFromNone) {
    const TransitionContext ctx{};
    CpxCondition_And all;
    CpxCondition_Or some;
    // Children that are absent and a list that is empty give opposite answers. Absent, And is
    // false and Or is true; empty, And is true and Or is false, as usual for a conjunction and a
    // disjunction of nothing.
    EXPECT_FALSE(all.CheckValidate(ctx));
    EXPECT_TRUE(some.CheckValidate(ctx));
    // Makes an empty list, which is not the same as having none.
    all.children.emplace();
    some.children.emplace();
    EXPECT_TRUE(all.CheckValidate(ctx));
    EXPECT_FALSE(some.CheckValidate(ctx));
}

TEST_F(BuiltinTest, RandomListPicksDistinctChildren) {
    const auto elements = [](int n, float weight) {
        std::vector<std::shared_ptr<CpxAction>> list;
        for (int i = 0; i < n; ++i) {
            auto element = std::make_shared<CpxAct_RandomElement>();
            element->possible = weight;
            // Each element wraps one child, and it is this child, not the element, that ends up in
            // the picked list.
            element->children.push_back(std::make_shared<CpxAct_Nothing>());
            list.push_back(element);
        }
        return list;
    };
    std::vector<CpxAction*> picked;
    const auto three = elements(3, 1);
    // The picks are random, so one round proves little. If the two draws were independent, a round
    // would show a repeat one time in three, and 20 rounds without any would have a chance of
    // about 0.0003.
    for (int round = 0; round < 20; ++round) {
        CpxAct_RandomElement::RandomList(three, picked, CpxRandomMode::ListRandom, 2, 2, false);
        // Asserted, because the next line reads the second entry and would be out of bounds in a
        // shorter list.
        ASSERT_EQ(picked.size(), 2u);
        EXPECT_NE(picked[0], picked[1]);
    }
    const auto two = elements(2, 1);
    // Asking for as many as there are leaves nothing to choose: the result is the whole list in
    // its own order, so it can be compared exactly.
    CpxAct_RandomElement::RandomList(two, picked, CpxRandomMode::ListRandom, 2, 2, false);
    EXPECT_EQ(picked, (std::vector<CpxAction*>{two[0]->children[0].get(), two[1]->children[0].get()}));
    EXPECT_EQ(support::ErrorOf([&] {
                  // With weights that add up to zero no element can be drawn, and this is refused
                  // with an error.
                  CpxAct_RandomElement::RandomList(elements(3, 0), picked, CpxRandomMode::ListRandom, 1, 1, false);
              }),
              "all possible is zero");
    EXPECT_THROW(CpxAct_RandomElement::RandomList(three, picked, static_cast<CpxRandomMode>(5), 1, 1, false),
                 ArgumentOutOfRangeError);
}

TEST_F(BuiltinTest, RandomSequenceRunsItsPicksInOrder) {
    const auto element = [](int64_t uuid, int64_t child) {
        m::Action action = Node(kind::kRandomElement, uuid, {Probe(child)});
        action.fields.Put(1.0f, int32_t{0}, int32_t{0});
        return action;
    };
    m::Action random = Node(kind::kRandomSequence, 1, {element(2, 100), element(3, 101), element(4, 102)});
    // The later values are the same ones RandomList took above: 2, 2, false and the mode, so two
    // of the three elements run.
    random.fields.Put(int32_t{0}, int32_t{0}, int32_t{2}, int32_t{2}, false,
                      static_cast<int32_t>(CpxRandomMode::ListRandom));
    Tree tree(random);
    EXPECT_EQ(tree.Update(), B::Success);
    const auto& trace = Probes::get().trace;
    // Which two children run changes from run to run, so only the number of update lines is
    // compared; start lines are filtered out by the prefix.
    EXPECT_EQ(
        std::count_if(trace.begin(), trace.end(), [](const std::string& line) { return line.starts_with("update"); }),
        2);
}

class LuaActionTest : public BuiltinTest {
protected:
    // Registering the module in package.preload lets require find it without a file. The script
    // answers 2 for running and 0 for success, and it succeeds on its second update. What it was
    // given and how often it was disposed go into globals, where the test can read them.
    void SetUp() override {
        BuiltinTest::SetUp();
        LuaManager::Init();
        LuaManager::luaState()->Run(R"(
            package.preload['walker'] = function()
                return { new = function()
                    local self = { steps = 0 }
                    function self:onEnter(ctx, data) entered = data; return 2 end
                    function self:onUpdate(ctx, now)
                        self.steps = self.steps + 1
                        if self.steps >= 2 then return 0 end
                        return 2
                    end
                    function self:Dispose() disposed = (disposed or 0) + 1 end
                    return self
                end }
            end)");
    }
    // Both tables are cleared because require keeps a loaded module in package.loaded and would
    // hand out the old one again.
    void TearDown() override {
        // The host's state outlives the test: what the script put in it goes.
        LuaManager::luaState()->Run(R"(
            entered, disposed = nil, nil
            package.preload.walker, package.loaded.walker = nil, nil
        )");
        // The database is shared by the process as well; one that a test installed must not be
        // seen by the next.
        AssetDB::SetInstance(nullptr);
    }
};

TEST_F(LuaActionTest, RunsTheScriptObjectAndKeepsItsStatusOnceStopped) {
    m::Action action = Node(kind::kLua, 1);
    action.fields.Text("walker");
    Tree tree(action);
    // Must be set before the first update, because that is when the script's onEnter receives it
    // as data.
    tree.control->blackboard().Set<Value>(CpxState::TEMP_DATA, Value(int64_t{42}));
    EXPECT_EQ(tree.Update(), B::Running);
    EXPECT_EQ(LuaManager::luaState()->Run<int64_t>("return entered"), 42);
    EXPECT_EQ(tree.Update(), B::Success);
    // Stopping disposes the script object; the last result, Success, stays in the work data.
    tree.state->actions[0]->Stop(tree.input, tree.output);
    EXPECT_EQ(LuaManager::luaState()->Run<int64_t>("return disposed"), 1);
    // Stopped, it has no object: it answers what it last was, and runs no script.
    EXPECT_EQ(tree.Update(), B::Success);
    EXPECT_EQ(tree.Update(), B::Success);
}

TEST_F(LuaActionTest, SubControllerThatNamesItselfIsBounded) {
    m::RegisterBuiltinKinds();
    m::Action sub = Node(kind::kSubControl, 1);
    // This is the path of the very file that will hold the controller, so entering its state asks
    // for the same controller again.
    sub.fields.Text("Assets/Res/Machine/loop.bytes");
    const Bytes group = m::Writer().Group({m::MakeController(
        "loop", {m::MakeMachine(1, "m", {m::ActionState(2, "s", {sub}, true), m::OtherState(m::kStateAny, 3)})})});
    const auto db = std::make_shared<AssetDB>();
    // Has to be in place before TryGet, which looks the template up in the current database.
    AssetDB::SetInstance(db);
    auto asset = std::make_shared<Asset_Machine>();
    asset->file = "Assets/Res/Machine/loop.bytes";
    asset->ParseBytes(group);
    db->Add(AssetType::Machine, asset);
    std::shared_ptr<CpxController> found;
    // The folder differs from the one in the asset's path and the template is still found, so the
    // folder does not take part in the lookup.
    ASSERT_TRUE(MachineFileUtils::TryGet("folder/loop.bytes", found));
    std::shared_ptr<CpxController> none;
    EXPECT_FALSE(MachineFileUtils::TryGet("", none));

    // Created before the source changes, so that it captures the errors logged during that call.
    Logged log;
    auto walker = std::make_shared<Walker>();
    // Entering the first state runs the sub-controller at once, so the whole descent happens
    // inside this call. The depth limit of 16 ends it with a logged error instead of an
    // overflowing stack.
    walker->runtimeController()->ChangeSource(found);
    const auto errors = log.Errors();
    // The deepest one fails; its state then finishes with nowhere to go, which is logged once.
    EXPECT_EQ(errors, (std::vector<std::string>{"loop sub control Assets/Res/Machine/loop.bytes nests deeper than 16",
                                                "machine m has no state to fall back to; it stays in s"}));
    walker->Dispose();

    // A sub-controller of another template shares the root's parameters.
    m::Action set = Node(kind::kSetParameter, 5);
    set.fields.Put(int64_t{900}, 8.0f);
    m::Action call = Node(kind::kSubControl, 6);
    // Names a controller inside the group rather than a file; both templates come from the same
    // asset.
    call.fields.Text("setter");
    auto pair = std::make_shared<Asset_Machine>();
    pair->file = "Assets/Res/Machine/pair.bytes";
    pair->ParseBytes(m::Writer().Group(
        {m::MakeController(
             "setter", {m::MakeMachine(1, "m", {m::ActionState(2, "s", {set}, true), m::OtherState(m::kStateAny, 3)})},
             {{900, "speed", 1, 0}}),
         m::MakeController(
             "caller", {m::MakeMachine(1, "m", {m::ActionState(2, "s", {call}, true), m::OtherState(m::kStateAny, 3)})},
             {{900, "speed", 1, 0}})}));
    db->Add(AssetType::Machine, pair);
    auto caller = std::make_shared<Walker>();
    std::shared_ptr<CpxController> callerTemplate;
    ASSERT_TRUE(MachineFileUtils::TryGet("caller", callerTemplate));
    caller->runtimeController()->ChangeSource(callerTemplate);
    // Both templates declare parameter 900. The value was written by the sub-controller and is
    // read here from the caller, which works only if they use one set of parameters.
    EXPECT_EQ(caller->runtimeController()->GetParam().GetFloat(NameHash("speed")), 8.0f);

    auto broken = std::make_shared<Asset_Machine>();
    // Three bytes cannot hold a group. The failed parse throws, marks the asset and leaves it
    // without any controllers.
    EXPECT_THROW(broken->ParseBytes(Bytes{1, 2, 3}), Error);
    EXPECT_TRUE(broken->error);
    EXPECT_EQ(broken->count(), 0);
}

}  // namespace
}  // namespace keln::testing
