/*
 * Makes the ticker types known to the script layer under keln names, and lets Lua tables stand in
 * for tickers. RegisterTickerTypes is the way in: it registers the interfaces, the time value and
 * the two lists, then calls the helpers for the loop, the time scales and the configuration. Among
 * the types registered here, a base comes before the classes that name it. Two kinds of glue
 * recur: table adapters, which forward C++ virtual calls to a script's methods, and lambdas, which
 * reshape operators, references and output parameters into plain calls.
 */
#include "framework/runtime/register_types.h"

#include "framework/runtime/ticker/configure_data.h"
#include "framework/runtime/ticker/entity.h"
#include "framework/runtime/ticker/game_ticker.h"
#include "framework/runtime/ticker/ticker_center.h"
#include "framework/runtime/ticker/ticker_heap.h"
#include "framework/runtime/ticker/time_scale.h"
#include "platform/reflect/registration.h"
#include "platform/script/table_adapter.h"

namespace keln {
namespace {

/// A script's table as a ticker: its method `Tick(now)`.
struct TableTicker final : ITicker {
    explicit TableTicker(LuaTable self) : table(std::move(self)) {}
    // A table of a closed state is dropped quietly.
    void Tick(double now) override {
        if (table) table.CallMethod("Tick", now);
    }
    LuaTable table;
};

/// A script's table as the ticker of entities.
struct TableEntityTicker final : IEntityTicker {
    explicit TableEntityTicker(LuaTable self) : table(std::move(self)) {}
    std::shared_ptr<IEntity> Add(std::shared_ptr<IEntity> t) override {
        // Whatever the script's method returns is ignored: the caller gets its argument back, as
        // IEntityTicker promises, even when the table's state has closed.
        if (table) table.CallMethod("Add", t);
        return t;
    }
    std::shared_ptr<IEntity> Remove(std::shared_ptr<IEntity> t) override {
        if (table) table.CallMethod("Remove", t);
        return t;
    }
    LuaTable table;
};

/// A process-wide object as scripts hold one: they share it without owning it.
template <class T>
std::shared_ptr<T> Unowned(T& object) {
    // The aliasing constructor pairs an empty owner with the object's address: get() is non-null,
    // use_count() is 0, and dropping the last copy deletes nothing. The object must therefore
    // outlive every script that holds it, which suits the function-local statics behind
    // GameTicker. A weak_ptr made from the result is expired from the start.
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

/// The members that every list shows, on one of its concrete classes.
template <class List>
void RegisterList(ClassBuilder<List>& list) {
    using Item = typename List::Item;
    // The lambdas give operator[] the name Get and fix each overload by its parameter types, so
    // Remove takes either an item or an index. The body is instantiated for TickerHeap and for
    // EntityTicker, so a member named here must exist in both.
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
        .Method("Foreach", [](const List& self, const typename List::Visitor& action) { self.Foreach(action); })
        .Method("Clear", [](List& self) { self.Clear(); })
        .Method("Dispose", [](List& self) { self.Dispose(); });
}

// Exposes the tick centre and the game loop. Objects reached by reference are wrapped in Unowned,
// while GameTicker's s_ticker and s_later return real shared pointers, which keep their objects
// alive.
void RegisterLoop(Module& module) {
    RegisterClass<TickerCenter::ticker, Behaviour>(module, "keln.TickerCenter.ticker");
    RegisterStatic(module, "keln.TickerCenter")
        .StaticMethod("Add", &TickerCenter::Add)
        .StaticMethod("LaterTick", &TickerCenter::LaterTick)
        .StaticMethod("tick", &TickerCenter::tick)
        .StaticProperty("s_update", [] { return Unowned(TickerCenter::s_update()); })
        .StaticProperty("s_later", [] { return Unowned(TickerCenter::s_later()); })
        .StaticProperty("m_updator", &TickerCenter::m_updator);

    using namespace GameTicker;
    RegisterClass<Ticker, ITicker>(module, "keln.GameTicker.Ticker");
    RegisterClass<LaterTicker, ITicker>(module, "keln.GameTicker.LaterTicker");
    // Entries with two functions can be written by scripts, and the write reaches the loop's State
    // at once. Writing paused goes through setPaused, so it stops logic without touching the
    // engine's time scale; Pause and Resume do both. A script that calls internal_tick runs a
    // whole extra pass of the loop, callbacks and frame meter included.
    RegisterStatic(module, "keln.GameTicker")
        .StaticMethod("Start", &Start)
        .StaticMethod("Pause", &Pause)
        .StaticMethod("Resume", &Resume)
        .StaticProperty("paused", &paused, &setPaused)
        .StaticProperty("timeScale", &timeScale)
        .StaticProperty("frameRate", &frameRate)
        .StaticProperty("moveSmooth", &moveSmooth)
        .StaticProperty("moveMaxSpeed", &moveMaxSpeed)
        .StaticProperty("bulletSmooth", &bulletSmooth)
        .StaticProperty("bulletMaxSpeed", &bulletMaxSpeed)
        .StaticMethod("GetTime", &GetTime)
        .StaticMethod("ClearJobs", &ClearJobs)
        .StaticProperty("frameCount", &frameCount, &setFrameCount)
        .StaticProperty("playing", &playing, &setPlaying)
        .StaticProperty("averageFps", &averageFps, &setAverageFps)
        .StaticProperty("config", &config, &setConfig)
        .StaticProperty("mainCamera", &mainCamera, &setMainCamera)
        .StaticProperty("logicCallback", &logicCallback, &setLogicCallback)
        .StaticProperty("postCallback", &postCallback, &setPostCallback)
        .StaticProperty("lateCallback", &lateCallback, &setLateCallback)
        .StaticProperty("s_interval", &s_interval)
        .StaticProperty("s_logic_time", &s_logic_time)
        .StaticProperty("systemRandom", [] { return Unowned(systemRandom()); })
        .StaticProperty("s_ticker", &s_ticker)
        .StaticProperty("s_later", &s_later)
        .StaticProperty("mainThreadTicker", [] { return Unowned(mainThreadTicker()); })
        .StaticProperty("mainThreadSceneLife", [] { return Unowned(mainThreadSceneLife()); })
        .StaticProperty("sceneTicker", [] { return Unowned(sceneTicker()); })
        .StaticMethod("internal_tick", &internal_tick)
        .StaticMethod("tick_logic", &tick_logic)
        .StaticMethod("internal_late_tick", &internal_late_tick);
}

void RegisterTimeScales(Module& module) {
    RegisterClass<TimeScalar>(module, "keln.TimeScalar")
        .Constructor([](float scalar, double duetime) {
            return TimeScalar{scalar, duetime};
        })
        .Field("scalar", &TimeScalar::scalar)
        .Field("duetime", &TimeScalar::duetime)
        .StaticProperty("timeScale", &TimeScalar::timeScale, &TimeScalar::setTimeScale)
        .StaticMethod("Add", &TimeScalar::Add)
        .StaticMethod("Update", &TimeScalar::Update);
    // The names are listed by hand, so a value added to TimeScaleType has no name here until it
    // gets its own entry.
    RegisterEnum<TimeScaleType>(module, "keln.TimeScaleType",
                                {{"Animation", TimeScaleType::Animation}, {"BulletFly", TimeScaleType::BulletFly}},
                                EnumStyle::Flags);
    // Indexing becomes Get and Set, and the arithmetic operators become named static methods.
    // Entries that share a name are told apart by argument types: Multiply takes a scale and a
    // float in either order, or two scales; Divide takes a scale first and then either.
    RegisterClass<TimeScale>(module, "keln.TimeScale")
        .Constructor<>()
        .Constructor<float>()
        .Constructor<float, float>()
        .Field("c0", &TimeScale::c0)
        .Field("c1", &TimeScale::c1)
        .Method("Get", [](const TimeScale& self, int32_t index) { return self[index]; })
        .Method("Set", [](TimeScale& self, int32_t index, float value) { self[index] = value; })
        .Method("Equals", &TimeScale::Equals)
        .Method("GetHashCode", &TimeScale::GetHashCode)
        .Method("ToString", &TimeScale::ToString)
        .Method("GetScale", &TimeScale::GetScale)
        .Method("SetScale", &TimeScale::SetScale)
        // Scripts get the clock back with the delta: delta, prevTime, totalPass.
        .Method("CalcTime",
                [](const TimeScale& self, double now, TimeScaleType type, double prevTime, double totalPass) {
                    // prevTime and totalPass are the lambda's own copies, which the call brings up
                    // to date before they go into the tuple. The caller's variables do not change,
                    // so a script has to store the second and third results and pass them to its
                    // next call.
                    const double delta = self.CalcTime(now, type, prevTime, totalPass);
                    return std::tuple{delta, prevTime, totalPass};
                })
        .StaticField("zero", &TimeScale::zero)
        .StaticField("one", &TimeScale::one)
        .StaticMethod("Min", &TimeScale::Min)
        .StaticMethod("Add", [](TimeScale a, TimeScale b) { return a + b; })
        .StaticMethod("Subtract", [](TimeScale a, TimeScale b) { return a - b; })
        .StaticMethod("Negate", [](TimeScale a) { return -a; })
        .StaticMethod("Multiply", [](TimeScale a, float d) { return a * d; })
        .StaticMethod("Multiply", [](float d, TimeScale a) { return d * a; })
        .StaticMethod("Multiply", [](TimeScale a, TimeScale b) { return a * b; })
        .StaticMethod("Divide", [](TimeScale a, float d) { return a / d; })
        .StaticMethod("Divide", [](TimeScale a, TimeScale b) { return a / b; });
    RegisterClass<TimeScaleData>(module, "keln.TimeScaleData")
        .Constructor([](TimeScale scale, double duetime) {
            return TimeScaleData{scale, duetime};
        })
        .Field("scale", &TimeScaleData::scale)
        .Field("duetime", &TimeScaleData::duetime);
    RegisterClass<TimeScaleList>(module, "keln.TimeScaleList")
        .Constructor<>()
        .Method("Add", &TimeScaleList::Add)
        .Method("Clear", &TimeScaleList::Clear)
        .Method("Pop", &TimeScaleList::Pop)
        .Method("GetScale", &TimeScaleList::GetScale)
        .Method("Dispose", &TimeScaleList::Dispose);
}

// Registers the two record types and the asset that carries them. The static Init of the themes
// and of the properties is left off these lists: scripts refill the tables through
// ConfigureData_Dll's Init.
void RegisterConfiguration(Module& module) {
    RegisterClass<CurrencyTheme>(module, "keln.CurrencyTheme")
        .Constructor<>()
        .Field("type", &CurrencyTheme::type)
        .Field("name", &CurrencyTheme::name)
        .Field("key", &CurrencyTheme::key)
        .Field("sprite", &CurrencyTheme::sprite)
        .Field("color", &CurrencyTheme::color)
        .StaticMethod("TryGet", [](int32_t type) {
            // The output parameter becomes a second result. On a miss the script gets false and
            // null, since TryGet writes theme either way.
            std::shared_ptr<CurrencyTheme> theme;
            const bool found = CurrencyTheme::TryGet(type, theme);
            return std::tuple{found, theme};
        });
    // Find and IsRuntime are overloaded, so the casts name the signature of each entry; without
    // them the address would be ambiguous. Find hands out the records that the tables themselves
    // hold, so a field written by a script is seen by later lookups, though writing id or key does
    // not refile the record.
    RegisterClass<PropertyData>(module, "keln.PropertyData")
        .Constructor<>()
        .Field("id", &PropertyData::id)
        .Field("key", &PropertyData::key)
        .Field("runtime", &PropertyData::runtime)
        .Field("range", &PropertyData::range)
        .StaticField("Dodge", &PropertyData::Dodge)
        .StaticMethod("Find", static_cast<std::shared_ptr<PropertyData> (*)(std::string_view)>(&PropertyData::Find))
        .StaticMethod("Find", static_cast<std::shared_ptr<PropertyData> (*)(int32_t)>(&PropertyData::Find))
        .StaticMethod("Key2Id", &PropertyData::Key2Id)
        .StaticMethod("Id2Key", &PropertyData::Id2Key)
        .StaticMethod("Is", &PropertyData::Is)
        .StaticMethod("IsRuntime", static_cast<bool (*)(int32_t)>(&PropertyData::IsRuntime))
        .StaticMethod("IsRuntime", static_cast<bool (*)(std::string_view)>(&PropertyData::IsRuntime))
        .StaticMethod("GetMaxProperty", &PropertyData::GetMaxProperty);
    // No constructor is registered, in line with the protected one of the class. Once the asset is
    // the ticker's configuration, logicFrameRate is read in each tick and the movement values at
    // each query, while records added to or taken from the lists reach the tables only when Init
    // runs again.
    RegisterClass<ConfigureData_Dll, DataObject>(module, "keln.ConfigureData_Dll")
        .Field("moveSmooth", &ConfigureData_Dll::moveSmooth)
        .Field("maxSpeed", &ConfigureData_Dll::maxSpeed)
        .Field("bulletSmooth", &ConfigureData_Dll::bulletSmooth)
        .Field("bulletMaxSpeed", &ConfigureData_Dll::bulletMaxSpeed)
        .Field("logicFrameRate", &ConfigureData_Dll::logicFrameRate)
        .Field("protoVer", &ConfigureData_Dll::protoVer)
        .Field("resourceTheme", &ConfigureData_Dll::resourceTheme)
        .Field("colorPlatters", &ConfigureData_Dll::colorPlatters)
        .Field("properties", &ConfigureData_Dll::properties)
        .Method("Init", &ConfigureData_Dll::Init);
}

}  // namespace

void RegisterTickerTypes(Module& module) {
    RegisterClass<ITicker>(module, "keln.ITicker").Method("Tick", &ITicker::Tick);
    // Lets a script pass a plain table with a Tick method where an ITicker is wanted.
    RegisterTableAdapter<ITicker, TableTicker>();
    RegisterClass<IRunner, ITicker>(module, "keln.IRunner")
        .Method("Enter", &IRunner::Enter)
        .Method("Exit", &IRunner::Exit)
        .Method("Pause", &IRunner::Pause)
        .Method("Resume", &IRunner::Resume)
        .Property("Done", &IRunner::Done);

    // A TimeVo from GameTicker's GetTime carries just time and frame; the other fields are 0.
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
    // Auxiliaries can be reached here only by position and count. The cast picks the virtual
    // Detach that takes an index from among the overloads and the template.
    RegisterClass<IComplexEntity, IEntity>(module, "keln.IComplexEntity")
        .Property("time", &IComplexEntity::time, &IComplexEntity::setTime)
        .Property("serverControl", &IComplexEntity::serverControl, &IComplexEntity::setServerControl)
        .Method("ChangeState", &IComplexEntity::ChangeState)
        .Method("Detach", static_cast<bool (IComplexEntity::*)(int32_t)>(&IComplexEntity::Detach))
        .Property("countAttaches", &IComplexEntity::countAttaches);
    // IEntityTicker also has templates called Add and Remove, so the casts are needed to choose
    // the virtual functions.
    RegisterClass<IEntityTicker>(module, "keln.IEntityTicker")
        .Method("Add",
                static_cast<std::shared_ptr<IEntity> (IEntityTicker::*)(std::shared_ptr<IEntity>)>(&IEntityTicker::Add))
        .Method("Remove", static_cast<std::shared_ptr<IEntity> (IEntityTicker::*)(std::shared_ptr<IEntity>)>(
                              &IEntityTicker::Remove));
    RegisterTableAdapter<IEntityTicker, TableEntityTicker>();

    // Kept in a variable because RegisterList takes the builder by non-const reference. The
    // constructors are given here since they differ: TickerHeap is also registered with one that
    // takes a float, EntityTicker with the default one alone.
    auto heap = RegisterClass<TickerHeap>(module, "keln.TickerHeap").Constructor<>().Constructor<float>();
    RegisterList(heap);
    auto scene = RegisterClass<EntityTicker>(module, "keln.EntityTicker").Constructor<>();
    RegisterList(scene);

    RegisterLoop(module);
    RegisterTimeScales(module);
    RegisterConfiguration(module);
}

}  // namespace keln
