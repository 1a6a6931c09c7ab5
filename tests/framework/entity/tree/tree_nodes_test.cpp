#include "framework/assets/trees/bin2tree.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/entity/register_types.h"
#include "platform/core/error.h"
#include "tests/framework/entity/logged.h"
#include "tests/framework/entity/tree/tree_fixture.h"
#include "tests/support/tree_file_builder.h"

namespace keln::tree_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(TreeNodes, ASequenceOfQuickSuccessesFinishesInOneUpdateAndSkipsDisabledChildren) {
    auto off = MakeLeaf("off");
    off->enabled = false;
    auto sequence = With(TreeCore::New<Sequence>(), {MakeLeaf("a"), off, MakeLeaf("b")});
    TreeRun run({sequence});
    EXPECT_EQ(run.Update(), kSuccess);
    EXPECT_THAT(run.output.trace, ElementsAre("a start", "a 1", "a stop", "b start", "b 1", "b stop",  // the sequence
                                              "a stop", "off stop", "b stop"));  // the root stops what finished
    EXPECT_EQ(sequence->GetStatus(run.input), CompStatus::COMPLETE);

    TreeRun empty({With(TreeCore::New<Sequence>(), {})});
    EXPECT_EQ(empty.Update(), kSuccess);
}

TEST(TreeNodes, ASequenceWaitsOnARunningChildAndStopsAtAFailure) {
    auto sequence = With(TreeCore::New<Sequence>(),
                         {MakeLeaf("a", {kRunning, kSuccess}), MakeLeaf("b", {kFailure}), MakeLeaf("c")});
    TreeRun run({sequence});
    EXPECT_EQ(run.Update(), kRunning);
    EXPECT_EQ(run.Update(), kFailure);
    EXPECT_THAT(run.output.trace, ElementsAre("a start", "a 0", "a 1", "a stop", "b start", "b 2", "b stop", "a stop",
                                              "b stop", "c stop"));
    EXPECT_EQ(sequence->GetStatus(run.input), CompStatus::FAILURE);
}

TEST(TreeNodes, ASelectorOfFailuresFailsInOneUpdateAndSucceedsWithTheFirstSuccess) {
    TreeRun failing({With(TreeCore::New<Selector>(), {MakeLeaf("a", {kFailure}), MakeLeaf("b", {kFailure})})});
    EXPECT_EQ(failing.Update(), kFailure);
    auto selector = With(TreeCore::New<Selector>(), {MakeLeaf("a", {kFailure}), MakeLeaf("b"), MakeLeaf("c")});
    TreeRun run({selector});
    EXPECT_EQ(run.Update(), kSuccess);
    EXPECT_THAT(run.output.trace,
                ElementsAre("a start", "a 2", "a stop", "b start", "b 1", "b stop", "a stop", "b stop", "c stop"));
    EXPECT_EQ(selector->GetStatus(run.input), CompStatus::COMPLETE);
}

TEST(TreeNodes, AStartDelayRunsOnTheScaledChannel) {
    auto sequence = With(TreeCore::New<Sequence>(), {MakeLeaf("a")});
    sequence->time = 0.5f;
    sequence->timeScaleType = TimeScaleType::BulletFly;
    TreeRun run({sequence});
    run.input.scale = TimeScale(1, 2);
    EXPECT_EQ(run.Update(), kRunning);
    EXPECT_EQ(sequence->GetStatus(run.input), CompStatus::WAIT);
    EXPECT_EQ(run.Update(0.2), kRunning);
    EXPECT_EQ(run.Update(0.06), kSuccess);  // 0.52 s of scaled time
    EXPECT_THAT(run.output.trace, ElementsAre("a start", "a 1", "a stop", "a stop"));
}

TEST(TreeNodes, ReturnModesMapOnlyTheResult) {
    auto sequence = With(TreeCore::New<Sequence>(), {MakeLeaf("a", {kFailure})});
    sequence->returnMode = CompositionReturnMode::AlwaysReturnSuccess;
    TreeRun run({sequence});
    EXPECT_EQ(run.Update(), kSuccess);
    EXPECT_EQ(sequence->GetStatus(run.input), CompStatus::FAILURE);
    sequence->returnMode = static_cast<CompositionReturnMode>(7);
    EXPECT_THROW(sequence->Update(run.input, run.output), ArgumentOutOfRangeError);
}

