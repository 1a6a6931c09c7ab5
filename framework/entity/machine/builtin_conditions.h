#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/entity/machine/cpx_template.h"
#include "framework/foundation/math/float_math.h"

// The framework's ready-made condition kinds; script code registers those it wants. Main thread.

namespace keln {

/// Every child holds (false without a children section; true for an empty one), compared with `compare`.
class CpxCondition_And final : public CpxCondition {
public:
    bool compare = true;
    bool CheckValidate(const TransitionContext& ctx) override;
};

/// Some child holds (true without a children section; false for an empty one), compared with `compare`.
class CpxCondition_Or final : public CpxCondition {
public:
    bool compare = true;
    bool CheckValidate(const TransitionContext& ctx) override;
};

class CpxCondition_Any final : public CpxCondition {
public:
    bool CheckValidate(const TransitionContext&) override { return true; }
};

class CpxCondition_IsCpxInited final : public CpxCondition {
public:
    /// No effect.
    bool compare = false;
    bool CheckValidate(const TransitionContext& ctx) override;
};

/// Asks the function that the Lua module `lua` yields, fetched once per template and again after a reload.
class CpxCondition_Lua final : public CpxCondition {
public:
    std::string lua;
    bool _fetch = false;
    LuaFunction _call;

    bool CheckValidate(const TransitionContext& ctx) override;

private:
    std::weak_ptr<LuaState> _fetchedIn;
};

/// Compares a parameter of the root controller; a Trigger holds once for each raise, per condition.
class CpxCondition_Parameter final : public CpxCondition {
public:
    int64_t paramId = 0;
    float threshold = 0;
    ValueCompareType compare = ValueCompareType::Equal;

    void OnRead() override;
    bool CheckValidate(const TransitionContext& ctx) override;
};

}  // namespace keln
