/*
 * Runs action bodies in two forms: a routine advanced one step per call, and a Lua table whose
 * methods are called by name. RpxProgress::Start must come before MoveNext, which returns the
 * current status as a behaviour status. LuaActionOf wraps a table as an ILuaAction, and
 * RpxLuaContext holds such an object until Clean detaches and disposes it.
 */
#include "framework/entity/machine/rpx_context.h"

#include <fmt/format.h>

#include "framework/entity/machine/cpx_records.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/time_watcher.h"

namespace keln {
namespace {

/// The Lua table of an action object; every method receives the table as self.
class LuaTableAction final : public ILuaAction {
public:
    explicit LuaTableAction(LuaTable table) : table_(std::move(table)) {}

    int64_t onEnter(const Value& ctx, const Value& data) override { return Status("onEnter", ctx, data); }
    int64_t onUpdate(const Value& ctx, double now) override { return Status("onUpdate", ctx, Value(now)); }
    void onExit(const Value& ctx) override {
        if (table_ && table_.HasFunction("onExit")) table_.CallMethod("onExit", ctx);
    }
    void Dispose() override {
        if (table_ && table_.HasFunction("Dispose")) table_.CallMethod("Dispose");
        table_.Release();
    }
    Value scriptObject() const override { return table_ ? ToValue(table_) : Value(); }

private:
    // A missing table or method gives 0 without a call, so a script may leave out either callback.
    int64_t Status(std::string_view method, const Value& ctx, const Value& argument) {
        if (!table_ || !table_.HasFunction(method)) return 0;
        return table_.CallMethod<int64_t>(method, ctx, argument);
    }

    LuaTable table_;
};

}  // namespace

std::shared_ptr<ILuaAction> LuaActionOf(LuaTable table) {
    if (!table) return nullptr;
    return std::make_shared<LuaTableAction>(std::move(table));
}

RpxProgress& RpxProgress::Start(Routine routine) {
    _progress = std::move(routine);
    setStatus(CompStatus::RUNING);
    return *this;
}

RpxProgress& RpxProgress::SetDebug(Value value) {
    _debug = std::move(value);
    return *this;
}

BehaviorStatus RpxProgress::MoveNext() {
    if (status() == CompStatus::RUNING && _progress) {
        bool more = false;
        if (_debug.isNull()) {
            more = _progress.Step();
        } else {
            const TimeWatcher watch(fmt::format("update: {0}", _debug.Describe()));
            more = _progress.Step();
        }
        // Set before the return below, so the call that makes the last step already reports
        // COMPLETE.
        if (!more) setStatus(CompStatus::COMPLETE);
    }
    return BehaviorStatusExtension::Get(status());
}

void RpxLuaContext::SetStatus(int64_t value) {
    // Both bounds are inclusive; a value outside them throws before the cast and leaves the old
    // status in place.
    if (value < static_cast<int64_t>(CompStatus::IDLE) || value > static_cast<int64_t>(CompStatus::FAILURE)) {
        detail::ThrowOutOfRange("status", value);
    }
    setStatus(static_cast<CompStatus>(value));
}

RpxLuaContext& RpxLuaContext::Set(const CpxAction& actionTemplate, const CpxInput& input) {
    entity = input.entity;
    cpx = &actionTemplate;
    return *this;
}

void RpxLuaContext::Clean() {
    // The lease ends first, so handles to this context are already dead when Dispose runs script
    // code.
    scriptLease.End();
    // Moved out before disposal: a nested Clean finds no action and cannot dispose the object
    // twice.
    const std::shared_ptr<ILuaAction> object = std::move(action);
    action = nullptr;
    entity = nullptr;
    script = Value();
    if (!object) return;
    try {
        object->Dispose();
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
    }
}

}  // namespace keln
