/*
 * Drives a TickerHeap and an EntityTicker by hand, passing made-up clock values to Execute, and
 * checks which elements were ticked, with which time, and what the list holds afterwards. Probes
 * write down the times they receive and can run an action in the middle of a pass, which is how
 * removals, additions, exceptions, clearing and pausing from inside are provoked. The first tests
 * use a default heap, where a pass runs at once with the time given. The later ones give it an
 * interval, so the times handed out lie on a grid that starts at the first call.
 */
#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

#include "framework/runtime/ticker/ticker_heap.h"
#include "tests/framework/runtime/ticker/fake_entity.h"

namespace keln {
namespace {

/// Records the times it was ticked with, and runs an optional action during its tick.
struct Probe : ITicker {
    explicit Probe(std::vector<double>* log = nullptr) : times(log) {}
    void Tick(double now) override {
        ticks.push_back(now);
        if (times) times->push_back(now);
        // The time is recorded before the action runs, so a tick whose action throws or removes
        // the probe still shows up in ticks.
        if (onTick) onTick();
    }
    std::vector<double> ticks;
    // Not owned and may be null; a log that is passed in has to outlive the probe.
    std::vector<double>* times;
    // The actions below capture by reference, so a probe whose action names itself does not hold a
    // shared_ptr to itself and is still freed.
    std::function<void()> onTick;
};

std::shared_ptr<Probe> MakeProbe() { return std::make_shared<Probe>(); }

TEST(UpdateList, AddsEachElementOnceAndNeverNull) {
    TickerHeap heap;
    const auto probe = MakeProbe();
    EXPECT_TRUE(heap.Add(probe));
    EXPECT_FALSE(heap.Add(probe));
    EXPECT_FALSE(heap.Add(nullptr));
    EXPECT_EQ(heap.size(), 1);
    EXPECT_FALSE(heap.Remove(MakeProbe()));
    EXPECT_FALSE(heap.Remove(std::shared_ptr<ITicker>()));
    // Removal by index answers −1 with null, but other indices outside the list throw: with one
    // element, both 1 and −2 do. Reading through [] gives null on either side instead.
    EXPECT_EQ(heap.Remove(-1), nullptr);
    EXPECT_EQ(heap[1], nullptr);
    EXPECT_EQ(heap[-1], nullptr);
    EXPECT_EQ(heap[0], probe);
    EXPECT_THROW(heap.Remove(1), ArgumentOutOfRangeError);
    EXPECT_THROW(heap.Remove(-2), ArgumentOutOfRangeError);
    EXPECT_EQ(heap.Remove(0), probe);
    EXPECT_EQ(heap.size(), 0);
}

TEST(UpdateList, ChangesDuringAPassTakeEffectAfterIt) {
    TickerHeap heap;
    const auto first = MakeProbe(), second = MakeProbe(), third = MakeProbe(), late = MakeProbe();
    for (const auto& probe : {first, second, third}) heap.Add(probe);
    bool sawHole = false;
    first->onTick = [&] {
        // Itself, and the next one before its turn: both leave holes.
        EXPECT_TRUE(heap.Remove(first));
        // Index 1 is still the second probe, because removing the first left a hole at 0 and
        // shifted nothing. For the same reason the size stays 3 after two removals.
        EXPECT_EQ(heap.Remove(1), second);
        EXPECT_EQ(heap.size(), 3);
        EXPECT_TRUE(heap.Add(late));
        // Holes are null slots, so a search for null succeeds during the pass and fails again once
        // they are purged.
        sawHole = heap.Contains(nullptr);
    };
    heap.Execute(1);
    EXPECT_TRUE(sawHole);
    EXPECT_FALSE(heap.Contains(nullptr));
    EXPECT_THAT(first->ticks, testing::ElementsAre(1));
    EXPECT_TRUE(second->ticks.empty());
    EXPECT_THAT(third->ticks, testing::ElementsAre(1));
    EXPECT_TRUE(late->ticks.empty());
    // Three slots and one addition, less two holes, leave two elements in their old order with the
    // late one at the end.
    EXPECT_EQ(heap.size(), 2);
    EXPECT_EQ(heap[0], third);
    EXPECT_EQ(heap[1], late);

    heap.Execute(2);
    EXPECT_THAT(third->ticks, testing::ElementsAre(1, 2));
    EXPECT_THAT(late->ticks, testing::ElementsAre(2));
}

TEST(UpdateList, AThrowingElementEndsThePassButTheHolesAreStillPurged) {
    TickerHeap heap;
    const auto first = MakeProbe(), second = MakeProbe();
    heap.Add(first);
    heap.Add(second);
    first->onTick = [&] {
        heap.Remove(first);
        throw std::runtime_error("broken");
    };
    // The exception comes out of Execute to the caller; it is not swallowed for the sake of the
    // second probe.
    EXPECT_THROW(heap.Execute(1), std::runtime_error);
    EXPECT_TRUE(second->ticks.empty());
    EXPECT_EQ(heap.size(), 1);
    // The list has left its pass: a removal is immediate again.
    EXPECT_EQ(heap.Remove(0), second);
    EXPECT_EQ(heap.size(), 0);
}

TEST(UpdateList, ClearOrDisposeInsideAPassEndsIt) {
    for (const bool dispose : {false, true}) {
        TickerHeap heap;
        const auto first = MakeProbe(), second = MakeProbe();
        heap.Add(first);
        heap.Add(second);
        first->onTick = [&] {
            if (dispose) {
                heap.Dispose();
            } else {
                heap.Clear();
                // Cleared, then filled again within the same tick: the pass still ends.
                heap.Add(second);
            }
        };
        heap.Execute(1);
        EXPECT_TRUE(second->ticks.empty()) << dispose;
        // Dispose leaves nothing, while the cleared list holds the one element added after Clear.
        // That element was not ticked, although the pass was still on the stack when it came in.
        EXPECT_EQ(heap.size(), dispose ? 0 : 1);
        EXPECT_EQ(heap.disposed(), dispose);
        EXPECT_FALSE(heap.clearing());
    }
}

TEST(UpdateList, PauseHoldsPassesAndStopsOneFromInside) {
    TickerHeap heap;
    const auto first = MakeProbe(), second = MakeProbe();
    heap.Add(first);
    heap.Add(second);
    heap.pause = true;
    heap.Execute(1);
    EXPECT_TRUE(first->ticks.empty());
    heap.pause = false;
    first->onTick = [&] { heap.pause = true; };
    // The pass held back at time 1 is not made up for: the first probe sees 2 alone. Its own
    // action then sets pause, which stops the pass before the second probe.
    heap.Execute(2);
    EXPECT_THAT(first->ticks, testing::ElementsAre(2));
    EXPECT_TRUE(second->ticks.empty());
}

TEST(UpdateList, ComparerServesContainsAndFind) {
    struct Named : ITicker {
        explicit Named(int k) : key(k) {}
        void Tick(double) override {}
        int key;
    };
    TickerHeap heap;
    // The casts are unchecked and both arguments are dereferenced, so such a heap may hold Named
    // elements only, and a search for null has to be answered without calling this.
    heap.equalitor = [](const std::shared_ptr<ITicker>& a, const std::shared_ptr<ITicker>& b) {
        return static_cast<Named&>(*a).key == static_cast<Named&>(*b).key;
    };
    const auto stored = std::make_shared<Named>(7);
    heap.Add(stored);
    EXPECT_TRUE(heap.Contains(std::make_shared<Named>(7)));
    EXPECT_FALSE(heap.Contains(std::make_shared<Named>(8)));
    // Find returns the stored element, not the equal one it was asked with.
    EXPECT_EQ(heap.Find(std::make_shared<Named>(7)), stored);
    EXPECT_EQ(heap.Find(nullptr), nullptr);
    EXPECT_FALSE(heap.Contains(nullptr));
}

TEST(UpdateList, HandsItsSlotsBackToThePool) {
    using Pool = ListPool<std::shared_ptr<ITicker>>;
    // The pool's count is shared by every list of this type, so the test compares with the count
    // at its start instead of with zero.
    const int32_t before = Pool::countActive();
    {
        TickerHeap heap;
        heap.Add(MakeProbe());
        EXPECT_EQ(Pool::countActive(), before + 1);
    }
    EXPECT_EQ(Pool::countActive(), before);
    TickerHeap heap;
    heap.Dispose();
    // A second Dispose must not hand the list back twice, which would take the count below where
    // it started. A disposed heap then refuses additions.
    heap.Dispose();
    EXPECT_EQ(Pool::countActive(), before);
    EXPECT_FALSE(heap.Add(MakeProbe()));
}

TEST(TickerHeap, TicksOnAGridOfWholeIntervals) {
    TickerHeap heap(0.5f);
    const auto probe = MakeProbe();
    heap.Add(probe);
    // Called every 0.1 s: the first call sets the phase, then every fifth call is a pass with grid times.
    for (int call = 0; call <= 12; ++call) heap.Execute(100 + call * 0.1);
    // An assertion that ends the test, since the next lines index into ticks. The calls run from
    // 100 to 101.2, so the passes fall on calls 5 and 10.
    ASSERT_EQ(probe->ticks.size(), 2u);
    EXPECT_NEAR(probe->ticks[0], 100.5, 1e-9);
    EXPECT_NEAR(probe->ticks[1] - probe->ticks[0], 0.5, 1e-9);

    // One call 1.7 s after the phase: one pass at 1.5 s after it.
    TickerHeap late(0.5f);
    const auto other = MakeProbe();
    late.Add(other);
    late.Execute(10);
    // 1.7 / 0.5 is 3.4, so three whole steps have gone by and the time handed out is 10 + 3 * 0.5.
    // The missed steps are not ticked one by one.
    late.Execute(11.7);
    EXPECT_THAT(other->ticks, testing::ElementsAre(11.5));
}

TEST(TickerHeap, KeepsItsPhaseWhilePaused) {
    TickerHeap heap(1);
    const auto probe = MakeProbe();
    heap.Add(probe);
    heap.Execute(0);
    heap.pause = true;
    heap.Execute(1);
    heap.Execute(2);
    heap.pause = false;
    // With the phase still at 0, three whole steps fit into 3.5 and one pass runs at 3. Had the
    // phase started anew after the pause, this call would tick nothing.
    heap.Execute(3.5);
    EXPECT_THAT(probe->ticks, testing::ElementsAre(3));
}

TEST(TickerHeap, ANonsenseQuotientIsNoStep) {
    // A clock that jumps to infinity or NaN, or so far that 32 bits cannot count the steps, moves nothing.
    for (const double jump : {std::numeric_limits<double>::infinity(), std::nan(""), 1e12}) {
        TickerHeap heap(0.001f);
        const auto probe = MakeProbe();
        heap.Add(probe);
        heap.Execute(0);
        heap.Execute(jump);
        // 1e12 / 0.001 is 1e15 steps, far beyond 32 bits. Had one of the jumps moved the phase,
        // 0.0015 would lie before it; as it is, 1.5 steps have passed and the probe is ticked at
        // 0.001. The tolerance is there because 0.001f is not exactly 0.001.
        heap.Execute(0.0015);
        EXPECT_THAT(probe->ticks, testing::ElementsAre(testing::DoubleNear(0.001, 1e-9))) << jump;
    }
}

/// The ticker that script code gives entities: here, the scene ticker itself.
struct SceneTickerOwner final : IEntityTicker {
    explicit SceneTickerOwner(EntityTicker& t) : scene(t) {}
    std::shared_ptr<IEntity> Add(std::shared_ptr<IEntity> t) override {
        // An entity that is not an IComplexEntity becomes null in the cast, and t is returned
        // whether or not the scene took it.
        scene.Add(std::dynamic_pointer_cast<IComplexEntity>(t));
        return t;
    }
    std::shared_ptr<IEntity> Remove(std::shared_ptr<IEntity> t) override {
        scene.Remove(std::dynamic_pointer_cast<IComplexEntity>(t));
        return t;
    }
    // Held by reference, so the scene has to be declared before its owner and outlive it.
    EntityTicker& scene;
};

TEST(EntityTicker, AnEntityDisposedInItsTickLeavesAfterThePass) {
    EntityTicker scene;
    const auto owner = std::make_shared<SceneTickerOwner>(scene);
    std::vector<std::string> ticked;
    const auto first = std::make_shared<FakeEntity>();
    const auto second = std::make_shared<FakeEntity>([&] { ticked.push_back("second"); });
    // Set after construction, because the action needs the entity it belongs to.
    first->onTick = [&] {
        ticked.push_back("first");
        first->Dispose();
    };
    for (const auto& entity : {first, second}) {
        entity->setTicker(owner);
        owner->Add(entity);
    }
    scene.Execute(1);
    // Disposing the first entity in its own tick does not cost the second one its turn; the list
    // shrinks to one after the pass.
    EXPECT_THAT(ticked, testing::ElementsAre("first", "second"));
    EXPECT_EQ(scene.size(), 1);
    EXPECT_EQ(scene[0], second);
    scene.pause = true;
    scene.Execute(2);
    EXPECT_EQ(ticked.size(), 2u);
}

}  // namespace
}  // namespace keln
