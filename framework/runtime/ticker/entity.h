#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/runtime/ticker/ticker.h"
#include "framework/runtime/ticker/time_vo.h"
#include "platform/reflect/value.h"

namespace keln {

// The entity logic, a layer above, defines these; the scene ticker needs only their names.
class IAuxiliary;
class RpxController;
class IEntity;

/// Where an entity is ticked. Script code and game code implement it; an entity keeps the ticker it was registered
/// with and removes itself from it when it is disposed.
class IEntityTicker {
public:
    virtual ~IEntityTicker() = default;
    /// Each returns its argument.
    virtual std::shared_ptr<IEntity> Add(std::shared_ptr<IEntity> t) = 0;
    virtual std::shared_ptr<IEntity> Remove(std::shared_ptr<IEntity> t) = 0;

    template <std::derived_from<IEntity> T>
    requires(!std::same_as<T, IEntity>) std::shared_ptr<T> Add(std::shared_ptr<T> t) {
        Add(std::shared_ptr<IEntity>(t));
        return t;
    }
    template <std::derived_from<IEntity> T>
    requires(!std::same_as<T, IEntity>) std::shared_ptr<T> Remove(std::shared_ptr<T> t) {
        Remove(std::shared_ptr<IEntity>(t));
        return t;
    }
};

/// A game object of the logic layer: an identity, a name, a tick and a life that ends with `Dispose`. Shared; the
/// entity logic implements it. Main thread only.
class IEntity : public ITicker {
public:
    virtual int64_t id() const = 0;
    virtual const std::string& name() const = 0;
    virtual void setName(std::string name) = 0;
    virtual int32_t runtimeId() const = 0;
    virtual void setRuntimeId(int32_t id) = 0;
    /// The ticker that holds it. A disposed entity calls `Remove` on it with itself, then forgets it.
    virtual std::shared_ptr<IEntityTicker> ticker() const = 0;
    virtual void setTicker(std::shared_ptr<IEntityTicker> ticker) = 0;
    virtual void Initialize() = 0;
    virtual bool isDisposed() const = 0;
    virtual bool willDispose() const = 0;
    /// It disposes itself at the end of its next tick.
    virtual void MarkWillDispose() = 0;
    virtual void Dispose() = 0;
};

/// An entity with a state-machine controller and attached auxiliaries; what the scene ticker ticks. The typed
/// operations on auxiliaries are spelled over a test of the auxiliary's type, so that the virtual ones stay few; an
/// implementation that overrides them says `using IComplexEntity::Attach;` (and so on) to keep the typed forms.
class IComplexEntity : public IEntity {
public:
    /// Whether an auxiliary is of the type asked for.
    using AuxiliaryFilter = bool (*)(const IAuxiliary&);

    virtual TimeVo time() const = 0;
    virtual void setTime(TimeVo time) = 0;
    virtual bool serverControl() const = 0;
    virtual void setServerControl(bool control) = 0;
    virtual std::shared_ptr<RpxController> runtimeController() const = 0;
    virtual void ChangeState(const std::string& stateName, int32_t layer, Value arg) = 0;

    /// Each returns `aux`.
    virtual std::shared_ptr<IAuxiliary> Attach(std::shared_ptr<IAuxiliary> aux) = 0;
    virtual std::shared_ptr<IAuxiliary> Detach(std::shared_ptr<IAuxiliary> aux) = 0;
    virtual void DetachAll(AuxiliaryFilter wanted) = 0;
    /// −1 removes nothing; another position outside the list is an error. Whether it held an auxiliary.
    virtual bool Detach(int32_t at) = 0;
    virtual std::shared_ptr<IAuxiliary> GetAttach(AuxiliaryFilter wanted) const = 0;
    /// Appends to `list`, in the order of attaching.
    virtual void GetAttachs(AuxiliaryFilter wanted, std::vector<std::shared_ptr<IAuxiliary>>& list) const = 0;
    virtual int32_t GetAttackCount(AuxiliaryFilter wanted) const = 0;
    virtual int32_t countAttaches() const = 0;
    /// Null outside the list.
    virtual std::shared_ptr<IAuxiliary> GetAttachAt(int32_t at) const = 0;

    template <class T>
    static bool IsA(const IAuxiliary& aux) {
        return dynamic_cast<const T*>(&aux) != nullptr;
    }

    template <class T>
    std::shared_ptr<T> Attach(std::shared_ptr<T> aux) {
        Attach(std::shared_ptr<IAuxiliary>(aux));
        return aux;
    }
    template <class T>
    std::shared_ptr<T> Detach(std::shared_ptr<T> aux) {
        Detach(std::shared_ptr<IAuxiliary>(aux));
        return aux;
    }
    template <class T>
    void DetachAll() {
        DetachAll(&IsA<T>);
    }
    template <class T>
    std::shared_ptr<T> GetAttach() const {
        return std::dynamic_pointer_cast<T>(GetAttach(&IsA<T>));
    }
    template <class T>
    void GetAttachs(std::vector<std::shared_ptr<T>>& list) const {
        std::vector<std::shared_ptr<IAuxiliary>> found;
        GetAttachs(&IsA<T>, found);
        for (const auto& aux : found) list.push_back(std::dynamic_pointer_cast<T>(aux));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetAttachs() const {
        std::vector<std::shared_ptr<T>> list;
        GetAttachs(list);
        return list;
    }
    template <class T>
    int32_t GetAttackCount() const {
        return GetAttackCount(&IsA<T>);
    }
};

}  // namespace keln
