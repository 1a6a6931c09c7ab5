/*
 * Gives ticker tests an entity they can register, tick and dispose of without a real one. A ticker
 * reaches the test's code through Tick, and the ticker stored by setTicker is the one that Dispose
 * leaves. That link is a shared_ptr, so an entity and a ticker that hold each other stay alive
 * until Dispose or setTicker breaks it.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/runtime/ticker/entity.h"

namespace keln {

/// A complex entity whose tick runs `onTick` and whose dispose takes it off its ticker; nothing else does anything.
struct FakeEntity final : IComplexEntity, std::enable_shared_from_this<FakeEntity> {
    explicit FakeEntity(std::function<void()> tick = {}) : onTick(std::move(tick)) {}
    void Tick(double) override {
        // Calling an empty std::function throws std::bad_function_call, and a default-constructed
        // entity has one.
        if (onTick) onTick();
    }
    // The same for each instance, like runtimeId, so two of these cannot be told apart by id.
    int64_t id() const override { return 1; }
    const std::string& name() const override { return entityName; }
    void setName(std::string n) override { entityName = std::move(n); }
    int32_t runtimeId() const override { return 1; }
    void setRuntimeId(int32_t) override {}
    std::shared_ptr<IEntityTicker> ticker() const override { return owner; }
    void setTicker(std::shared_ptr<IEntityTicker> t) override { owner = std::move(t); }
    void Initialize() override {}
    bool isDisposed() const override { return disposed; }
    bool willDispose() const override { return false; }
    void MarkWillDispose() override {}
    void Dispose() override {
        disposed = true;
        // The owner is cleared before Remove, so a second or nested Dispose finds null and does
        // not remove twice. With an owner set, the entity must be held by a shared_ptr, or
        // shared_from_this throws std::bad_weak_ptr.
        if (const auto t = std::exchange(owner, nullptr)) t->Remove(shared_from_this());
    }
    TimeVo time() const override { return {}; }
    void setTime(TimeVo) override {}
    bool serverControl() const override { return false; }
    void setServerControl(bool) override {}
    std::shared_ptr<RpxController> runtimeController() const override { return nullptr; }
    void ChangeState(const std::string&, int32_t, Value) override {}
    // Hands the argument back without recording it, so countAttaches stays 0 and GetAttach still
    // finds nothing.
    std::shared_ptr<IAuxiliary> Attach(std::shared_ptr<IAuxiliary> aux) override { return aux; }
    std::shared_ptr<IAuxiliary> Detach(std::shared_ptr<IAuxiliary> aux) override { return aux; }
    void DetachAll(AuxiliaryFilter) override {}
    bool Detach(int32_t) override { return false; }
    std::shared_ptr<IAuxiliary> GetAttach(AuxiliaryFilter) const override { return nullptr; }
    void GetAttachs(AuxiliaryFilter, std::vector<std::shared_ptr<IAuxiliary>>&) const override {}
    int32_t GetAttackCount(AuxiliaryFilter) const override { return 0; }
    int32_t countAttaches() const override { return 0; }
    std::shared_ptr<IAuxiliary> GetAttachAt(int32_t) const override { return nullptr; }

    std::function<void()> onTick;
    std::shared_ptr<IEntityTicker> owner;
    std::string entityName;
    bool disposed = false;
};

}  // namespace keln
