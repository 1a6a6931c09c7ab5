/*
 * Pins how stored node statuses become behavior results, when a node's context is cleaned, and how
 * work data and its pool treat wrong indexes, classes and returns. A context remembers that it was
 * dirtied apart from its status, work data makes contexts on first use, and the pool resets work
 * data as it comes back. Error texts are compared in full, so a change of wording fails here.
 */
#include "framework/entity/core/bt_work_data.h"

#include <gtest/gtest.h>

#include "tests/framework/entity/logged.h"
#include "tests/support/error_of.h"

namespace keln {
namespace {

using support::ErrorOf;

struct CountingContext final : BTContext {
    int cleaned = 0;
    void Clean() override { ++cleaned; }
};

struct OtherContext final : BTContext {};

TEST(BehaviorStatusExtension, MapsStoredStatusesAndRefusesIdleAndStrangers) {
    EXPECT_EQ(BehaviorStatusExtension::Get(CompStatus::WAIT), BehaviorStatus::Running);
    EXPECT_EQ(BehaviorStatusExtension::Get(CompStatus::RUNING), BehaviorStatus::Running);
    EXPECT_EQ(BehaviorStatusExtension::Get(CompStatus::COMPLETE), BehaviorStatus::Success);
    EXPECT_EQ(BehaviorStatusExtension::Get(CompStatus::FAILURE), BehaviorStatus::Failure);
    EXPECT_EQ(ErrorOf([] { BehaviorStatusExtension::Get(CompStatus::IDLE); }),
              "No behavior status for CompStatus::Idel");
    try {
        // The cast makes a number that none of the mapped statuses has. It raises a different
        // error from IDLE, and the message must contain the number.
        BehaviorStatusExtension::Get(static_cast<CompStatus>(7));
        FAIL();
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.parameter(), "status");
        EXPECT_NE(std::string(error.what()).find('7'), std::string::npos);
    }
}

TEST(BehaviorStatusExtension, ReturnModeMapsOnlyFinishedResults) {
    using M = CompositionReturnMode;
    using B = BehaviorStatus;
    EXPECT_EQ(MapReturn(M::Nature, B::Failure), B::Failure);
    EXPECT_EQ(MapReturn(M::AlwaysReturnSuccess, B::Failure), B::Success);
    EXPECT_EQ(MapReturn(M::AlwaysReturnFailure, B::Success), B::Failure);
    // Running passes through a forcing mode unchanged; mapping it would report a node as finished
    // while it still has work to do.
    EXPECT_EQ(MapReturn(M::AlwaysReturnFailure, B::Running), B::Running);
    EXPECT_THROW(MapReturn(static_cast<M>(3), B::Success), ArgumentOutOfRangeError);
}

TEST(BTContext, CleansOnlyWhatWasDirty) {
    CountingContext fresh;
    // Setting IDLE on a new context does not make it dirty, so neither Reset nor Stop calls Clean.
    fresh.setStatus(CompStatus::IDLE);
    fresh.Reset();
    fresh.Stop();
    EXPECT_EQ(fresh.cleaned, 0);

    CountingContext ran;
    ran.setStatus(CompStatus::RUNING);
    ran.setStatus(CompStatus::IDLE);  // still dirty
    ran.Reset();
    // The first Reset cleared the dirty mark, so this one does not clean again.
    ran.Reset();
    EXPECT_EQ(ran.cleaned, 1);

    CountingContext done;
    done.setStatus(CompStatus::COMPLETE);
    // Stop cleans but leaves the status, so the result can still be read afterwards. The later
    // Reset goes back to IDLE without a second Clean.
    done.Stop();
    EXPECT_EQ(done.status(), CompStatus::COMPLETE);
    EXPECT_EQ(done.cleaned, 1);
    done.Reset();
    EXPECT_EQ(done.status(), CompStatus::IDLE);
    EXPECT_EQ(done.cleaned, 1);
}

TEST(BtWorkData, MakesContextsLazilyAndKeepsTheirClass) {
    BtWorkData data(3);
    EXPECT_EQ(data.GetStatus(1), CompStatus::IDLE);
    // Node 1 has no context yet: Reset and Stop pass over it without making one, which leaves its
    // class open for the first GetContext.
    data.Reset(1);
    data.Stop(1);
    CountingContext& first = data.GetContext<CountingContext>(1);
    EXPECT_EQ(&data.GetContext<CountingContext>(1), &first);
    first.setStatus(CompStatus::WAIT);
    EXPECT_EQ(data.GetStatus(1), CompStatus::WAIT);
    EXPECT_EQ(ErrorOf([&] { data.GetContext<OtherContext>(1); }), "node 1 CountingContext is not OtherContext");
    // With 3 nodes the valid indexes are 0 to 2, so 3 is already refused.
    EXPECT_EQ(ErrorOf([&] { data.GetStatus(3); }), "node 3 is out of range(0- 3)");
    EXPECT_EQ(ErrorOf([&] { data.Reset(-1); }), "node -1 is out of range(0- 3)");
    EXPECT_EQ(ErrorOf([&] { data.GetContext<OtherContext>(3); }), "node 3 is out of range(0- 3)");
    // Resets the contexts but keeps the objects, so the reference first is still valid and can be
    // read below.
    data.Reset();
    EXPECT_EQ(data.GetStatus(1), CompStatus::IDLE);
    EXPECT_EQ(first.cleaned, 1);
}

TEST(BtWorkDataPool, ReusesResetWorkDataAndRefusesStrangersAndRepeats) {
    BtWorkDataPool pool(2);
    auto data = pool.Get();
    data->GetContext<CountingContext>(0).setStatus(CompStatus::RUNING);
    pool.Back(nullptr);
    // The test keeps its own reference, which shows that the reset happens on return and not at
    // the next Get.
    pool.Back(data);
    EXPECT_EQ(data->GetStatus(0), CompStatus::IDLE);
    {
        testing::Logged log;
        // A repeated return is logged instead of thrown, and the object is not stored twice;
        // otherwise two later runs could be given the same work data.
        pool.Back(data);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                    "Internal error. Trying to destroy object that is already released to pool."});
    }
    EXPECT_EQ(pool.countInactive(), 1);
    // The pool serves trees of 2 nodes. Work data for 3 throws and is not kept, so the count stays
    // 1.
    EXPECT_EQ(ErrorOf([&] { pool.Back(std::make_shared<BtWorkData>(3)); }),
              "Queue.length 3 not match the tree's cound all 2");
    EXPECT_EQ(pool.countInactive(), 1);
    // The first Get empties the pool, so the second has to make a new object.
    EXPECT_EQ(pool.Get(), data);
    EXPECT_NE(pool.Get(), data);
}

}  // namespace
}  // namespace keln
