/*
 * Checks the queue that collects marked elements and runs them in a pass, once per frame or when
 * forced. Plain elements and widgets take different ways through it: a plain element is queued
 * again for each mark, while a widget has one entry however often it is marked. Most tests run one
 * frame first, because a new probe is already queued for its first full draw and that draw would
 * blur the counts. The rest cover failures, destruction during a pass, growth of the copy buffer
 * and passes asked for by hand.
 */
#include "framework/ui/core/rebuild_queue.h"

#include "platform/canvas/canvas_update.h"
#include "platform/core/error.h"
#include "tests/framework/ui/core/widget_fixture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;

using RebuildQueue = WidgetTest;

/// An element that is no engine object.
struct Counter : IUIRebuildElement {
    explicit Counter(std::vector<std::string>& runs, std::string name) : runs(runs), name(std::move(name)) {}
    void OnRebuild() override {
        // Recorded before the throw, so a failing run still shows up in the list.
        runs.push_back(name);
        if (fail) throw InvalidOperationError("counter " + name + " failed");
    }
    // Borrowed from the test, so the vector has to outlive the counter.
    std::vector<std::string>& runs;
    std::string name;
    bool fail = false;
};

TEST_F(RebuildQueue, AnElementThatIsNoBehaviourRunsOnceForEachMarkAndIsKeptUntilThen) {
    std::vector<std::string> runs;
    auto counter = std::make_shared<Counter>(runs, "a");
    const std::weak_ptr<Counter> watch = counter;
    UIRebuilder::MarkDirtyForRebuild(counter);
    UIRebuilder::MarkDirtyForRebuild(counter);
    // From here the queue's own reference is the last one. It must keep the counter alive until
    // the pass and let go afterwards, which the weak pointer shows on both sides of the frame.
    counter.reset();
    EXPECT_FALSE(watch.expired());
    Frame();
    EXPECT_THAT(runs, ElementsAre("a", "a"));
    EXPECT_TRUE(watch.expired());
}

TEST_F(RebuildQueue, AFailingElementIsLoggedAndThePassGoesOn) {
    std::vector<std::string> runs;
    Counter failing(runs, "a");
    failing.fail = true;
    Counter next(runs, "b");
    // These counters live on the stack and are passed as plain pointers, so they have to stay in
    // scope until the frame has run. The null mark below must neither throw nor add a second error
    // to the log.
    UIRebuilder::MarkDirtyForRebuild(&failing);
    UIRebuilder::MarkDirtyForRebuild(&next);
    UIRebuilder::MarkDirtyForRebuild(nullptr);
    Frame();
    EXPECT_THAT(runs, ElementsAre("a", "b"));
    const std::vector<std::string> errors = log.messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("counter a failed"));
}

TEST_F(RebuildQueue, ABehaviourIsQueuedOnceAndOnlyWhileItIsOn) {
    const Ref<Probe> probe = MakeProbe("bar");
    Frame();
    // Three marks leave one entry, so the probe ends with two draws: the first from its creation
    // and one for all three marks.
    for (int mark = 0; mark < 3; ++mark) UIRebuilder::MarkDirtyForRebuild(probe.get());
    EXPECT_EQ(UIRebuilder::queueLength(), 1);
    Frame();
    EXPECT_EQ(probe->draws.size(), 2u);

    probe->setEnabled(false);
    UIRebuilder::MarkDirtyForRebuild(probe.get());
    EXPECT_EQ(UIRebuilder::queueLength(), 0);
}

TEST_F(RebuildQueue, AWidgetDestroyedByAnEarlierDrawIsSkipped) {
    const Ref<Probe> first = MakeProbe("first");
    const Ref<Probe> second = MakeProbe("second");
    Frame();
    // Both probes are queued when the pass begins, first ahead of second, so the second one's
    // entry is still waiting when its object is destroyed. The pass has to notice that and step
    // over it.
    first->whileDrawing = [&](Probe&) { DestroyImmediate(second->sceneObject()); };
    first->Invalidate(kData);
    second->Invalidate(kData);
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(first->draws.size(), 2u);
    // One more pass shows that no entry of the destroyed widget was left behind to fail later.
    Frame();
}

