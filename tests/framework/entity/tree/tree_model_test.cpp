// Random trees of composites and decorators, run through the node library and through a small interpreter written
// from the rules alone, must give the same result and the same stored status of every node after every update.

#include <memory>
#include <vector>

#include "tests/framework/entity/tree/tree_fixture.h"

namespace keln::tree_test {
namespace {

enum class Kind { Leaf, Sequence, Selector, Parallel, ParallelSelector, UntilFailure, UntilSuccess, Repeat, NeverStop };

// The single description from which both sides are built. A leaf uses script, which must not be
// empty; composites use time and returnMode; Repeat uses count. The interpreter keeps pointers
// into it, so it must outlive the model and stay unchanged.
struct Plan {
    Kind kind = Kind::Leaf;
    bool enabled = true;
    float time = 0;
    int returnMode = 0;
    int count = 0;
    std::vector<int> script;
    std::vector<Plan> children;
};

bool IsComposite(Kind kind) {
    return kind == Kind::Sequence || kind == Kind::Selector || kind == Kind::Parallel || kind == Kind::ParallelSelector;
}

// ---- The interpreter. Statuses: 0 idle, 1 wait, 2 running, 3 complete, 4 failure. Results: 0 running, 1 success,
// 2 failure.

struct Model {
    struct N {
        const Plan* plan;
        std::vector<N*> kids;
        int status = 0;
        // Set with a non-zero status and cleared by Stop or Reset, so Clean runs once after use
        // and not on nodes left untouched.
        bool dirty = false;
        int index = 0;
        double previous = 0;
        double pass = 0;
        int maxLoops = 0;
        int loops = 0;
        int calls = 0;
    };

    std::vector<std::unique_ptr<N>> nodes;
    double now = 0;
    float scale = 1;

    // Stores the node before its children, which puts nodes in pre-order, the same order Collect
    // gives. The unique_ptr keeps node addresses steady while the vector grows during the
    // recursion.
    N* Add(const Plan& plan) {
        nodes.push_back(std::make_unique<N>());
        N* node = nodes.back().get();
        node->plan = &plan;
        for (const Plan& child : plan.children) node->kids.push_back(Add(child));
        return node;
    }

    static void Set(N& n, int status) {
        n.status = status;
        if (status != 0) n.dirty = true;
    }
    // Leaves the status alone. The loop counters of Repeat need no clearing here because Start
    // sets them.
    static void Clean(N& n) {
        if (IsComposite(n.plan->kind)) n.previous = n.pass = 0, n.index = 0;
        if (n.plan->kind == Kind::Leaf) n.calls = 0;
    }
    // Cleans the subtree and returns it to idle, so the next update starts it over.
    static void Reset(N& n) {
        if (std::exchange(n.dirty, false)) Clean(n);
        n.status = 0;
        for (N* k : n.kids) Reset(*k);
    }
    // Cleans like Reset but keeps the statuses. A parent reads them on later updates to tell which
    // children have already finished.
    static void Stop(N& n) {
        if (std::exchange(n.dirty, false)) Clean(n);
        for (N* k : n.kids) Stop(*k);
    }

    int Update(N& n) {
        // Parents must skip disabled children before calling. Repeat and the until decorators make
        // no such check, which holds because RandomPlan disables just children of composites and
        // the root.
        if (!n.plan->enabled) throw std::logic_error("disabled");
        // Starting and the first step happen in the same update; a node without a delay can finish
        // in the update that started it.
        if (n.status == 0) Start(n);
        return Step(n);
    }

    void Start(N& n) {
        const Plan& s = *n.plan;
        if (IsComposite(s.kind)) {
            if (s.time < 0.0001f) {
                n.index = 0;
                Set(n, 2);
            } else {
                // Taking the time here makes the first step add nothing. With a delay of 0.05,
                // updates 0.02 apart and scale 1, the sum goes 0, 0.02, 0.04, 0.06, so the body
                // first runs on the fourth update.
                n.previous = now;
                Set(n, 1);
            }
        } else if (s.kind == Kind::Repeat) {
            // A count of 0 or below means practically endless; with at most one loop per update,
            // 30 updates come nowhere near the cap.
            n.maxLoops = s.count <= 0 ? 2147482647 : s.count;
            n.loops = 0;
            Set(n, 2);
        } else {
            Set(n, 2);
        }
    }

