#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/entity/core/bt_context.h"
#include "framework/entity/machine/script_lease.h"
#include "platform/core/routine.h"
#include "platform/reflect/value.h"
#include "platform/script/lua_table.h"

// The contexts that state-machine actions keep in their work data.

namespace keln {

class CpxAction;
class CpxInput;
class IEntity;

/// The base of every state-machine action context.
class RpxContext : public BTContext {};

/// Status only.
class RpxZero final : public RpxContext {};

/// A step-wise routine, advanced one step per `MoveNext`.
class RpxProgress final : public RpxContext {
public:
    /// Stores the routine and sets RUNING.
    RpxProgress& Start(Routine routine);
    /// When set, each step is timed.
    RpxProgress& SetDebug(Value value);
    /// One step while RUNING; COMPLETE once the routine has no further step.
    BehaviorStatus MoveNext();

protected:
    void Clean() override { _progress = Routine(); }

private:
    Routine _progress;
    Value _debug;
};

/// A Lua action object: the module's table, whose methods receive it as self. A nil result counts as 0.
class ILuaAction {
public:
    virtual ~ILuaAction() = default;
    virtual int64_t onEnter(const Value& ctx, const Value& data) = 0;
    virtual int64_t onUpdate(const Value& ctx, double now) = 0;
    virtual void onExit(const Value& ctx) = 0;
    virtual void Dispose() = 0;
    /// The object as scripts see it: what the context's `action` gives them.
    virtual Value scriptObject() const = 0;
};

/// An `ILuaAction` over a Lua table.
std::shared_ptr<ILuaAction> LuaActionOf(LuaTable table);

/// The context of a Lua action: its object from each start until it is cleaned, which disposes it. The object's
/// methods receive the context itself, as a handle that goes dead when the context is cleaned.
class RpxLuaContext final : public RpxContext {
public:
    std::shared_ptr<ILuaAction> action;
    /// Write-only for the framework.
    IEntity* entity = nullptr;
    const CpxAction* cpx = nullptr;
    /// The handle the object's methods receive, made once per start.
    Value script;
    /// Ends when the context is cleaned.
    ScriptLease scriptLease;

    /// Stores a script's integer as the status, range-checked.
    void SetStatus(int64_t value);
    RpxLuaContext& Set(const CpxAction& actionTemplate, const CpxInput& input);

protected:
    void Clean() override;
};

}  // namespace keln