TEST(TreeNodes, AParallelSucceedsWhenAnyChildSucceeded) {
    auto parallel = With(TreeCore::New<Parallel>(), {MakeLeaf("a", {kFailure}), MakeLeaf("b", {kRunning, kSuccess})});
    TreeRun run({parallel});
    EXPECT_EQ(run.Update(), kRunning);
    EXPECT_EQ(run.Update(), kSuccess);
    EXPECT_THAT(run.output.trace,
                ElementsAre("a start", "a 2", "a stop", "b start", "b 0", "b 1", "b stop", "a stop", "b stop"));
    EXPECT_EQ(parallel->GetStatus(run.input), CompStatus::COMPLETE);

    TreeRun failing({With(TreeCore::New<Parallel>(), {MakeLeaf("a", {kFailure}), MakeLeaf("b", {kFailure})})});
    EXPECT_EQ(failing.Update(), kFailure);
    auto off = MakeLeaf("off");
    off->enabled = false;
    TreeRun none({With(TreeCore::New<Parallel>(), {off})});
    EXPECT_EQ(none.Update(), kFailure);
}

TEST(TreeNodes, AParallelSelectorLeavesTheChildrenAfterTheFirstSuccessForTheNextUpdate) {
    auto selector = With(TreeCore::New<ParallelSelector>(), {MakeLeaf("a", {kFailure}), MakeLeaf("b"), MakeLeaf("c")});
    TreeRun run({selector});
    EXPECT_EQ(run.Update(), kSuccess);
    EXPECT_THAT(run.output.trace,
                ElementsAre("a start", "a 2", "a stop", "b start", "b 1", "b stop", "a stop", "b stop",
                            "c stop"));                            // c was never run
    EXPECT_EQ(selector->Update(run.input, run.output), kSuccess);  // b's stored COMPLETE answers, and c still waits
    EXPECT_EQ(run.output.trace.size(), 9u);

    TreeRun failing({With(TreeCore::New<ParallelSelector>(), {MakeLeaf("a", {kRunning, kFailure})})});
    EXPECT_EQ(failing.Update(), kRunning);
    EXPECT_EQ(failing.Update(), kFailure);
    EXPECT_EQ(failing.root->GetChildAt(0)->GetStatus(failing.input), CompStatus::RUNING);  // its own status untouched
}

TEST(TreeNodes, ARepeatRunsOnePassPerUpdate) {
    auto repeat = With(TreeCore::New<Repeat>(), {MakeLeaf("a")});
    repeat->count = 2;
    TreeRun run({repeat});
    EXPECT_EQ(run.Update(), kRunning);
    EXPECT_EQ(run.Update(), kSuccess);
    EXPECT_THAT(run.output.trace, ElementsAre("a start", "a 1", "a stop", "a start", "a 1", "a stop", "a stop"));

    auto endless = With(TreeCore::New<Repeat>(), {MakeLeaf("b", {kFailure})});
    TreeRun forever({endless});
    forever.Update();
    EXPECT_EQ(endless->GetContext<RepeatContext>(forever.input).maxLoops, 2147482647);
    EXPECT_EQ(forever.Update(), kRunning);  // failures repeat too

    forever.input.processMode = ProcessMode::Quick;
    EXPECT_EQ(forever.Update(), kSuccess);
}

TEST(TreeNodes, ARepeatDrawsItsExtraPassesAndRefusesAnUpsideDownRange) {
    auto repeat = With(TreeCore::New<Repeat>(), {MakeLeaf("a")});
    repeat->count = 1;
    repeat->min = 2;
    repeat->max = 4;
    TreeRun run({repeat});
    run.Update();
    const int32_t loops = repeat->GetContext<RepeatContext>(run.input).maxLoops;
    EXPECT_TRUE(loops == 3 || loops == 4) << loops;

    repeat->count = std::numeric_limits<int32_t>::max();  // no wrap into an endless count
    repeat->min = repeat->max = 5;
    run.root->Reset(run.input, run.output);
    run.Update();
    EXPECT_EQ(repeat->GetContext<RepeatContext>(run.input).maxLoops, std::numeric_limits<int32_t>::max());

    repeat->min = 5;
    repeat->max = 4;
    run.root->Reset(run.input, run.output);
    EXPECT_THROW(run.Update(), ArgumentOutOfRangeError);
}

TEST(TreeNodes, APausedRepeatRunsNothingUntilResumed) {
    auto repeat = With(TreeCore::New<Repeat>(), {MakeLeaf("a", {kRunning, kSuccess})});
    repeat->count = 1;
    TreeRun run({repeat});
    EXPECT_EQ(run.Update(), kRunning);
    run.root->GetChildAt(0)->Pause(run.input, run.output);
    EXPECT_EQ(run.Update(), kRunning);
    EXPECT_EQ(run.output.trace.size(), 2u);
    run.root->GetChildAt(0)->Resume(run.input, run.output);
    EXPECT_EQ(run.Update(), kSuccess);
}

