/*
 * Carries the parts of the node templates that need neither the input nor the output type: the
 * errors of a bad update, the way from an input to its work data, the node count and the helpers
 * of the decorators. Updates, status reads and resets all pass through `WorkDataOf`, so an input
 * without work data fails at its first use.
 */
#include "framework/entity/tree/behavior_tree.h"

#include <fmt/format.h>

#include "framework/entity/tree/behavior_decorators.h"
#include "framework/entity/tree/behavior_root.h"
#include "framework/foundation/runtime/global_logger.h"

namespace keln::detail {

void ThrowDisabledNode() { throw InvalidOperationError("no enable node should not call"); }

void ThrowUnexpectedResult(BehaviorStatus result) { ThrowOutOfRange("status", static_cast<int32_t>(result)); }

BtWorkData& WorkDataOf(const IBehaviorInput& input) {
    BtWorkData* data = input.workData();
    if (!data) throw InvalidOperationError("the tree's input holds no work data");
    return *data;
}

namespace {
void Count(const TreeCore& node, int32_t& count) {
    ++count;
    for (int32_t i = 0; i < node.numChildren(); ++i) {
        // The walk goes through `TreeCore`, so disabled nodes and nodes outside the family are
        // counted too.
        if (const std::shared_ptr<TreeCore> child = node.GetChildAt(i)) Count(*child, count);
    }
}
}  // namespace

void CountTreeNodes(const TreeCore& root, int32_t& count) {
    try {
        Count(root, count);
    } catch (const std::exception& e) {
        GlobalLogger::Error(fmt::format("tree enusource coun fail : {0} \n{1}", root.treeSourceKey, e.what()));
        throw;
    }
}

void CheckSingleChild(const TreeCore& node, bool ofTheFamily) {
    // Tested first, because the caller also passes false for `ofTheFamily` when there are no
    // children or several.
    if (node.numChildren() != 1) throw ArgumentError("count child != 1");
    if (!ofTheFamily) throw ArgumentError(fmt::format("{0}: its child is not a behaviour node", node.ToString()));
}

int64_t DrawLoops(int32_t count, int32_t min, int32_t max, Random& random) {
    if (min > max) {
        throw ArgumentOutOfRangeError("minValue", fmt::format("'{0}' cannot be greater than maxValue. (Parameter "
                                                              "'minValue')\nActual value was {0}.",
                                                              min));
    }
    // Widened before the sum: count 2147483647 with a draw of 5 gives 2147483652 instead of
    // overflowing. Equal bounds use up no random number.
    return static_cast<int64_t>(count) + (min == max ? min : random.NextInt(min, max));
}

}  // namespace keln::detail