    /// The parallel pass that both the parallel and the root make.
    int Parallel(N& n) {
        bool running = false, succeeded = false;
        for (N* k : n.kids) {
            if (!k->plan->enabled) continue;
            // A child that ended earlier is not run again; its stored status alone counts towards
            // this pass.
            if (k->status == 3) {
                succeeded = true;
                continue;
            }
            if (k->status == 4) continue;
            const int r = Update(*k);
            if (r == 0) running = true;
            if (r != 0) Stop(*k);
            if (r == 1) succeeded = true;
        }
        return running ? 0 : succeeded ? 1 : 2;
    }

    int Step(N& n) {
        const Plan& s = *n.plan;
        switch (s.kind) {
            case Kind::Leaf: {
                const int r = s.script[static_cast<size_t>(n.calls++) % s.script.size()];
                if (r == 1) Set(n, 3);
                if (r == 2) Set(n, 4);
                return r;
            }
            case Kind::NeverStop:
                // The child is not updated at all, so it stays idle.
                return 0;
            case Kind::UntilFailure:
            case Kind::UntilSuccess: {
                // The awaited end gives success, even when what was awaited is a failure. The
                // other end resets the child and reports running, so the child starts afresh on
                // the next update.
                const int awaited = s.kind == Kind::UntilFailure ? 2 : 1;
                const int r = Update(*n.kids[0]);
                if (r == 0) return 0;
                if (r == awaited) {
                    Set(n, 3);
                    Stop(*n.kids[0]);
                    return 1;
                }
                Reset(*n.kids[0]);
                return 0;
            }
            case Kind::Repeat:
                if (n.status == 2) {
                    // Goes from the first child on every step and ignores whether a child
                    // succeeded or failed. A child that ended while a later one still runs is
                    // stepped again without a start, since its status is no longer 0.
                    for (N* k : n.kids) {
                        if (Update(*k) == 0) return 0;
                        Stop(*k);
                    }
                    // With a count of 2, the first full pass makes loops 1, resets the children
                    // and reports running; the second makes it 2 and completes. One update thus
                    // covers at most one loop.
                    if (++n.loops < n.maxLoops) {
                        for (N* k : n.kids) Reset(*k);
                    } else {
                        Set(n, 3);
                    }
                }
                return n.status == 3 ? 1 : 0;
            default:
                break;
        }
        // The composites.
        if (n.status == 1) {
            // The float casts matter: the limit is compared with a sum of rounded parts, and other
            // rounding could end the wait one update earlier or later.
            n.pass += static_cast<float>(scale * static_cast<float>(now - n.previous));
            n.previous = now;
            if (n.pass > s.time) {
                n.index = 0;
                Set(n, 2);
            }
        }
        // Tested again because the wait may just have ended; then the body runs in this same
        // update.
        if (n.status == 1) return 0;
        const int r = Body(n);
        if (r == 0 || s.returnMode == 0) return r;
        // Replaces the returned result but not the stored status. A failing sequence with mode 1
        // returns 1 yet keeps status 4, so a parallel above counts it as a success now and as a
        // failure on later updates.
        return s.returnMode;
    }