TEST(TreeNodes, AWaitCompletesAfterItsScaledDuration) {
    auto wait = TreeCore::New<Wait>();
    wait->duration = 1;
    TreeRun run({wait});
    EXPECT_EQ(run.Update(), kRunning);
    EXPECT_EQ(run.Update(1.0), kRunning);
    EXPECT_EQ(run.Update(0.01), kSuccess);

    auto drawn = TreeCore::New<Wait>();
    drawn->durationRange = {1, 3};
    drawn->draw = 7;  // clamped to 1
    drawn->durationScaleType = TimeScaleType::BulletFly;
    TreeRun scaled({drawn});
    scaled.input.scale = TimeScale(1, 4);
    scaled.Update();
    EXPECT_EQ(drawn->GetContext<WaitContext>(scaled.input).due, 3);
    EXPECT_EQ(scaled.Update(0.76), kSuccess);

    TreeRun instant({TreeCore::New<Wait>()});
    EXPECT_EQ(instant.Update(), kSuccess);
    auto quick = TreeCore::New<Wait>();
    quick->duration = 5;
    TreeRun hurried({quick});
    hurried.input.processMode = ProcessMode::Quick;
    EXPECT_EQ(hurried.Update(), kSuccess);
}

TEST(TreeNodes, UntilDecoratorsRestartTheirChildUntilTheAwaitedResult) {
    auto until = With(TreeCore::New<UntilFailure>(), {MakeLeaf("a")});
    TreeRun run({until});
    EXPECT_EQ(run.Update(), kRunning);
    EXPECT_EQ(run.Update(), kRunning);
    EXPECT_THAT(run.output.trace, ElementsAre("a start", "a 1", "a start", "a 1"));

    TreeRun success({With(TreeCore::New<UntilSucess>(), {MakeLeaf("b", {kFailure, kFailure, kSuccess})})});
    EXPECT_EQ(success.Update(), kRunning);
    EXPECT_EQ(success.Update(), kRunning);  // restarted: its script begins again
    auto twice = With(TreeCore::New<UntilSucess>(), {MakeLeaf("c", {kRunning, kSuccess})});
    TreeRun done({twice});
    EXPECT_EQ(done.Update(), kRunning);
    EXPECT_EQ(done.Update(), kSuccess);
    EXPECT_EQ(twice->GetStatus(done.input), CompStatus::COMPLETE);

    TreeRun two({With(TreeCore::New<UntilFailure>(), {MakeLeaf("a"), MakeLeaf("b")})});
    EXPECT_THAT([&] { two.Update(); }, ::testing::ThrowsMessage<ArgumentError>("count child != 1"));
    auto off = MakeLeaf("off");
    off->enabled = false;
    TreeRun disabled({With(TreeCore::New<UntilFailure>(), {off})});
    EXPECT_THAT([&] { disabled.Update(); },
                ::testing::ThrowsMessage<InvalidOperationError>("no enable node should not call"));
}

TEST(TreeNodes, NeverStopAndChanceDecorators) {
    auto never = With(TreeCore::New<NeverStop>(), {MakeLeaf("a")});
    TreeRun run({never});
    EXPECT_EQ(run.Update(), kRunning);
    EXPECT_TRUE(run.output.trace.empty());

    auto chance = TreeCore::New<Chance>();
    chance->method = ValueCompareType::Less;
    chance->value = 0.3f;
    chance->draw = 0.2f;
    TreeRun lucky({chance});
    EXPECT_EQ(lucky.Update(), kSuccess);
    chance->draw = 0.9f;  // drawn once per start
    EXPECT_EQ(lucky.Update(), kSuccess);
    lucky.root->Reset(lucky.input, lucky.output);
    EXPECT_EQ(lucky.Update(), kFailure);
}

TEST(TreeNodes, ResetReturnsTheWholeSubtreeToIdleAndStopKeepsStatuses) {
    auto leaf = MakeLeaf("a", {kRunning});
    auto sequence = With(TreeCore::New<Sequence>(), {leaf});
    TreeRun run({sequence});
    run.Update();
    run.Update();
    EXPECT_EQ(leaf->GetContext<Leaf::Context>(run.input).calls, 2);
    sequence->Stop(run.input, run.output);
    EXPECT_EQ(leaf->GetStatus(run.input), CompStatus::RUNING);
    EXPECT_EQ(leaf->GetContext<Leaf::Context>(run.input).calls, 0);  // cleaned
    leaf->enabled = false;
    run.root->Reset(run.input, run.output);
    EXPECT_EQ(leaf->GetStatus(run.input), CompStatus::IDLE);
    EXPECT_EQ(sequence->GetStatus(run.input), CompStatus::IDLE);
    EXPECT_THAT([&] { leaf->Update(run.input, run.output); },
                ::testing::ThrowsMessage<InvalidOperationError>("no enable node should not call"));
}

