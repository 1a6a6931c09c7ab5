// The behaviour-tree nodes, as scripts see them: over the plain input and output interfaces.

#include "framework/entity/register_types.h"

#include "framework/entity/tree/behavior_composition.h"
#include "framework/entity/tree/behavior_decorators.h"
#include "framework/entity/tree/behavior_root.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

using In = IBehaviorInput;
using Out = IBehaviorOutput;
using Node = BehaviorTree<In, Out>;
using Composition = BehaviorComposition<In, Out>;

// Each class comes after the base it names. The templates are instantiated for `In` and `Out`
// alone, so these entries do not cover nodes over richer types.
void RegisterBases(Module& module) {
    // `GetContext` and `ForChildren` are templates without a single address to bind, so they are
    // not in this list.
    RegisterClass<Node, TreeArray>(module, "keln.behavior.BehaviorTree")
        .Field("enabled", &Node::enabled)
        .Method("Update", &Node::Update)
        .Method("Pause", &Node::Pause)
        .Method("Resume", &Node::Resume)
        .Method("Reset", &Node::Reset)
        .Method("Stop", &Node::Stop)
        .Method("GetStatus", &Node::GetStatus);
    RegisterClass<BehaviorTreeGroup<In, Out>, Node>(module, "keln.behavior.BehaviorTreeGroup");
    // The delay and return settings are bound once here; the four composites below name this class
    // as their base and add no fields.
    RegisterClass<Composition, BehaviorTreeGroup<In, Out>>(module, "keln.behavior.BehaviorComposition")
        .Field("time", &Composition::time)
        .Field("timeScaleType", &Composition::timeScaleType)
        .Field("returnMode", &Composition::returnMode);
    RegisterClass<BehaviorTree_Sequence<In, Out>, Composition>(module, "keln.behavior.BehaviorTree_Sequence");
    RegisterClass<BehaviorTree_SequenceSelector<In, Out>, Composition>(module,
                                                                       "keln.behavior.BehaviorTree_SequenceSelector");
    RegisterClass<BehaviorTree_Parallel<In, Out>, Composition>(module, "keln.behavior.BehaviorTree_Parallel");
    RegisterClass<BehaviorTree_ParallelSelector<In, Out>, Composition>(module,
                                                                       "keln.behavior.BehaviorTree_ParallelSelector");
    using Root = BehaviorTree_Root<In, Out>;
    // Based on `Node`, not on the group, so pausing a root reaches no child unless a subclass
    // overrides `OnPause`. The first read of `countAll` walks the whole tree and can throw; later
    // reads return the stored number, even if children have been added since.
    RegisterClass<Root, Node>(module, "keln.behavior.BehaviorTree_Root")
        .Method("GetWorkData", &Root::GetWorkData)
        .Method("BackWorkData", &Root::BackWorkData)
        .Property("countAll", &Root::countAll)
        .StaticMethod("UpdateAsRoot", &Root::UpdateAsRoot);
}

// The base decides how pausing spreads: the never-stop and repeat nodes are groups and pass it to
// their children, the others are plain nodes.
void RegisterDecorators(Module& module) {
    RegisterClass<BehaviorDeco_NeverStop<In, Out>, BehaviorTreeGroup<In, Out>>(module,
                                                                               "keln.behavior.BehaviorDeco_NeverStop");
    using Chance = BehaviorDeco_Random<In, Out>;
    // With `value` 0.3 and `method` Less, a draw of 0.2 succeeds. The draw comes from `GetRandom`,
    // which a subclass has to supply.
    RegisterClass<Chance, Node>(module, "keln.behavior.BehaviorDeco_Random")
        .Field("method", &Chance::method)
        .Field("value", &Chance::value);
    using Repeat = BehaviorDeco_Repeat<In, Out>;
    // Read only when the node starts, so a change during a run counts from the next start. A count
    // of 2 with both bounds 0 makes two passes.
    RegisterClass<Repeat, BehaviorTreeGroup<In, Out>>(module, "keln.behavior.BehaviorDeco_Repeat")
        .Field("count", &Repeat::count)
        .Field("min", &Repeat::min)
        .Field("max", &Repeat::max);
    // The awaited result is a template argument, not a field, hence two classes.
    RegisterClass<BehaviorDeco_UntilFailure<In, Out>, Node>(module, "keln.behavior.BehaviorDeco_UntilFailure");
    RegisterClass<BehaviorDeco_UntilSucess<In, Out>, Node>(module, "keln.behavior.BehaviorDeco_UntilSucess");
    using Wait = BehaviorDeco_Wait<In, Out>;
    // Duration 1 with a range of 0.5 to 1.5 and a draw of 0.5 waits 2 seconds. The scale type is
    // read at each update, the other two only at the start.
    RegisterClass<Wait, Node>(module, "keln.behavior.BehaviorDeco_Wait")
        .Field("duration", &Wait::duration)
        .Field("durationRange", &Wait::durationRange)
        .Field("durationScaleType", &Wait::durationScaleType);
}

}  // namespace

void RegisterTreeNodeTypes(Module& module) {
    // Goes first, since the decorators name `Node` and the group as their bases.
    RegisterBases(module);
    RegisterDecorators(module);
}

}  // namespace keln
