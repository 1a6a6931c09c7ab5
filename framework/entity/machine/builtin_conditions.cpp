/*
 * A condition group asks its children through IsValidate and compares the combined answer with its
 * own `compare`; leaves such as the Lua and parameter conditions answer from a script function or
 * from the root controller's values. Both groups stop at the first child that settles the answer,
 * so the order of children matters: a trigger condition that holds also writes to the root's
 * blackboard.
 */
#include "framework/entity/machine/builtin_conditions.h"

#include "framework/assets/lua/lua_manager.h"
#include "framework/entity/machine/rpx_runtime.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/numeric.h"

namespace keln {

bool CpxCondition_And::CheckValidate(const TransitionContext& ctx) {
    bool result = false;
    if (children) {
        result = true;
        for (const auto& child : *children) {
            if (!child->IsValidate(ctx)) {
                result = false;
                break;
            }
        }
    }
    // With `compare` false the group is negated: one failing child makes the result false, which
    // equals `compare`, so the group holds.
    return result == compare;
}

bool CpxCondition_Or::CheckValidate(const TransitionContext& ctx) {
    bool result = true;
    if (children) {
        result = false;
        for (const auto& child : *children) {
            if (child->IsValidate(ctx)) {
                result = true;
                break;
            }
        }
    }
    return result == compare;
}

bool CpxCondition_IsCpxInited::CheckValidate(const TransitionContext&) {
    GlobalLogger::Warn("CpxCondition_IsCpxInited is depreciated");
    return true;
}

bool CpxCondition_Lua::CheckValidate(const TransitionContext& ctx) {
    // A reload closes the state the cached function lives in: fetch it again in the new one.
    if (!_fetch || _fetchedIn.lock() != LuaManager::luaState()) {
        // The state is noted before the module is required, so a module that yields nothing is not
        // asked for again until the state changes.
        _fetch = true;
        _fetchedIn = LuaManager::luaState();
        _call = LuaManager::Require<LuaFunction>(lua);
    }
    if (!_call) return false;
    return _call.Call<bool>(ScriptContextOf(ctx));
}

void CpxCondition_Parameter::OnRead() {
    // The transition must be set before this runs; the decoder does so before the payload is read.
    if (transiton) transiton->MarkCheckParameter(paramId);
}

bool CpxCondition_Parameter::CheckValidate(const TransitionContext& ctx) {
    if (!ctx.control || !ctx.control->source) return false;
    CpxParameter* parameter = nullptr;
    if (!ctx.control->source->TryGet(paramId, parameter)) return false;
    RpxController& root = ctx.control->GetRoot();
    // The declaration comes from the condition's own template but the value from the root, so a
    // condition inside a sub-controller sees the root's values.
    const float value = root._param.GetFloat(parameter->nameHash);
    switch (parameter->type) {
        case CpxParameterType::Float:
        case CpxParameterType::Int:
            return FloatMathExtensions::Compare(value, threshold, compare);
        case CpxParameterType::Bool:
            return value == threshold;
        case CpxParameterType::Trigger: {
            // The value is treated as a count, and the blackboard keeps, under this condition's
            // uuid, the last count it answered to. With 2 remembered, a count of 3 holds and
            // stores 3; the next check finds 3 > 3 false.
            const int32_t count = SaturatingCast<int32_t>(static_cast<double>(value));
            Blackboard& board = root._bb;
            if (count > board.Get<int32_t>(uuid)) {
                board.Set<int32_t>(uuid, count);
                return true;
            }
            return false;
        }
    }
    return false;
}

}  // namespace keln
