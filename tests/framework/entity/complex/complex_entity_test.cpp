/*
 * Drives an entity that owns a state machine and attached auxiliaries through attaching, ticking
 * and disposal, and judges the order of events by a list of strings. Parts append to the fixture's
 * trace as they enter, tick and exit, and their hooks call back into the entity while it is still
 * inside one of its own calls. Place registers the entity with the scene ticker that GameTicker
 * hands out statically, TickScene advances that ticker, and counters for the dispose event and for
 * removals show whether a release happened once. A test that looks at those counters has to call
 * Place first.
 */
#include "framework/entity/complex/complex_entity.h"

#include <gtest/gtest.h>

#include "framework/runtime/ticker/game_ticker.h"
#include "framework/runtime/ticker/ticker_heap.h"
#include "tests/framework/entity/machine/machine_fixture.h"

namespace keln::testing {
namespace {

using B = BehaviorStatus;

/// Script code's ticker over the scene ticker of the game loop.
class SceneTicker final : public IEntityTicker {
public:
    std::shared_ptr<IEntity> Add(std::shared_ptr<IEntity> t) override {
        // An entity that is not an IComplexEntity is handed back without being registered, so the
        // result does not tell whether it will be ticked.
        if (auto complex = std::dynamic_pointer_cast<IComplexEntity>(t)) GameTicker::sceneTicker().Add(complex);
        return t;
    }
    std::shared_ptr<IEntity> Remove(std::shared_ptr<IEntity> t) override {
        // Counted before the cast, so a second request to remove the same entity shows up as 2
        // even if the scene ticker has nothing left to remove.
        ++removed;
        if (auto complex = std::dynamic_pointer_cast<IComplexEntity>(t)) GameTicker::sceneTicker().Remove(complex);
        return t;
    }
    int removed = 0;
};

struct Part : IAuxInternalTick {
    std::vector<std::string>* trace = nullptr;
    std::string name;
    std::function<void()> onTick;
    std::function<void()> onExit;
    // A raw pointer: the part does not keep its entity alive.
    IEntity* owner = nullptr;

    Part(std::vector<std::string>* t, std::string n) : trace(t), name(std::move(n)) {}
    void SetEntity(IEntity* entity) override { owner = entity; }
    void Enter() override { trace->push_back("enter " + name); }
    void Exit() override {
        // The line is recorded before the hook runs. If a Dispose made from the hook exited this
        // part again, the trace would hold a second exit line.
        trace->push_back("exit " + name);
        if (onExit) onExit();
    }
    void Tick(double) override {
        trace->push_back("tick " + name);
        if (onTick) onTick();
    }
};

// An auxiliary that is not a Part and has no Tick, so lookups and removals by type have something
// to leave out.
struct Still : IAuxiliary {
    void SetEntity(IEntity*) override {}
    void Enter() override {}
    void Exit() override {}
};

class ComplexEntityTest : public MachineTest {
protected:
    void Place() {
        ticker = std::make_shared<SceneTicker>();
        // The entity gets the same ticker object that adds it, so a removal made during its
        // disposal lands in the counter the tests read.
        entity->setTicker(ticker);
        ticker->Add(entity);
        entity->disposeEvent()->AddListener(Delegate<void()>([this] { ++disposed; }));
    }
    void TickScene(double now) { GameTicker::sceneTicker().Execute(now); }

