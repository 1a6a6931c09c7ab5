/*
 * Keeps suspended routines in one list and steps each when its wait is over. Start runs a routine
 * to its first yield and stores it only if it is unfinished. Resume is given a point of the frame,
 * picks tasks with IsDue and steps them; Step records the frame and due time that IsDue compares
 * later.
 */
#include "platform/scene/routine_scheduler.h"

#include "platform/core/log.h"
#include "platform/device/clock.h"
#include "platform/device/frame_time.h"

namespace platform {

RoutineScheduler& RoutineScheduler::Get() {
    // Never freed: the locals of unfinished routines must not be destroyed after the state that they use.
    static auto& scheduler = *new RoutineScheduler;
    return scheduler;
}

void RoutineScheduler::Start(Routine routine, Ref<Object> owner) {
    Task task{std::move(routine), owner};
    task.Step();
    if (!task.routine.isDone()) tasks_.push_back(std::move(task));
}

void RoutineScheduler::Resume(Point point) {
    // The count is taken once, so routines that a step starts are appended but not visited in this
    // pass.
    for (size_t index = 0, count = tasks_.size(); index < count; ++index) {
        if (!tasks_[index].IsDue(point)) continue;
        // The step may start routines, and so move the list.
        Task task = std::move(tasks_[index]);
        task.Step();
        tasks_[index] = std::move(task);
    }
    // Finished tasks go only after the loop, so the indexes above stay valid.
    std::erase_if(tasks_, [](const Task& task) { return task.routine.isDone(); });
}

void RoutineScheduler::Task::Step() {
    Log::Guard(owner, [this] { routine.Step(); });
    yieldedInFrame = Time::frameCount();
    const Wait& wait = routine.current();
    // A wait of 0.5 seconds yielded at time 10.2 is due at 10.7.
    if (wait.kind == Wait::Kind::Seconds) dueTime = Time::time() + wait.seconds;
    if (wait.kind == Wait::Kind::RealSeconds) dueTime = Clock::realTime() + wait.seconds;
}

bool RoutineScheduler::Task::IsDue(Point point) const {
    const Wait& wait = routine.current();
    // A routine that yields during Update is not resumed again in the same frame. Fixed steps have
    // no such limit.
    const bool laterFrame = point == Point::Update && Time::frameCount() > yieldedInFrame;
    // Written so that a wait of NaN seconds ends.
    switch (wait.kind) {
        case Wait::Kind::Frame:
            return laterFrame;
        case Wait::Kind::Seconds:
            return laterFrame && !(Time::time() < dueTime);
        case Wait::Kind::RealSeconds:
            return laterFrame && !(Clock::realTime() < dueTime);
        case Wait::Kind::Until:
            return laterFrame && (!wait.operation || wait.operation->isDone());
        case Wait::Kind::FixedStep:
            return point == Point::FixedStep;
        case Wait::Kind::EndOfFrame:
            return point == Point::EndOfFrame;
    }
    return false;
}

}  // namespace platform