    int Body(N& n) {
        switch (n.plan->kind) {
            case Kind::Sequence:
            case Kind::Selector: {
                // The result that ends the walk early: failure for a sequence, success for a
                // selector.
                const int decisive = n.plan->kind == Kind::Sequence ? 2 : 1;
                // The index lives in the node, so the next update resumes at the child that was
                // running instead of at the first.
                for (; n.index < static_cast<int>(n.kids.size()); ++n.index) {
                    N& k = *n.kids[static_cast<size_t>(n.index)];
                    if (!k.plan->enabled) continue;
                    const int r = Update(k);
                    if (r == 0) return 0;
                    Stop(k);
                    if (r == decisive) {
                        Set(n, decisive == 1 ? 3 : 4);
                        return decisive;
                    }
                }
                // No child was decisive. A sequence succeeds, 3 - 2 = 1, and a selector fails, 3 -
                // 1 = 2; with no enabled children the outcome is the same.
                Set(n, decisive == 1 ? 4 : 3);
                return 3 - decisive;
            }
            case Kind::Parallel: {
                const int r = Parallel(n);
                if (r != 0) Set(n, r == 1 ? 3 : 4);
                return r;
            }
            case Kind::ParallelSelector: {
                bool running = false;
                for (N* k : n.kids) {
                    if (!k->plan->enabled || k->status == 4) continue;
                    if (k->status == 3) return 1;
                    const int r = Update(*k);
                    if (r == 0) {
                        running = true;
                    } else {
                        Stop(*k);
                        if (r == 1) {
                            Set(n, 3);
                            return 1;
                        }
                    }
                }
                // When nothing runs and nothing succeeded, failure is returned but not stored:
                // unlike the parallel, this node keeps status 2.
                return running ? 0 : 2;
            }
            default:
                throw std::logic_error("not a composite");
        }
    }
};

// ---- Random trees, and the same trees built of library nodes.

Plan RandomPlan(Random& random, int depth) {
    Plan plan;
    // Recursion ends at depth 4, where a leaf is forced without a draw. The trees start at depth
    // 1, so inner nodes reach depth 3 at most.
    const int pick = depth >= 4 ? 0 : random.NextInt(0, 12);
    plan.kind = pick < 4               ? Kind::Leaf
                : pick < 6             ? Kind::Sequence
                : pick < 8             ? Kind::Selector
                : pick == 8            ? Kind::Parallel
                : pick == 9            ? Kind::ParallelSelector
                : pick == 10           ? (random.NextInt(0, 2) ? Kind::UntilFailure : Kind::UntilSuccess)
                : random.NextInt(0, 6) ? Kind::Repeat
                                       : Kind::NeverStop;
    if (plan.kind == Kind::Leaf) {
        // The count starts from 1, so a leaf gets at least one result, which the modulo in both
        // players needs.
        for (int i = random.NextInt(1, 5); i > 0; --i) plan.script.push_back(random.NextInt(0, 3));
        return plan;
    }
    if (IsComposite(plan.kind)) {
        plan.time = random.NextInt(0, 3) == 0 ? 0.05f : 0;
        plan.returnMode = random.NextInt(0, 5) == 0 ? random.NextInt(1, 3) : 0;
        for (int i = random.NextInt(0, 5); i > 0; --i) {
            plan.children.push_back(RandomPlan(random, depth + 1));
            // Set by the parent, since only composites and the root know how to pass over a
            // disabled child.
            plan.children.back().enabled = random.NextInt(0, 7) != 0;
        }
        return plan;
    }
    // The range takes in counts below 1, so the endless form of Repeat is covered too.
    plan.count = random.NextInt(-1, 4);
    const int children = plan.kind == Kind::Repeat ? random.NextInt(1, 3) : 1;
    for (int i = 0; i < children; ++i) plan.children.push_back(RandomPlan(random, depth + 1));
    return plan;
}

// Mirrors the plan node by node, with children in plan order, so both sides number alike. The leaf
// counter is passed by reference to keep names distinct across the whole tree.
std::shared_ptr<Node> Build(const Plan& plan, int& leaves) {
    std::shared_ptr<Node> node;
    switch (plan.kind) {
        case Kind::Leaf: {
            std::vector<BehaviorStatus> script;
            // The plan's numbers are the enum's own values, so a cast is enough; the comparisons
            // in the test rest on the same match.
            for (int r : plan.script) script.push_back(static_cast<BehaviorStatus>(r));
            node = MakeLeaf("leaf" + std::to_string(leaves++), script);
            break;
        }
        case Kind::Sequence:
            node = TreeCore::New<Sequence>();
            break;
        case Kind::Selector:
            node = TreeCore::New<Selector>();
            break;
        case Kind::Parallel:
            node = TreeCore::New<Parallel>();
            break;
        case Kind::ParallelSelector:
            node = TreeCore::New<ParallelSelector>();
            break;
        case Kind::UntilFailure:
            node = TreeCore::New<UntilFailure>();
            break;
        case Kind::UntilSuccess:
            node = TreeCore::New<UntilSucess>();
            break;
        case Kind::Repeat: {
            auto repeat = TreeCore::New<Repeat>();
            repeat->count = plan.count;
            node = repeat;
            break;
        }
        case Kind::NeverStop:
            node = TreeCore::New<NeverStop>();
            break;
    }
    // Null for leaves and decorators, which have no delay or return mode.
    if (auto* composite = dynamic_cast<BehaviorComposition<In, Out>*>(node.get())) {
        composite->time = plan.time;
        composite->returnMode = static_cast<CompositionReturnMode>(plan.returnMode);
    }
    node->enabled = plan.enabled;
    std::vector<std::shared_ptr<TreeCore>> children;
    for (const Plan& child : plan.children) children.push_back(Build(child, leaves));
    node->SetChildren(children);
    return node;
}

// Must walk in the same order as Model::Add, because statuses are compared index by index.
void Collect(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& all) {
    all.push_back(node);
    for (int32_t i = 0; i < node->numChildren(); ++i) Collect(node->GetChildAt(i), all);
}

TEST(TreeModel, RandomTreesAgreeWithAnIndependentInterpreter) {
    // A fixed seed gives the same trees on each run, so the tree and update numbers in a failure
    // message can be found again. An added or removed draw changes the trees that follow.
    Random random(20261229);
    int updates = 0;
    int finished = 0;
    for (int tree = 0; tree < 400; ++tree) {
        Plan rootPlan;
        rootPlan.kind = Kind::Parallel;  // the root runs its children as a parallel does
        for (int i = random.NextInt(1, 4); i > 0; --i) {
            rootPlan.children.push_back(RandomPlan(random, 1));
            rootPlan.children.back().enabled = random.NextInt(0, 8) != 0;
        }
        int leaves = 0;
        std::vector<std::shared_ptr<TreeCore>> children;
        for (const Plan& child : rootPlan.children) children.push_back(Build(child, leaves));
        TreeRun run(children);
        run.input.scale = TimeScale(static_cast<float>(random.NextInt(1, 3)), 1);
        std::vector<std::shared_ptr<Node>> nodes;
        Collect(run.root, nodes);

        Model model;
        model.Add(rootPlan);
        model.scale = run.input.scale.c0;
        Model::N& top = *model.nodes[0];
        ASSERT_EQ(model.nodes.size(), nodes.size());

        for (int step = 0; step < 30; ++step) {
            // Hits updates 12 and 25, so both sides are also reset halfway through whatever the
            // tree is doing.
            if (step % 13 == 12) {
                run.root->Reset(run.input, run.output);
                Model::Reset(top);
            }
            run.input.time += 0.02;
            model.now = run.input.time;
            // Stands in for the root's start. The parallel pass is then called directly, so the
            // root's status stays 2 after an end and it goes on with the next update.
            if (top.status == 0) Model::Set(top, 2);
            const int expected = model.Parallel(top);
            const auto result = static_cast<int>(run.root->Update(run.input, run.output));
            ASSERT_EQ(result, expected) << "tree " << tree << " update " << step;
            // Comparing stored statuses too catches a difference in the update where it arises,
            // even if the root's result still agrees.
            for (size_t i = 0; i < nodes.size(); ++i) {
                ASSERT_EQ(static_cast<int>(nodes[i]->GetStatus(run.input)), model.nodes[i]->status)
                    << "tree " << tree << " update " << step << " node " << i;
            }
            ++updates;
            finished += result != 0;
        }
        // Hands the work data back while the root that gave it is still alive.
        run.root->BackWorkData(run.input.data);
    }
    EXPECT_EQ(updates, 400 * 30);
    EXPECT_GT(finished, 1000);  // the trees do come to ends, not only run
}

}  // namespace
}  // namespace keln::tree_test