TEST(TreeNodes, TheRootPoolsWorkDataAndRefusesForeignOnes) {
    keln::testing::Logged logged;
    TreeRun run({MakeLeaf("a"), With(TreeCore::New<Sequence>(), {MakeLeaf("b")})});
    EXPECT_EQ(run.root->countAll(), 4);
    EXPECT_EQ(run.input.data->Count(), 4);
    run.Update();
    const std::shared_ptr<BtWorkData> data = run.input.data;
    run.root->BackWorkData(data);
    run.root->BackWorkData(data);
    run.root->BackWorkData(nullptr);
    EXPECT_EQ(run.root->spareWorkData(), 1);
    EXPECT_THAT(logged.Errors(),
                ElementsAre("Internal error. Trying to destroy object that is already released to pool."));
    EXPECT_EQ(data->GetStatus(1), CompStatus::IDLE);  // every context was reset
    EXPECT_EQ(run.root->GetWorkData(), data);
    EXPECT_THAT([&] { run.root->BackWorkData(std::make_shared<BtWorkData>(9)); },
                ::testing::ThrowsMessage<Error>("Queue.length 9 not match the tree's cound all 4"));
}

/// A node of another library that claims children it does not have.
class Boasting final : public TreeArray {
public:
    int32_t numChildren() const override { return 3; }
};

TEST(TreeNodes, AFailedCountIsLoggedWithTheTreeNameAndRaisedAgain) {
    keln::testing::Logged logged;
    auto root = With(TreeCore::New<Root>(), {MakeLeaf("a"), TreeCore::New<Boasting>()});
    root->treeSourceKey = "guard";
    EXPECT_THROW(root->GetWorkData(), OutOfRangeError);
    const std::vector<std::string> errors = logged.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("tree enusource coun fail : guard"));
    EXPECT_EQ(root->countAll(), 3);  // the partial count stays
    const std::shared_ptr<BtWorkData> later = root->GetWorkData();
    EXPECT_EQ(later->Count(), 3) << "later work data are sized by the partial count";
    EXPECT_NO_THROW(root->BackWorkData(later));
}

/// A leaf written against a richer input: it sees none when run with a plain one.
struct RichIn : In {
    int32_t power = 7;
};
class Typed final : public BehaviorActionOverride<In, Out, RichIn, Out> {
public:
    void OnStart(RichIn* input, Out* output) override {
        seen.push_back(input ? input->power : -1);
        if (input) GetContext<DefaultContext>(*input).setStatus(CompStatus::RUNING);
        (void)output;
    }
    BehaviorStatus OnUpdate(RichIn* input, Out* /*output*/) override { return input ? kSuccess : kFailure; }
    std::vector<int32_t> seen;
};

TEST(TreeNodes, OverridesSeeTheirOwnTypesOrNone) {
    auto typed = TreeCore::New<Typed>();
    TreeRun plain({typed});
    EXPECT_EQ(plain.Update(), kFailure);
    auto rich = TreeCore::New<Root>();
    rich->SetChildren(std::vector<std::shared_ptr<TreeCore>>{typed});
    int32_t next = 0;
    Number(*rich, next);
    RichIn input;
    input.data = rich->GetWorkData();
    Out output;
    EXPECT_EQ(rich->Update(input, output), kSuccess);
    EXPECT_THAT(typed->seen, ElementsAre(-1, 7));
}

TEST(TreeNodes, TreesReadThroughTheFactoryRun) {
    RegisterEntityTypes();
    TreeFactory::Register<Root>(900);
    TreeFactory::Register<Sequence>(901, [](IByteReader& reader, StringTable, TreeCore& node) {
        static_cast<Sequence&>(node).time = reader.ReadFloat();
    });
    TreeFactory::Register<Wait>(902, [](IByteReader& reader, StringTable, TreeCore& node) {
        static_cast<Wait&>(node).duration = reader.ReadFloat();
    });
    support::TreeNodeSpec sequence;
    sequence.code = 901;
    sequence.fields.Put(0.0f);
    support::TreeNodeSpec wait;
    wait.code = 902;
    wait.fields.Put(0.5f);
    sequence.children = {wait, wait};
    const auto root = Bin2Tree::Read<Root>(support::TreeFile({"patrol"}, 900, {sequence}), "patrol");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->countAll(), 4);
    In input;
    input.data = root->GetWorkData();
    Out output;
    EXPECT_EQ(root->Update(input, output), kRunning);
    input.time += 0.6;
    EXPECT_EQ(root->Update(input, output), kRunning);  // the second wait starts now
    input.time += 0.6;
    EXPECT_EQ(root->Update(input, output), kSuccess);
}

}  // namespace
}  // namespace keln::tree_test
