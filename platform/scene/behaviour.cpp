/*
 * Turns changes in a behaviour's state into its notifications, and keeps the routines that it
 * started. setEnabled and Dismantle call Settle, which wakes the behaviour if due, works out
 * whether it should run, and notifies it when the answer differs from running_. BehaviourLists
 * hears of the change before the handler does.
 */
#include "platform/scene/behaviour.h"

#include <fmt/core.h>

#include "platform/core/log.h"
#include "platform/scene/behaviour_lists.h"
#include "platform/scene/routine_scheduler.h"

namespace platform {

void Behaviour::setEnabled(bool enabled) {
    enabled_ = enabled;
    Settle();
}

Routine Behaviour::StartRoutine(Routine routine) {
    if (!host().activeInHierarchy() || isBeingDestroyed()) {
        Log::Error(fmt::format("A routine cannot start on {}, which is inactive", name()), this);
        return {};
    }
    // Sweeping only when the list would grow keeps starting many routines linear.
    if (routines_.size() == routines_.capacity()) {
        std::erase_if(routines_, [](const Routine& own) { return own.isDone(); });
        // With 8 of 8 slots used and 5 routines done, 3 stay and the capacity of 8 is enough; with
        // all 8 live it grows to 16.
        routines_.reserve(2 * routines_.size());
    }
    // Listed before it starts, so that a first step that calls StopAllRoutines reaches this
    // routine too.
    routines_.push_back(routine);
    RoutineScheduler::Get().Start(routine, this);
    return routine;
}

void Behaviour::StopAllRoutines() {
    for (Routine& routine : std::exchange(routines_, {})) routine.Stop();
}

void Behaviour::Decline(Step step) {
    wantsStep_[step] = false;
    BehaviourLists::Get().NoteDeparture();
}

void Behaviour::Dismantle() {
    StopAllRoutines();
    Settle();
    if (life_ != Life::Asleep) Notify(&Behaviour::OnDestroy);
    Component::Dismantle();
}

void Behaviour::WakeIfDue() {
    if (life_ != Life::Asleep || !host().activeInHierarchy() || isBeingDestroyed()) return;
    // Waking ranks below Awake, so a Settle called inside OnWake neither wakes again nor enables.
    // The outer Settle goes on to enable once OnWake has returned.
    life_ = Life::Waking;
    Notify(&Behaviour::OnWake);
    life_ = Life::Awake;
}

void Behaviour::Settle() {
    WakeIfDue();
    const bool shouldRun = life_ >= Life::Awake && enabled_ && host().activeInHierarchy() && !isBeingDestroyed();
    // running_ changes before the handler is called, so a nested Settle compares with the new
    // state and does not send the same notification again.
    if (std::exchange(running_, shouldRun) == shouldRun) return;
    if (shouldRun) {
        BehaviourLists::Get().Enlist(*this);
        Notify(&Behaviour::OnEnable);
    } else {
        BehaviourLists::Get().NoteDeparture();
        Notify(&Behaviour::OnDisable);
    }
}

void Behaviour::Notify(void (Behaviour::*notification)()) {
    Log::Guard(this, [&] { (this->*notification)(); });
}

}  // namespace platform
