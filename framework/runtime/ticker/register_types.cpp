#include "framework/runtime/register_types.h"

#include "framework/runtime/ticker/entity.h"
#include "framework/runtime/ticker/ticker_heap.h"
#include "platform/reflect/registration.h"
#include "platform/script/table_adapter.h"

namespace keln {
namespace {

/// A script's table as a ticker: its method `Tick(now)`.
struct TableTicker final : ITicker {
    explicit TableTicker(LuaTable self) : table(std::move(self)) {}
    void Tick(double now) override { table.CallMethod("Tick", now); }
    LuaTable table;
};

/// A script's table as the ticker of entities.
struct TableEntityTicker final : IEntityTicker {
    explicit TableEntityTicker(LuaTable self) : table(std::move(self)) {}
    std::shared_ptr<IEntity> Add(std::shared_ptr<IEntity> t) override {
        table.CallMethod("Add", t);
        return t;
    }
    std::shared_ptr<IEntity> Remove(std::shared_ptr<IEntity> t) override {
        table.CallMethod("Remove", t);
        return t;
    }
    LuaTable table;
};

/// The members that every list shows, on one of its concrete classes.
template <class List>
void RegisterList(ClassBuilder<List>& list) {
    using Item = typename List::Item;
    list.Field("name", &List::name)
        .Property("size", &List::size)
        .Property("disposed", &List::disposed, &List::setDisposed)
        .Property("clearing", &List::clearing, &List::setClearing)
        .Field("pause", &List::pause)
        .Method("Get", [](const List& self, int32_t index) { return self[index]; })
        .Method("Add", [](List& self, Item t) { return self.Add(std::move(t)); })
        .Method("Remove", [](List& self, const Item& t) { return self.Remove(t); })
        .Method("Remove", [](List& self, int32_t index) { return self.Remove(index); })
        .Method("Execute", [](List& self, double now) { self.Execute(now); })
        .Method("Contains", [](const List& self, const Item& t) { return self.Contains(t); })
        .Method("Find", [](const List& self, const Item& t) { return self.Find(t); })
        .Method("Clear", [](List& self) { self.Clear(); })
        .Method("Dispose", [](List& self) { self.Dispose(); });
}

}  // namespace

void RegisterTickerTypes(Module& module) {
    RegisterClass<ITicker>(module, "keln.ITicker").Method("Tick", &ITicker::Tick);
    RegisterTableAdapter<ITicker, TableTicker>();
    RegisterClass<IRunner, ITicker>(module, "keln.IRunner")
        .Method("Enter", &IRunner::Enter)
        .Method("Exit", &IRunner::Exit)
        .Method("Pause", &IRunner::Pause)
        .Method("Resume", &IRunner::Resume)
        .Property("Done", &IRunner::Done);

    RegisterClass<TimeVo>(module, "keln.TimeVo")
        .Constructor<>()
        .Field("time", &TimeVo::time)
        .Field("frame", &TimeVo::frame)
        .Field("delta", &TimeVo::delta)
        .Field("unscaledDelta", &TimeVo::unscaledDelta)
        .Field("stime", &TimeVo::stime)
        .Field("sdelta", &TimeVo::sdelta);

    RegisterClass<IEntity, ITicker>(module, "keln.IEntity")
        .Property("id", &IEntity::id)
        .Property("name", &IEntity::name, &IEntity::setName)
        .Property("runtimeId", &IEntity::runtimeId, &IEntity::setRuntimeId)
        .Property("ticker", &IEntity::ticker, &IEntity::setTicker)
        .Method("Initialize", &IEntity::Initialize)
        .Property("isDisposed", &IEntity::isDisposed)
        .Property("willDispose", &IEntity::willDispose)
        .Method("MarkWillDispose", &IEntity::MarkWillDispose)
        .Method("Dispose", &IEntity::Dispose);
    RegisterClass<IComplexEntity, IEntity>(module, "keln.IComplexEntity")
        .Property("time", &IComplexEntity::time, &IComplexEntity::setTime)
        .Property("serverControl", &IComplexEntity::serverControl, &IComplexEntity::setServerControl)
        .Method("ChangeState", &IComplexEntity::ChangeState)
        .Method("Detach", static_cast<bool (IComplexEntity::*)(int32_t)>(&IComplexEntity::Detach))
        .Property("countAttaches", &IComplexEntity::countAttaches);
    RegisterClass<IEntityTicker>(module, "keln.IEntityTicker")
        .Method("Add",
                static_cast<std::shared_ptr<IEntity> (IEntityTicker::*)(std::shared_ptr<IEntity>)>(&IEntityTicker::Add))
        .Method("Remove", static_cast<std::shared_ptr<IEntity> (IEntityTicker::*)(std::shared_ptr<IEntity>)>(
                              &IEntityTicker::Remove));
    RegisterTableAdapter<IEntityTicker, TableEntityTicker>();

    auto heap = RegisterClass<TickerHeap>(module, "keln.TickerHeap").Constructor<>().Constructor<float>();
    RegisterList(heap);
    auto scene = RegisterClass<EntityTicker>(module, "keln.EntityTicker").Constructor<>();
    RegisterList(scene);
}

}  // namespace keln
