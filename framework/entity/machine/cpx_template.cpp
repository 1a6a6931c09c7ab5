/*
 * Answers the questions that running code puts to a shared machine template, and drives the action
 * nodes of a state. A transition combines its conditions by its select mode and may add a test of
 * the parameters that no condition has marked. A condition answers natively or through a Lua
 * replacement. An action keeps its progress in the run's work data, in its own slot. OnStart and
 * OnStop may end that run, so the run id is taken before them and compared after.
 */
#include "framework/entity/machine/cpx_template.h"

#include <fmt/format.h>

#include <cmath>
#include <deque>
#include <unordered_set>

#include "framework/assets/lua/lua_manager.h"
#include "framework/entity/machine/rpx_runtime.h"
#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/log.h"

namespace keln {

// Computed during static initialisation, so a static initialiser in another source file cannot
// count on it being set.
const int32_t CpxState::TEMP_DATA = NameHash("cpxstate:stateData");

bool CpxController::TryGet(int32_t nameHash, CpxParameter*& parameter) const {
    parameter = nullptr;
    return _param_name_indexer && _param_name_indexer->TryGet(nameHash, parameter);
}

bool CpxController::TryGet(int64_t id, CpxParameter*& parameter) const {
    parameter = nullptr;
    return _param_id_indexer && _param_id_indexer->TryGet(id, parameter);
}

CpxState* CpxMachine::GetStateByName(std::string_view stateName) const {
    for (const auto& state : states) {
        if (state && state->stateName == stateName) return state.get();
    }
    return nullptr;
}

bool CpxState::CanReach(const CpxState* to) {
    if (const auto found = _reachables.find(to); found != _reachables.end()) return found->second;
    bool answer = false;
    std::deque<const CpxState*> queue{this};
    std::unordered_set<const CpxState*> visited;
    int32_t expanded = 0;
    while (!queue.empty()) {
        const CpxState* next = queue.front();
        queue.pop_front();
        if (next == to) {
            answer = true;
            break;
        }
        visited.insert(next);
        for (const auto& transition : next->transitions) {
            const CpxState* destiny = transition ? transition->destiny : nullptr;
            // A destiny is marked when it is queued, not when it is taken out, so two transitions
            // into one state queue it once and cycles end.
            if (destiny && visited.insert(destiny).second) queue.push_back(destiny);
        }
        if (expanded == 101) {
            Log::Error("dead loops");
            break;
        }
        ++expanded;
    }
    // A search that gave up is remembered as false too. Nothing here clears an answer, so the
    // transitions must be complete before the first call.
    _reachables[to] = answer;
    return answer;
}

// The search starts at the destiny itself: with a locked transition into A, and A leading to B,
// the answer is true for both A and B.
bool CpxState_Any::IsOneWayTransition(CpxTransition& transition, const CpxState* to) {
    return transition.onewayLock && transition.destiny && transition.destiny->CanReach(to);
}

namespace {

bool AtDefault(float value, float defaultValue) {
    // NaN differs from itself, so a NaN default needs its own test to count as unchanged.
    return value == defaultValue || (std::isnan(value) && std::isnan(defaultValue));
}

}  // namespace

// Take two considered parameters with defaults 0 and 1 and values 0 and 2: only the first is at
// its default, so the And form gives false and the Or form true. With none to consider, And passes
// and Or fails.
bool CpxTransition::DefaultTest(const TransitionContext& ctx, bool all) const {
    if (!ctx.control || !ctx.control->source) return all;
    const RpxParameter& values = ctx.control->GetParam();
    for (const auto& parameter : ctx.control->source->parameters) {
        if (parameter->type == CpxParameterType::Trigger || _checked.contains(parameter->uuid)) continue;
        const bool at = AtDefault(values.GetFloat(parameter->nameHash), parameter->defaultValue);
        if (all && !at) return false;
        if (!all && at) return true;
    }
    return all;
}

bool CpxTransition::IsValidate(const TransitionContext& ctx) const {
    switch (selectMode) {
        case SelectMode::And:
            for (const auto& condition : conditions) {
                if (!condition->IsValidate(ctx)) return false;
            }
            return useDefaultParameter ? DefaultTest(ctx, true) : true;
        case SelectMode::Or:
            for (const auto& condition : conditions) {
                if (condition->IsValidate(ctx)) return true;
            }
            return useDefaultParameter && DefaultTest(ctx, false);
    }
    return false;
}

bool CpxCondition::IsValidate(const TransitionContext& ctx) {
    if (!useReplace) return CheckValidate(ctx);
    // A reload of the scripts closes the state that the cached function lives in: fetch it again in the new one.
    const bool stale = _luafetch && _fetchedIn.lock() != LuaManager::luaState();
    if (!_luafetch || stale) {
        _luafetch = true;
        _fetchedIn = LuaManager::luaState();
        _lua = LuaManager::Require<LuaTable>(replaceLua);
        _call = _lua ? _lua.GetFunction("isValidateNow") : LuaFunction();
        // Only the first fetch logs a missing module; after a reload the condition just answers
        // false.
        if (!_lua && !stale) {
            const std::string stateName = transiton && transiton->source ? transiton->source->stateName : "";
            GlobalLogger::Error(fmt::format("{0} uselua but {1} is not lua", stateName, replaceLua));
        }
    }
    if (!_call) return false;
    return _call.Call<bool>(ScriptContextOf(ctx));
}

BehaviorStatus CpxAction::Update(CpxInput& input, CpxOutput& output) {
    if (GetStatus(input) == CompStatus::IDLE) {
        const uint64_t run = input.runId;
        OnStart(input, output);
        // The slot may now serve another run, so OnUpdate must not touch it. Running is returned
        // without raising the priority.
        if (input.Ended(run)) return BehaviorStatus::Running;
    }
    const BehaviorStatus result = OnUpdate(input, output);
    if (result == BehaviorStatus::Running) output.priority = std::max(output.priority, priority);
    return result;
}

CompStatus CpxAction::GetStatus(const CpxInput& input) const { return input.requireWorkData().GetStatus(hierarchyId); }

void CpxAction::Reset(CpxInput& input, CpxOutput& output) {
    input.requireWorkData().Reset(hierarchyId);
    for (const auto& child : children) child->Reset(input, output);
}

void CpxAction::Stop(CpxInput& input, CpxOutput& output) {
    const uint64_t run = input.runId;
    // OnStop comes first, while the node's slot is not yet stopped; the slot and then the children
    // follow.
    OnStop(input, output);
    // OnStop may end the run (a script may dispose the entity); then the work data serves no one or another run.
    if (input.Ended(run) || !input.workData()) return;
    input.workData()->Stop(hierarchyId);
    for (const auto& child : children) {
        child->Stop(input, output);
        if (input.Ended(run)) return;
    }
}

CpxAction* CpxAction::GetChildAt(int32_t index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children[static_cast<size_t>(index)].get();
}

}  // namespace keln
