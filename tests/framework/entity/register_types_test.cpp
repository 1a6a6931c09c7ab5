/*
 * Checks that registering the entity types twice leaves a single module in place, and that Lua
 * scripts can then drive C++ entities through those types. The script tests register first, build
 * a Walker and pass it to a loaded chunk as a shared_ptr. Lua asserts check the script's view of
 * the entity, and the EXPECT lines after the call check the outcome from C++.
 */
#include "framework/entity/register_types.h"

#include <gtest/gtest.h>

#include "framework/entity/complex/auxiliary.h"
#include "framework/entity/complex/complex_entity.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "platform/script/lua_state.h"
#include "tests/framework/entity/machine/machine_fixture.h"

namespace keln {
namespace {

TEST(EntityModule, RegistersOnceAfterTheAssetLayer) {
    RegisterEntityTypes();
    Module* entity = Module::Find("entity");
    ASSERT_NE(entity, nullptr);
    EXPECT_NE(Module::Find("assets"), nullptr);
    RegisterEntityTypes();
    // The same pointer comes back, so a repeated registration does not replace the module and
    // pointers taken earlier still match.
    EXPECT_EQ(Module::Find("entity"), entity);
}

TEST(EntityModule, ScriptsDriveAnEntitysMachine) {
    RegisterEntityTypes();
    testing::RegisterProbes();
    auto walker = std::make_shared<testing::Walker>();
    // No transition joins "a" and "b", so it is the script's ChangeState that brings the machine
    // to "b".
    walker->runtimeController()->ChangeSource(testing::Decode(support::machine::MakeController(
        "c", {support::machine::MakeMachine(1, "m",
                                            {support::machine::ActionState(1, "a", {testing::Probe(10)}, true),
                                             support::machine::ActionState(2, "b", {}),
                                             support::machine::OtherState(support::machine::kStateAny, 3)})})));
    testing::Probes::get().update[10] = [](CpxInput&) { return BehaviorStatus::Running; };
    const std::shared_ptr<LuaState> state = LuaState::Create();
    // Call's arguments reach the chunk as `...`. The table given to ChangeState is found on the
    // blackboard under TEMP_DATA, which is how data travels with a forced change.
    state
        ->Load(R"(
        local M = host.keln.stateMachine.machine
        assert(M.CpxState.NameHash("speed") == 338261383)
        local entity = ...
        local control = entity.runtimeController
        control:GetParam():SetFloat(M.CpxState.NameHash("speed"), 3)
        control.blackboard:Set(7, "note")
        entity:ChangeState("b", 0, { reason = "told" })
        assert(control:GetRunningStateAt(0).stateName == "b")
        assert(control:GetMachineAt(0):GetRunningState().stateName == "b")
        assert(control.blackboard:Get(M.CpxState.TEMP_DATA).reason == "told")
    )",
               "entity")
        .Call(std::shared_ptr<ComplexEntity>(walker));
    // The script wrote 3 under its own NameHash("speed"); finding it here through the C++ NameHash
    // shows that both sides hash the name alike.
    EXPECT_EQ(walker->runtimeController()->GetParam().GetFloat(NameHash("speed")), 3);
}

/// A part that a code module declares and scripts attach.
struct Sensor final : IAuxInternalTick {
    void SetEntity(IEntity* value) override { entity = value; }
    void Enter() override { ++entered; }
    void Exit() override { ++exited; }
    void Tick(double) override { ++ticks; }
    // A plain pointer that owns nothing. Exit leaves it set, so it can still be compared with the
    // walker after the part has been detached.
    IEntity* entity = nullptr;
    int entered = 0, exited = 0, ticks = 0;
};

TEST(EntityModule, ScriptsAttachAndDetachAuxiliaries) {
    RegisterEntityTypes();
    // Modules are looked up by name and outlast a single test, so the check keeps a repeated run
    // in one process from registering Sensor twice.
    if (!Module::Find("aux_tests")) RegisterClass<Sensor, IAuxiliary>(Module::Create("aux_tests"), "aux_tests.Sensor");
    auto walker = std::make_shared<testing::Walker>();
    auto sensor = std::make_shared<Sensor>();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    // Attach, one Tick and Detach happen in this order, so each of the three counters below ends
    // at 1. Attach and Detach both return the part itself.
    state
        ->Load(R"(
        local entity, sensor, hash = ...
        assert(entity:GetHashCode() == hash)
        assert(entity:Attach(sensor) == sensor and entity:GetAttachAt(0) == sensor and entity.countAttaches == 1)
        entity:Tick(1)
        assert(entity:Detach(sensor) == sensor and entity:GetAttachAt(0) == nil)
    )",
               "entity")
        .Call(std::shared_ptr<ComplexEntity>(walker), std::shared_ptr<IAuxiliary>(sensor), walker->GetHashCode());
    EXPECT_EQ(sensor->entity, walker.get());
    EXPECT_EQ(sensor->entered, 1);
    EXPECT_EQ(sensor->ticks, 1);
    EXPECT_EQ(sensor->exited, 1);
}

}  // namespace
}  // namespace keln
