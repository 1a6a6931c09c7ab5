#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/foundation/math/guid.h"
#include "framework/foundation/runtime/simple_event.h"
#include "framework/runtime/ticker/entity.h"
#include "platform/core/scope_exit.h"

namespace keln {

namespace detail {
/// The process-wide count of entities made, taken atomically.
int32_t NextEntityCount();
int32_t EntityCount();
}  // namespace detail

/// The base of the logic layer's game objects over one of the entity interfaces: an identity, a name, a tick and a
/// life that ends with one release. `Entity` is it over `IEntity`; `ComplexEntity` over `IComplexEntity`. Make
/// entities with `std::make_shared`, so that they can hand themselves to their ticker. Main thread, except
/// construction.
template <std::derived_from<IEntity> Interface>
class EntityOf : public Interface, public std::enable_shared_from_this<IEntity> {
public:
    /// Entities made in the process so far.
    static int32_t count() { return detail::EntityCount(); }

    EntityOf()
        : _id(GUID::GenerateInt64()),
          _disposeEvent(std::make_unique<SimpleEvent<>>()),
          _runtimeId(detail::NextEntityCount()),
          _hashCode(_runtimeId) {}
    /// Destroyed without a dispose: only the dispose event is raised.
    ~EntityOf() override {
        if (_isDisposed || _releasing) return;
        _isDisposed = true;
        if (const auto event = std::move(_disposeEvent)) event->InvokeGuarded();
    }
    EntityOf(const EntityOf&) = delete;
    EntityOf& operator=(const EntityOf&) = delete;

    int64_t id() const override { return _id; }
    void setId(int64_t value) { _id = value; }
    const std::string& name() const override { return _name; }
    void setName(std::string value) override { _name = std::move(value); }
    int32_t runtimeId() const override { return _runtimeId; }
    void setRuntimeId(int32_t value) override { _runtimeId = value; }
    std::shared_ptr<IEntityTicker> ticker() const override { return _ticker.lock(); }
    void setTicker(std::shared_ptr<IEntityTicker> value) override { _ticker = value; }
    bool isDisposed() const override { return _isDisposed; }
    bool willDispose() const override { return _willdispose; }
    void MarkWillDispose() override { _willdispose = true; }
    /// The release with `disposing` true.
    void Dispose() override { Release(true); }

    /// Fixed at construction; `runtimeId` may change, the hash does not.
    int32_t GetHashCode() const { return _hashCode; }
    /// Raised once, when the entity is released; then dropped. Null afterwards.
    SimpleEvent<>* disposeEvent() const { return _disposeEvent.get(); }

protected:
    /// Raises the dispose event and drops it.
    virtual void DoDispose(bool) {
        if (const auto event = std::move(_disposeEvent)) event->Invoke();
    }

    bool releasing() const { return _releasing; }

private:
    /// At most once, also when a dispose listener or a part being torn down disposes again: removes the entity from
    /// its ticker (when disposing), then `DoDispose`. It reads as disposed afterwards in every case, also when
    /// either step raised.
    void Release(bool disposing) {
        if (_isDisposed || _releasing) return;
        _releasing = true;
        const auto self = weak_from_this().lock();
        const ScopeExit done([this] { _isDisposed = true; });
        if (disposing) {
            if (const auto holder = _ticker.lock()) {
                _ticker.reset();
                if (self) holder->Remove(self);
            }
        }
        DoDispose(disposing);
    }

    int64_t _id;
    std::string _name;
    bool _isDisposed = false;
    bool _releasing = false;
    bool _willdispose = false;
    std::unique_ptr<SimpleEvent<>> _disposeEvent;
    std::weak_ptr<IEntityTicker> _ticker;
    int32_t _runtimeId;
    int32_t _hashCode;
};

/// A plain entity; derived classes give it `Initialize` and `Tick`.
using Entity = EntityOf<IEntity>;

}  // namespace keln
