/*
 * Runs a one-layer state machine whose action and condition are Lua scripts, and checks what the
 * scripts are handed and how long the contexts they keep stay usable. SetUp preloads the scripts,
 * builds the controller and runs it, so state "a" has already been entered when a test body
 * begins. The scripts report through Lua globals, and the tests read those back with Run<T> or
 * provoke errors with ErrorOf. Setting the global `open` to true is what lets the machine leave
 * "a" by its transition.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/assets/lua/lua_manager.h"
#include "framework/entity/register_types.h"
#include "tests/framework/entity/machine/machine_fixture.h"

namespace keln::testing {
namespace {

/// One layer: "a" runs the Lua action "contextWalk" and goes to "b" once the Lua condition "contextGate" holds; "c" is
/// reached only by a forced change. Both scripts record what they were handed and keep their contexts.
class ScriptContexts : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        RegisterEntityTypes();
        m::RegisterBuiltinKinds();
        LuaManager::Init();
        // The modules have to be in package.preload before the controller runs: entering "a"
        // already creates the contextWalk object, and the first test finds `action` filled without
        // a single Tick.
        lua().Run(R"(
            package.preload['contextWalk'] = function()
                return { new = function()
                    local self = {}
                    function self:onEnter(ctx, data)
                        action = { lua = ctx.cpx.lua, uuid = ctx.cpx.uuid, same = ctx.action == self,
                                   entity = ctx.entity ~= nil, data = data }
                        keptAction = ctx
                        ctx:SetStatus(4)
                        return 2
                    end
                    function self:onUpdate(ctx, now) return 2 end
                    return self
                end }
            end
            package.preload['contextGate'] = function()
                return function(ctx)
                    asked = { transtion = ctx.transtion.uuid, destiny = ctx.transtion.destiny.stateName,
                              state = ctx.state.stateName, layer = ctx.machine.layer,
                              machines = ctx.control.machineCount, now = ctx.now, entity = ctx.entity ~= nil }
                    keptTransition = ctx
                    return open == true
                end
            end)");
        // The text field holds the module name and 10 is the uuid; the script reads them back as
        // ctx.cpx.lua and ctx.cpx.uuid.
        m::Action walk = m::MakeAction(m::kind::kLua, 10);
        walk.fields.Text("contextWalk");
        m::Condition gate = m::MakeCondition(m::kind::kLuaCondition, 20);
        gate.fields.Text("contextGate");
        m::State a = m::ActionState(1, "a", {walk}, true);
        // Transition 100 leads from state 1 to state 2, so the condition sees transtion.uuid 100
        // and the destiny "b".
        a.transitions = {m::MakeTransition(100, 1, 2, {gate}, CpxTransition::Run)};
        m::State any = m::OtherState(m::kStateAny, 99);
        Run(m::MakeController(
            "c", {m::MakeMachine(1, "m", {a, m::ActionState(2, "b", {Probe(30)}), m::ActionState(3, "c"), any})}));
        // Setting this after Run is early enough, because probe 30 belongs to "b", which is not
        // entered while `open` is nil.
        Probes::get().update[30] = [](CpxInput&) { return BehaviorStatus::Running; };
    }
    // Both tables need clearing: require answers from package.loaded before it looks at
    // package.preload, so a leftover entry would hide a newly preloaded script. An `open` left
    // true would let the next test leave "a" on its first tick.
    void TearDown() override {
        // The host's state outlives the test: what these scripts put in it goes.
        lua().Run(R"(
            open, action, keptAction, asked, keptTransition = nil, nil, nil, nil, nil
            package.preload.contextWalk, package.loaded.contextWalk = nil, nil
            package.preload.contextGate, package.loaded.contextGate = nil, nil
        )");
    }
    static LuaState& lua() { return *LuaManager::luaState(); }
    /// The error that `expression` raises in the script, or "none".
    static std::string ErrorOf(const std::string& expression) {
        // pcall turns a raised error into a returned string. The text is placed after `return`, so
        // it must be a Lua expression: a method call works, an assignment does not.
        return lua().Run<std::string>("local ok, e = pcall(function() return " + expression +
                                      " end); return ok and 'none' or tostring(e)");
    }
};

TEST_F(ScriptContexts, ALuaActionReceivesItsOwnContext) {
    EXPECT_EQ(lua().Run<std::string>("return action.lua"), "contextWalk");
    EXPECT_EQ(lua().Run<int64_t>("return action.uuid"), 10);
    EXPECT_TRUE(lua().Run<bool>("return action.same")) << "ctx.action is the script's own object";
    EXPECT_TRUE(lua().Run<bool>("return action.entity"));
    EXPECT_EQ(lua().Run<std::string>("return tostring(keptAction.cpx.lua)"), "contextWalk")
        << "alive while the state runs";
}

TEST_F(ScriptContexts, AConditionReceivesTheTransitionContext) {
    // The tick time arrives unchanged as ctx.now. The gate is asked but `open` is nil, so `open ==
    // true` gives false and the machine stays in "a".
    entity->Tick(1.5);
    EXPECT_EQ(lua().Run<int64_t>("return asked.transtion"), 100);
    EXPECT_EQ(lua().Run<std::string>("return asked.destiny"), "b");
    EXPECT_EQ(lua().Run<std::string>("return asked.state"), "a");
    EXPECT_EQ(lua().Run<int64_t>("return asked.layer"), 0);
    EXPECT_EQ(lua().Run<int64_t>("return asked.machines"), 1);
    EXPECT_EQ(lua().Run<double>("return asked.now"), 1.5);
    EXPECT_TRUE(lua().Run<bool>("return asked.entity"));
    EXPECT_EQ(Current(), "a");
}

TEST_F(ScriptContexts, KeptContextsGoDeadWithTheirRunAndRaiseAClearError) {
    // The first tick only lets the gate store its context; the second, with `open` true, moves to
    // "b" and so ends the run that both kept contexts belong to.
    entity->Tick(1);
    lua().Run("open = true");
    entity->Tick(2);
    ASSERT_EQ(Current(), "b");
    EXPECT_THAT(ErrorOf("keptAction.cpx"), ::testing::HasSubstr("This RpxLuaContext has ended"));
    EXPECT_THAT(ErrorOf("keptAction:SetStatus(2)"), ::testing::HasSubstr("This RpxLuaContext has ended"));
    EXPECT_THAT(ErrorOf("keptTransition.state.stateName"), ::testing::HasSubstr("This RpxState has ended"));
    // The templates stay readable, and the machine runs on: a kept context may still steer it.
    EXPECT_EQ(lua().Run<std::string>("return keptTransition.transtion.destiny.stateName"), "b");
    lua().Run("keptTransition.machine:ChangeState('c', nil)");
    EXPECT_EQ(Current(), "c");

    // Once the controller runs another template, its machines are gone too.
    entity->runtimeController()->Exit();
    // The two kept objects differ after Exit: the machine raises an error, while the control still
    // answers and counts 0 machines.
    EXPECT_THAT(ErrorOf("keptTransition.machine.layer"), ::testing::HasSubstr("This RpxMachine has ended"));
    EXPECT_EQ(lua().Run<int64_t>("return keptTransition.control.machineCount"), 0) << "the controller lives on";
}

}  // namespace
}  // namespace keln::testing
