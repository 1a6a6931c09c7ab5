/*
 * Checks the parts of a machine that answer without a running entity: which factory and reader win
 * for a type code, how far a state looks for another, how a transition combines its tests, and
 * when a condition asks a Lua module instead of its own code. The factory test runs in a process
 * of its own because registrations last as long as the process. The others decode a short chain of
 * states and question its objects directly. The Lua tests share one script state, so they remove
 * what they add.
 */
#include "framework/entity/machine/cpx_template.h"

#include <gtest/gtest.h>

#include "framework/assets/catalogue/script_version.h"
#include "framework/assets/lua/lua_manager.h"
#include "framework/entity/register_types.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "tests/framework/entity/machine/machine_fixture.h"
#include "tests/support/error_of.h"
#include "tests/support/test_process.h"

namespace keln::testing {
namespace {

// The two gates exist to be told apart by type after GetCondition; the tests never ask for their
// answers.
struct OldGate final : CpxCondition {
    bool CheckValidate(const TransitionContext&) override { return false; }
};
struct NewGate final : CpxCondition {
    bool CheckValidate(const TransitionContext&) override { return true; }
};

TEST(CpxMachineFactory, AHigherScriptVersionReplacesFactoryAndReader) {
    // Codes and their readers are the factory's for the process: their first registration is seen in one of its own.
    support::InOwnProcess([] {
        Module& module = Module::Create("gates");
        RegisterClass<OldGate>(module, "test.OldGate").Attribute(ScriptAotAttribute{2});
        RegisterClass<NewGate>(module, "test.NewGate").Attribute(ScriptAotAttribute{3});
        int oldReads = 0;
        int newReads = 0;
        // The tag carries only a type, and decltype(tag)::type turns it back into the class to
        // create. The inner lambda needs no capture, as decltype does not evaluate the tag.
        const auto make = [](auto tag) {
            return CpxMachineFactory::NewCondition(
                []() -> std::shared_ptr<CpxCondition> { return std::make_shared<typename decltype(tag)::type>(); });
        };
        // The readers only count calls and hold references to the counters above, so they must not
        // be called after this lambda has returned.
        const CpxMachineFactory::CpxReader readOld([&](IByteReader&, const CpxStringPool&, CpxCore&) { ++oldReads; });
        const CpxMachineFactory::CpxReader readNew([&](IByteReader&, const CpxStringPool&, CpxCore&) { ++newReads; });
        // Version 3 is registered first and the later version 2 must not displace it. Code 5001
        // repeats this in the other order, so the version decides and not the order of
        // registration.
        CpxMachineFactory::Register(5000, make(std::type_identity<NewGate>{}), readNew);
        CpxMachineFactory::Register(5000, make(std::type_identity<OldGate>{}), readOld);
        EXPECT_NE(dynamic_cast<NewGate*>(CpxMachineFactory::GetCondition(5000).get()), nullptr);
        CpxMachineFactory::Register(5001, make(std::type_identity<OldGate>{}), readOld);
        CpxMachineFactory::Register(5001, make(std::type_identity<NewGate>{}), readNew);
        EXPECT_NE(dynamic_cast<NewGate*>(CpxMachineFactory::GetCondition(5001).get()), nullptr);
        const Bytes payload{0, 0, 0, 0, 0, 0, 0, 0};
        ByteReader reader(payload);
        OldGate target;
        // The reader is chosen by the code and not by the type of the target: an OldGate read
        // under 5001 goes to NewGate's reader.
        CpxMachineFactory::Read(target, 5001, reader, {});
        EXPECT_EQ(newReads, 1);
        EXPECT_EQ(oldReads, 0);
        // The same code as an action too: its reader would be a second one.
        EXPECT_THROW(CpxMachineFactory::Register(5000, CpxMachineFactory::NewAction([]() -> std::shared_ptr<CpxAction> {
                                                     return std::make_shared<ProbeAction>();
                                                 }),
                                                 readOld),
                     ArgumentError);
        EXPECT_EQ(CpxMachineFactory::GetAction(12345), nullptr);
        Logged log;
        CpxMachineFactory::Read(target, 12345, reader, {});
        // With no reader for the code, the rest of the payload is passed over and a message is
        // logged; nothing is thrown.
        EXPECT_EQ(reader.byteAvailable(), 0);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"OldGate has no reader"}) << "named as the registry knows it";
    });
}

/// A chain of action states, each with one transition to the next.
std::shared_ptr<CpxController> Chain(int length, std::vector<m::Parameter> parameters = {}) {
    // State i has uuid i and stands at index i - 1. Transition 1000 + i leads from it to state i +
    // 1; the last state has none. For length 2 that is s1, transition 1001 and s2.
    std::vector<m::State> states;
    for (int i = 1; i <= length; ++i) {
        m::State state = m::ActionState(i, "s" + std::to_string(i), {}, i == 1);
        if (i < length) state.transitions = {m::MakeTransition(1000 + i, i, i + 1)};
        states.push_back(state);
    }
    states.push_back(m::OtherState(m::kStateAny, 9999));
    return Decode(m::MakeController("chain", {m::MakeMachine(1, "m", states)}, std::move(parameters)));
}