TEST_F(RebuildQueue, TheCopyBufferDoublesToHoldTheQueueAndIsReused) {
    // The buffer only grows, so its first growth is seen in a process of its own.
    support::InOwnProcess([&] {
        EXPECT_EQ(UIRebuilder::bufferLength(), UIRebuilder::STEP);
        std::vector<Ref<Probe>> probes;
        for (int index = 0; index < 40; ++index) probes.push_back(MakeProbe("w" + std::to_string(index)));
        EXPECT_EQ(UIRebuilder::queueLength(), 40);
        Frame();
        // Doubling stops at the first size that holds the queue: 64 for 40 entries.
        EXPECT_EQ(UIRebuilder::bufferLength(), 64);
        for (const Ref<Probe>& probe : probes) EXPECT_EQ(probe->draws.size(), 1u);

        for (int index = 0; index < 3; ++index) probes[index]->Invalidate(kData);
        Frame();
        EXPECT_EQ(UIRebuilder::bufferLength(), 64);
        // The earlier probes are drawn and no longer queued, so only the 200 new ones count: 128
        // is too small and the buffer goes to 256. The frame with three entries before it did not
        // shrink the buffer.
        for (int index = 0; index < 200; ++index) probes.push_back(MakeProbe("v" + std::to_string(index)));
        Frame();
        EXPECT_EQ(UIRebuilder::bufferLength(), 256);
    });
}

TEST_F(RebuildQueue, ManyBehavioursAreEachQueuedOnceInMarkingOrder) {
    // Enough to make the table of queued behaviours grow several times while marks keep coming.
    std::vector<Ref<Probe>> probes;
    std::vector<std::string> order;
    for (int index = 0; index < 300; ++index) {
        probes.push_back(MakeProbe("w" + std::to_string(index)));
        probes.back()->whileDrawing = [&order](Probe& self) { order.push_back(self.name()); };
    }
    for (int round = 0; round < 3; ++round) {
        // All the probes are queued since their creation, so marking them backwards must neither
        // add entries nor move them: w0 still comes first. Once a frame has emptied the queue, the
        // same backward marking does set the order, and w299 leads.
        for (auto it = probes.rbegin(); it != probes.rend(); ++it) UIRebuilder::MarkDirtyForRebuild(it->get());
    }
    EXPECT_EQ(UIRebuilder::queueLength(), 300);
    Frame();
    ASSERT_EQ(order.size(), 300u);
    EXPECT_EQ(order.front(), "w0");
    EXPECT_EQ(order.back(), "w299");
    order.clear();
    for (auto it = probes.rbegin(); it != probes.rend(); ++it) (*it)->Invalidate(kData);
    Frame();
    ASSERT_EQ(order.size(), 300u);
    EXPECT_EQ(order.front(), "w299");
}

TEST_F(RebuildQueue, AForcedCanvasUpdateRunsAPassButNotInsideOne) {
    const Ref<Probe> other = MakeProbe("other");
    const Ref<Probe> probe = MakeProbe("bar");
    // The other probe was queued first, so it has been drawn by the time this runs. Were the
    // nested Force to start a pass, it would be drawn a second time at once.
    probe->whileDrawing = [&](Probe&) {
        other->Invalidate(kData);
        CanvasUpdate::Force();
    };
    CanvasUpdate::Force();
    EXPECT_THAT(probe->draws, ElementsAre(kAll));
    EXPECT_THAT(other->draws, ElementsAre(kAll));  // drawn already when marked again, so it waits
    EXPECT_TRUE(other->isQueued());
}

TEST_F(RebuildQueue, ForceRebuildStopsAfterTenCanvasUpdates) {
    const Ref<Probe> ping = MakeProbe("ping");
    const Ref<Probe> pong = MakeProbe("pong");
    Frame();
    // Each draw marks the other probe, so the queue never runs empty by itself and only the limit
    // ends the rebuild.
    ping->whileDrawing = [&](Probe&) { pong->Invalidate(kData); };
    pong->whileDrawing = [&](Probe&) { ping->Invalidate(kData); };
    ping->Invalidate(kData);
    UIRebuilder::ForceRebuild();
    // The 2 taken off are the first draws from the frame above. The other ten come one to a pass,
    // since the probe marked during a draw waits for the next pass.
    EXPECT_EQ(ping->draws.size() + pong->draws.size() - 2, 10u);

    // The rebuild that hit the limit left a mark waiting. With the callbacks gone, a second one
    // must finish the queue.
    ping->whileDrawing = nullptr;
    pong->whileDrawing = nullptr;
    ping->Invalidate(kData);
    UIRebuilder::ForceRebuild();
    EXPECT_EQ(UIRebuilder::queueLength(), 0);
}

}  // namespace
}  // namespace keln
