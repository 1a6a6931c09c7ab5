/*
 * Runs behavior trees without a scene: the input carries a clock moved by hand, and the output
 * collects a trace. Scripted leaves stand at the bottom, concrete composites and decorators above
 * them, and TreeRun ties them to a root with numbered nodes and work data. State of a run lives in
 * that work data and is reached through the input, not through the nodes.
 */
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <span>
#include <vector>

#include "framework/entity/tree/behavior_composition.h"
#include "framework/entity/tree/behavior_decorators.h"
#include "framework/entity/tree/behavior_root.h"

namespace keln::tree_test {

/// What a test's tree runs with: a clock it moves, a time scale and the run's work data.
struct In : IBehaviorInput {
    double now() const override { return time; }
    TimeScale GetTimeScale() const override { return scale; }
    BtWorkData* workData() const override { return data.get(); }
    ProcessMode mode() const override { return processMode; }

    // Starts away from zero, so a node that measured from 0 instead of from its own start would
    // see 100 seconds gone.
    double time = 100;
    TimeScale scale = TimeScale::one;
    std::shared_ptr<BtWorkData> data;
    ProcessMode processMode = ProcessMode::Normal;
};

/// Collects what the leaves did, in order.
struct Out : IBehaviorOutput {
    std::vector<std::string> trace;
};

using Node = BehaviorTree<In, Out>;

/// A leaf that plays a script of results, one per update, from the start each time it starts.
class Leaf final : public Node {
public:
    struct Context final : BTContext {
        // Position in the script. OnStart leaves it alone, so the return to the first result rests
        // on Clean having run since the last use.
        int32_t calls = 0;

    protected:
        void Clean() override { calls = 0; }
    };

    std::string name;
    std::vector<BehaviorStatus> script{BehaviorStatus::Success};

    void OnStart(In& input, Out& output) override {
        output.trace.push_back(name + " start");
        GetContext<Context>(input).setStatus(CompStatus::RUNING);
    }
    BehaviorStatus OnUpdate(In& input, Out& output) override {
        Context& context = GetContext<Context>(input);
        // The script must not be empty, as its size is the divisor. Past the end it wraps: with
        // two results, calls 0, 1, 2 give the first, the second and the first again.
        const BehaviorStatus result = script[static_cast<size_t>(context.calls++) % script.size()];
        // The result is written as its number. A leaf "a" that succeeds at once leaves "a start",
        // then "a 1".
        output.trace.push_back(name + " " + std::to_string(static_cast<int>(result)));
        // A running result changes no status, so the leaf stays as OnStart left it.
        if (result == BehaviorStatus::Success) context.setStatus(CompStatus::COMPLETE);
        if (result == BehaviorStatus::Failure) context.setStatus(CompStatus::FAILURE);
        return result;
    }
    void OnStop(In& /*input*/, Out& output) override { output.trace.push_back(name + " stop"); }
};

class Sequence final : public BehaviorTree_Sequence<In, Out> {};
class Selector final : public BehaviorTree_SequenceSelector<In, Out> {};
class Parallel final : public BehaviorTree_Parallel<In, Out> {};
class ParallelSelector final : public BehaviorTree_ParallelSelector<In, Out> {};
class Root final : public BehaviorTree_Root<In, Out> {};
class NeverStop final : public BehaviorDeco_NeverStop<In, Out> {};
class UntilFailure final : public BehaviorDeco_UntilFailure<In, Out> {};
class UntilSucess final : public BehaviorDeco_UntilSucess<In, Out> {};
class Repeat final : public BehaviorDeco_Repeat<In, Out> {
public:
    Random& GetRandom(const In& /*input*/) override { return unused; }
    Random unused{1};
};
class Wait final : public BehaviorDeco_Wait<In, Out> {
public:
    // Returns what the test set in place of a random number, so the outcome follows from draw
    // alone.
    float GetRandom(const In& /*input*/) override { return draw; }
    float draw = 0;
};
class Chance final : public BehaviorDeco_Random<In, Out> {
public:
    float GetRandom(const In& /*input*/) override { return draw; }
    float draw = 0;
};

inline std::shared_ptr<Leaf> MakeLeaf(std::string name,
                                      std::vector<BehaviorStatus> script = {BehaviorStatus::Success}) {
    auto leaf = TreeCore::New<Leaf>();
    leaf->name = std::move(name);
    leaf->script = std::move(script);
    return leaf;
}

// Returns the node with its concrete type, so calls can be nested to write a tree as one
// expression.
template <class T>
std::shared_ptr<T> With(std::shared_ptr<T> node, std::vector<std::shared_ptr<TreeCore>> children) {
    node->SetChildren(children);
    return node;
}

/// Numbers the tree in pre-order from 0, as its reader does.
inline void Number(TreeCore& node, int32_t& next) {
    node.hierarchyId = next++;
    for (int32_t i = 0; i < node.numChildren(); ++i) Number(*node.GetChildAt(i), next);
}

/// A root over `children`, numbered, and an input holding one of its work data.
struct TreeRun {
    explicit TreeRun(std::vector<std::shared_ptr<TreeCore>> children) : root(With(TreeCore::New<Root>(), children)) {
        int32_t next = 0;
        // Comes before the work data is taken, so the nodes already have their numbers by then.
        Number(*root, next);
        input.data = root->GetWorkData();
    }
    BehaviorStatus Update(double seconds = 0) {
        // Time moves before the update, so the update sees the new time; with the default of 0 it
        // runs again at the same instant.
        input.time += seconds;
        return root->Update(input, output);
    }

    std::shared_ptr<Root> root;
    In input;
    Out output;
};

constexpr BehaviorStatus kRunning = BehaviorStatus::Running;
constexpr BehaviorStatus kSuccess = BehaviorStatus::Success;
constexpr BehaviorStatus kFailure = BehaviorStatus::Failure;

}  // namespace keln::tree_test