TEST(CpxState, CanReachGivesUpAfter102States) {
    const auto chain = Chain(110);
    auto& states = chain->machines[0]->states;
    EXPECT_TRUE(states[0]->CanReach(states[0].get()));
    // Index 101 is the 102nd state counting the start, the last one within the limit. Index 105 is
    // linked just as well but lies beyond it, so the answer is false.
    EXPECT_TRUE(states[0]->CanReach(states[101].get()));
    Logged log;
    EXPECT_FALSE(states[0]->CanReach(states[105].get()));
    EXPECT_FALSE(states[0]->CanReach(states[105].get()));
    // Two searches gave up, yet one message is expected.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"dead loops"});
    // The chain's links lead one way, so an earlier state cannot be reached from a later one.
    EXPECT_FALSE(states[5]->CanReach(states[0].get()));
}

TEST(CpxTransition, DefaultParameterTestsLeaveOutTriggersAndCheckedOnes) {
    const auto chain = Chain(2, {{900, "speed", 1, 1}, {901, "jump", 3, 0}, {902, "nan", 1, std::nanf("")}});
    CpxTransition& transition = *chain->machines[0]->states[0]->transitions[0];
    RpxController control;
    control.source = chain;
    control._param.Set(chain);
    const TransitionContext ctx{&transition, &control};
    // With no tests at all, And holds and Or does not.
    transition.selectMode = CpxTransition::SelectMode::And;
    EXPECT_TRUE(transition.IsValidate(ctx));
    transition.selectMode = CpxTransition::SelectMode::Or;
    EXPECT_FALSE(transition.IsValidate(ctx));
    // From here each parameter counts as a test that passes while it stands at its default. Speed
    // has moved from 1 to 4 and fails, nan passes, so Or holds and And does not.
    transition.useDefaultParameter = true;
    // NaN stands at its default; the trigger is left out even though it moved.
    control.GetParam().SetTrigger(NameHash("jump"));
    control.GetParam().SetFloat(NameHash("speed"), 4);
    EXPECT_TRUE(transition.IsValidate(ctx));
    transition.selectMode = CpxTransition::SelectMode::And;
    EXPECT_FALSE(transition.IsValidate(ctx));
    // Marked by uuid, speed is left out as already checked. Only nan remains and And holds; had
    // the moved trigger been counted, it would fail here.
    transition.MarkCheckParameter(900);
    EXPECT_TRUE(transition.IsValidate(ctx));
}

class ReplacedCondition : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEntityTypes();
        LuaManager::Init();
        // package.preload lets require find the module without a file. `calls` counts how often
        // the script is asked.
        LuaManager::luaState()->Run(R"(
            calls = 0
            package.preload['gate'] = function()
                return { isValidateNow = function(ctx) calls = calls + 1; return ctx.now > 1 end }
            end)");
    }
    void TearDown() override {
        // The host's state outlives the test: what the script put in it goes.
        LuaManager::luaState()->Run("calls, package.preload.gate, package.loaded.gate = nil, nil, nil");
    }
};

TEST_F(ReplacedCondition, AnswersByTheScriptOrFalse) {
    const auto chain = Chain(2);
    CpxTransition& transition = *chain->machines[0]->states[0]->transitions[0];
    ProbeCondition condition;
    condition.transiton = &transition;
    condition.useReplace = true;
    condition.replaceLua = "gate";
    // The condition's own code would answer true, so the false expected next has to come from the
    // script.
    Probes::get().answer[0] = [](const TransitionContext&) { return true; };
    TransitionContext ctx{&transition};
    EXPECT_FALSE(condition.IsValidate(ctx));
    ctx.now = 2;
    EXPECT_TRUE(condition.IsValidate(ctx));
    // Two questions make two calls: the script's answer is not remembered between them.
    EXPECT_EQ(LuaManager::luaState()->Run<int64_t>("return calls"), 2);

    Logged log;
    ProbeCondition missing;
    missing.transiton = &transition;
    missing.useReplace = true;
    missing.replaceLua = "nowhere";
    // A missing module means false and not a return to the condition's own answer. The message is
    // logged once for the two calls and starts with s1, the name of the transition's source state.
    EXPECT_FALSE(missing.IsValidate(ctx));
    EXPECT_FALSE(missing.IsValidate(ctx));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"s1 uselua but nowhere is not lua"});
}

}  // namespace
}  // namespace keln::testing
