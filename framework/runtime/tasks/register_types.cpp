/*
 * Publishes the task, thread and invalidation types to scripts under "keln." names.
 * `RegisterTaskTypes` is the way in and passes one module through four helpers, each covering one
 * group of types. Members are listed by hand, so a new method on a C++ type has to be added to its
 * chain here as well. Calls in the other direction go through `TableProgressBar`, which lets C++
 * code drive a progress bar written as a script table.
 */
#include "framework/runtime/register_types.h"

#include "framework/runtime/tasks/async_task.h"
#include "framework/runtime/tasks/co_task.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/tasks/invalidate.h"
#include "framework/runtime/tasks/managed_thread_pool.h"
#include "framework/runtime/tasks/synchronization_context.h"
#include "framework/runtime/tasks/thread_system.h"
#include "framework/runtime/tasks/time_watcher.h"
#include "platform/reflect/registration.h"
#include "platform/script/table_adapter.h"

namespace keln {
namespace {

/// A script's table as a progress bar.
struct TableProgressBar final : IProgressBar {
    explicit TableProgressBar(LuaTable self) : table(std::move(self)) {}
    // Calls are forwarded by name, so renaming a string here breaks the script tables that
    // implement the function, and the C++ compiler will not notice.
    void Start(const std::shared_ptr<IProgressable>& unit) override { table.CallMethod("Start", unit); }
    void Add(const std::shared_ptr<IProgressable>& unit) override { table.CallMethod("Add", unit); }
    void Remove(const std::shared_ptr<IProgressable>& unit) override { table.CallMethod("Remove", unit); }
    // Both overloads of `Error` land in the table's one "Error" function, which receives either a
    // progressable or a string and has to tell them apart itself.
    void Error(const std::shared_ptr<IProgressable>& unit) override { table.CallMethod("Error", unit); }
    void Error(const std::string& message) override { table.CallMethod("Error", message); }
    void Update() override { table.CallMethod("Update"); }
    // Visibility is a value in the table, not a function like the rest. It is read again on each
    // call, so a change made by the script shows up here without any notice.
    bool visible() const override { return table.Get<bool>("visible"); }
    void setVisible(bool visible) override { table.Set("visible", visible); }
    void SetPhase(int32_t phase) override { table.CallMethod("SetPhase", phase); }
    void Clear() override { table.CallMethod("Clear"); }
    void Dispose() override { table.CallMethod("Dispose"); }
    LuaTable table;
};

void RegisterTaskInterfaces(Module& module) {
    // Getters without setters: scripts can poll a task but not change its progress or error.
    RegisterClass<ICoTask>(module, "keln.ICoTask")
        .Property("progress", &ICoTask::progress)
        .Property("isDone", &ICoTask::isDone)
        .Property("error", &ICoTask::error)
        .Property("errmsg", &ICoTask::errmsg);
    // `Error` is overloaded, so its plain address would be ambiguous; each cast picks one
    // signature, and both are registered under the same name.
    RegisterClass<IProgressBar>(module, "keln.IProgressBar")
        .Method("Start", &IProgressBar::Start)
        .Method("Add", &IProgressBar::Add)
        .Method("Remove", &IProgressBar::Remove)
        .Method("Error",
                static_cast<void (IProgressBar::*)(const std::shared_ptr<IProgressable>&)>(&IProgressBar::Error))
        .Method("Error", static_cast<void (IProgressBar::*)(const std::string&)>(&IProgressBar::Error))
        .Method("Update", &IProgressBar::Update)
        .Property("visible", &IProgressBar::visible, &IProgressBar::setVisible)
        .Method("SetPhase", &IProgressBar::SetPhase)
        .Method("Clear", &IProgressBar::Clear)
        .Method("Dispose", &IProgressBar::Dispose);
    // Pairs the interface with its table-backed form above, which has to override every pure
    // virtual of `IProgressBar` to be constructible.
    RegisterTableAdapter<IProgressBar, TableProgressBar>();
    // Registered without members, as the base that `AsycTaskCore` names next.
    RegisterClass<IAsyncTask>(module, "keln.IAsyncTask");
    RegisterClass<AsycTaskCore, IAsyncTask>(module, "keln.AsycTaskCore")
        .Property("name", &AsycTaskCore::name)
        .Method("RunAsync", &AsycTaskCore::RunAsync)
        .Method("Run", &AsycTaskCore::Run)
        .Property("printElapseTime", &AsycTaskCore::printElapseTime, &AsycTaskCore::setPrintElapseTime)
        .Property("complete", &AsycTaskCore::complete, &AsycTaskCore::setComplete)
        .Method("StartWatch", &AsycTaskCore::StartWatch)
        .Method("StopWatch", &AsycTaskCore::StopWatch);
    // `progressBar` is the one property here with a setter; the description and the two values are
    // read-only to scripts.
    RegisterClass<IProgressable>(module, "keln.IProgressable")
        .Property("description", &IProgressable::description)
        .Property("currentValue", &IProgressable::currentValue)
        .Property("totalValue", &IProgressable::totalValue)
        .Property("progressBar", &IProgressable::progressBar, &IProgressable::setProgressBar);
}

void RegisterCoroutines(Module& module) {
    // Scripts cannot make a routine, so they reach the tasks that code starts, and the hand-back.
    RegisterClass<CoroutineTask>(module, "keln.CoroutineTask")
        .Method("Cancel", &CoroutineTask::Cancel)
        .Property("isDone", &CoroutineTask::isDone)
        .Property("life", &CoroutineTask::life)
        .StaticMethod("StopCoroutine", &CoroutineTask::StopCoroutine)
        .StaticMethod("BackMainThread", &CoroutineTask::BackMainThread);
}

void RegisterThreads(Module& module) {
    // Scripts may watch the workers; handing them script functions would run a script off its thread.
    using namespace ThreadSystem;
    // The constants are registered by address, the properties through functions that fetch the
    // current state on each read. Setting `isRunning` only stores the flag: `add_task` does not
    // look at it when it picks where a task goes. `MAX_THREADS` (2) limits the platform's pool,
    // while `THREAD_COUNT` (7) is the number of placed workers.
    RegisterStatic(module, "keln.ThreadSystem")
        .StaticField("MIN_THREADS", &MIN_THREADS)
        .StaticField("MAX_THREADS", &MAX_THREADS)
        .StaticField("MAIN_THREAD", &MAIN_THREAD)
        .StaticField("THREAD_COUNT", &THREAD_COUNT)
        .StaticProperty("isRunning", &isRunning, &setIsRunning)
        .StaticProperty("isMainThread", &isMainThread)
        .StaticProperty("countTask", &countTask)
        .StaticMethod("GetRunningStatus", &GetRunningStatus)
        .StaticProperty("MainThreadContext", &MainThreadContext)
        .StaticProperty("Background", &Background);
    RegisterClass<SynchronizationContext>(module, "keln.SynchronizationContext")
        .Method("Post", &SynchronizationContext::Post)
        .Method("Send", &SynchronizationContext::Send);
    // `AddTask` is left out on purpose, for the reason given at the top of this function.
    // `countTasks` is a method in C++ but reads as a property in scripts.
    RegisterClass<ManagedThreadPool, Component>(module, "keln.ManagedThreadPool")
        .Property("countTasks", &ManagedThreadPool::countTasks)
        .Method("GetStatus", &ManagedThreadPool::GetStatus)
        .Method("Work", &ManagedThreadPool::Work)
        .Method("Stop", &ManagedThreadPool::Stop);
    // Neither concrete pool adds members of its own; calls go through the base's virtual methods
    // to the right override.
    RegisterClass<ManagedThreadTaskArray, ManagedThreadPool>(module, "keln.ManagedThreadTaskArray");
    RegisterClass<ManagedThreadTaskQueue, ManagedThreadPool>(module, "keln.ManagedThreadTaskQueue");
}

void RegisterInvalidation(Module& module) {
    using enum InvalidateType;
    // The names are spelled out beside their values, so a new enumerator needs its own entry here.
    RegisterEnum<InvalidateType>(module, "keln.InvalidateType",
                                 {{"Nothing", Nothing},     {"Style", Style},   {"Size", Size},
                                  {"Data", Data},           {"State", State},   {"Select", Select},
                                  {"TextStyle", TextStyle}, {"Scroll", Scroll}, {"ScrollPreset", ScrollPreset},
                                  {"Setting", Setting},     {"Prefab", Prefab}, {"Position", Position},
                                  {"Rotate", Rotate},       {"Scale", Scale},   {"Visible", Visible},
                                  {"Alpha", Alpha},         {"Color", Color},   {"Mesh", Mesh},
                                  {"Material", Material},   {"Render", Render}, {"All", All}},
                                 EnumStyle::Flags);
    // `_mask` is exposed as a plain field, so a script can read or replace the whole mask without
    // going through `Add` and `Remove`. The casts for `Contains` choose between the overloads with
    // one and two arguments, and must include `const`, which is part of a member function's type.
    RegisterClass<InvalidateCache>(module, "keln.InvalidateCache")
        .Constructor<>()
        .Constructor<InvalidateType>()
        .Field("_mask", &InvalidateCache::_mask)
        .Method("Add", &InvalidateCache::Add)
        .Method("Remove", &InvalidateCache::Remove)
        .Method("Contains", static_cast<bool (InvalidateCache::*)(InvalidateType) const>(&InvalidateCache::Contains))
        .Method("Contains", static_cast<bool (InvalidateCache::*)(InvalidateType, InvalidateType) const>(
                                &InvalidateCache::Contains))
        .Method("Empty", &InvalidateCache::Empty)
        .Method("Clear", &InvalidateCache::Clear)
        .Method("ToString", &InvalidateCache::ToString);
    RegisterClass<TimeWatcher>(module, "keln.TimeWatcher")
        .Constructor<std::string>()
        .Method("Dispose", &TimeWatcher::Dispose);
}

}  // namespace

// The only function here visible outside the file. Each base class registered in a helper comes
// before its derived classes in that same helper, so the four calls do not rely on one another for
// bases; `Component` is registered elsewhere.
void RegisterTaskTypes(Module& module) {
    RegisterTaskInterfaces(module);
    RegisterCoroutines(module);
    RegisterThreads(module);
    RegisterInvalidation(module);
}

}  // namespace keln