    std::shared_ptr<SceneTicker> ticker;
    int disposed = 0;
    std::vector<std::string> trace;
};

TEST_F(ComplexEntityTest, DisposesItselfFromAnActionUnderTheSceneTicker) {
    Place();
    bool quit = false;
    // The probe captures quit by reference and reads it at each update: the first tick runs
    // normally, the second calls Dispose from inside the entity's own update.
    Probes::get().update[10] = [&](CpxInput& input) {
        if (quit) input.GetEntity<Walker>().Dispose();
        return B::Running;
    };
    Run(m::MakeController(
        "c", {m::MakeMachine(1, "m", {m::ActionState(1, "s", {Probe(10)}, true), m::OtherState(m::kStateAny, 2)})}));
    const auto part = std::make_shared<Part>(&trace, "legs");
    entity->Attach(part);
    TickScene(1);
    quit = true;
    // The fixture gives up its reference before the tick, so the entity has to stay alive through
    // an update that disposes it, and must be gone once TickScene returns. From here on the
    // fixture's entity is null.
    const std::weak_ptr<Walker> watch = entity;
    entity.reset();
    TickScene(2);
    EXPECT_TRUE(watch.expired());
    // Two ticks ran but the part ticked once: in the second one the action disposed the entity
    // before the part's turn came.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter legs", "tick legs", "exit legs"}));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(ticker->removed, 1);
    EXPECT_EQ(GameTicker::sceneTicker().size(), 0);
}

TEST_F(ComplexEntityTest, DisposesItselfFromAnAuxiliaryAndFromAListener) {
    Place();
    const auto part = std::make_shared<Part>(&trace, "legs");
    // Disposes while the entity is going through its auxiliaries. The part attached after this
    // one, "arms", therefore gets no tick, and the exits run from the last attached to the first.
    part->onTick = [&] { entity->Dispose(); };
    // The part's Exit disposes again, and so does the dispose listener: one release.
    part->onExit = [&] { entity->Dispose(); };
    entity->disposeEvent()->AddListener(Delegate<void()>([this] { entity->Dispose(); }));
    entity->Attach(part);
    entity->Attach(std::make_shared<Part>(&trace, "arms"));
    TickScene(1);
    EXPECT_TRUE(entity->isDisposed());
    EXPECT_EQ(trace, (std::vector<std::string>{"enter legs", "enter arms", "tick legs", "exit arms", "exit legs"}));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(ticker->removed, 1);

    auto other = std::make_shared<Walker>();
    Probes::get().update[10] = [](CpxInput&) { return B::Running; };
    other->runtimeController()->ChangeSource(Decode(m::MakeController(
        "c", {m::MakeMachine(1, "m",
                             {m::ActionState(1, "a", {Probe(10)}, true), m::ActionState(2, "b", {Probe(10)}),
                              m::OtherState(m::kStateAny, 3)})})));
    // The listener disposes the entity in the middle of ChangeState, which must cope with losing
    // its controller before it returns. The test's own reference keeps the object alive for the
    // checks below.
    other->AddListener(0, StateChangeListener([&](std::string, std::string) { other->Dispose(); }));
    other->ChangeState("b", 0, Value());
    EXPECT_TRUE(other->isDisposed());
    EXPECT_EQ(other->runtimeController(), nullptr);
}

TEST_F(ComplexEntityTest, MarkedDisposeRunsAfterTheTick) {
    Place();
    const auto part = std::make_shared<Part>(&trace, "legs");
    // Marking does not dispose on the spot, but the disposal is done by the time TickScene
    // returns, as the exit line and the counter show.
    part->onTick = [&] { entity->MarkWillDispose(); };
    entity->Attach(part);
    TickScene(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter legs", "tick legs", "exit legs"}));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(entity->GetAttachAt(0), nullptr);
    // A disposed entity accepts no auxiliary: Attach returns without an error and the count stays
    // 0.
    entity->Attach(std::make_shared<Still>());
    EXPECT_EQ(entity->countAttaches(), 0);
    EXPECT_EQ(entity->GetAttach<Still>(), nullptr);
    entity->Dispose();
    EXPECT_EQ(disposed, 1);
}

TEST_F(ComplexEntityTest, AuxiliariesAttachOnceAndDetachInReverse) {
    const auto a = std::make_shared<Part>(&trace, "a");
    const auto b = std::make_shared<Part>(&trace, "b");
    const auto still = std::make_shared<Still>();
    entity->Attach(a);
    // Attaching the same object again changes nothing; otherwise the count below would be 4.
    entity->Attach(a);
    entity->Attach(still);
    entity->Attach(b);
    // Attaches from inside a tick, so the list grows while the entity is working through it.
    a->onTick = [&] { entity->Attach(std::make_shared<Part>(&trace, "late")); };
    entity->Tick(1);
    // The three are a, b and late; the Still between them is not counted. GetAttach gives the
    // first match in attach order, which is a.
    EXPECT_EQ(entity->GetAttackCount<Part>(), 3);
    EXPECT_EQ(entity->GetAttach<Part>(), a);
    EXPECT_EQ(entity->GetAttachs<Still>().size(), 1u);
    a->onTick = nullptr;
    // A part that was not attached is handed back as it came and changes nothing in the list.
    EXPECT_EQ(entity->Detach(std::make_shared<Part>(&trace, "stranger"))->name, "stranger");
    trace.clear();
    entity->DetachAll<Part>();
    EXPECT_EQ(trace, (std::vector<std::string>{"exit late", "exit b", "exit a"}));
    EXPECT_EQ(entity->countAttaches(), 1);
    // A negative index answers false, while 3 on the list that the previous line emptied throws.
    // Callers may pass a failed search's -1, but not an index past the end.
    EXPECT_FALSE(entity->Detach(-1));
    EXPECT_TRUE(entity->Detach(0));
    EXPECT_THROW(entity->Detach(3), ArgumentOutOfRangeError);
}

TEST_F(ComplexEntityTest, CountsEntitiesAndKeepsTheHash) {
    // The count is taken just before construction, so the next entity must get the following
    // number, whatever earlier tests created.
    const int32_t before = ComplexEntity::count();
    auto made = std::make_shared<Walker>();
    EXPECT_EQ(made->runtimeId(), before + 1);
    made->setRuntimeId(77);
    // The hash stays at the number given on construction although the id is now 77, so an entity
    // used as a hash key can still be found after its id changes.
    EXPECT_EQ(made->GetHashCode(), before + 1);
    // This entity's controller was given no source, so there is no state to go to; the call is
    // expected to return without throwing.
    made->ChangeState("nothing", 3, Value());
}

}  // namespace
}  // namespace keln::testing
