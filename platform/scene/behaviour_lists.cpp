/*
 * Moves each running behaviour from the start queue to the lists of its steps, and calls it from
 * there. Enlist queues one that has not started; Start marks it, enlists it again and sends
 * OnStart; the step passes then walk lists_. Disabling a behaviour or declining a step just sets
 * needsSweep_, and Sweep does the removal.
 */
#include "platform/scene/behaviour_lists.h"

#include "platform/core/log.h"

namespace platform {

BehaviourLists& BehaviourLists::Get() {
    static BehaviourLists lists;
    return lists;
}

void BehaviourLists::Enlist(Behaviour& behaviour) {
    if (behaviour.life_ != Behaviour::Life::Started) {
        waitingToStart_.emplace_back(&behaviour);
        return;
    }
    for (int step = 0; step < Behaviour::kStepCount; ++step) {
        // The flag stays true until a sweep, so one that is switched off and on before then is not
        // listed twice and called twice in a pass.
        if (behaviour.wantsStep_[step] && !std::exchange(behaviour.listedForStep_[step], true))
            lists_[step].push_back(&behaviour);
    }
}

void BehaviourLists::Sweep() {
    if (!std::exchange(needsSweep_, false)) return;
    for (int step = 0; step < Behaviour::kStepCount; ++step) {
        std::erase_if(lists_[step], [step](Behaviour* behaviour) {
            behaviour->listedForStep_[step] = behaviour->running_ && behaviour->wantsStep_[step];
            return !behaviour->listedForStep_[step];
        });
    }
}

void BehaviourLists::Start() {
    // OnStart may enable others and so append to this list. The size is therefore read on every
    // turn and the entry fetched by index, since growth moves the elements.
    for (size_t index = 0; index < waitingToStart_.size(); ++index) {
        Behaviour* behaviour = waitingToStart_[index].get();
        // One that was enabled, disabled and enabled again is queued twice; its second entry finds
        // it Started.
        if (!behaviour || !behaviour->running_ || behaviour->life_ == Behaviour::Life::Started) continue;
        // Set first, or Enlist would queue it again instead of listing it for its steps.
        behaviour->life_ = Behaviour::Life::Started;
        Enlist(*behaviour);
        behaviour->Notify(&Behaviour::OnStart);
    }
    waitingToStart_.clear();
}

template <class Notification>
void BehaviourLists::RunStep(Behaviour::Step step, Notification notify) {
    // Those that join during the pass wait for the next one.
    const std::vector<Behaviour*>& list = lists_[step];
    // If 3 are listed and a handler adds a fourth, count stays 3. Indexing still works after the
    // list has grown, where an iterator would not.
    for (size_t index = 0, count = list.size(); index < count; ++index) {
        Behaviour& behaviour = *list[index];
        if (behaviour.running_) Log::Guard(&behaviour, [&] { notify(behaviour); });
    }
}

void BehaviourLists::FixedStep() {
    RunStep(Behaviour::kFixedStep, [](Behaviour& behaviour) { behaviour.OnFixedStep(); });
}

void BehaviourLists::Update() {
    RunStep(Behaviour::kUpdate, [](Behaviour& behaviour) { behaviour.OnUpdate(); });
}

void BehaviourLists::LateUpdate() {
    RunStep(Behaviour::kLateUpdate, [](Behaviour& behaviour) { behaviour.OnLateUpdate(); });
}

template <class Notification>
void BehaviourLists::NotifyAllAwake(Notification notify) {
    for (const Ref<Behaviour> behaviour : AllActiveComponents<Behaviour>()) {
        // An earlier handler may have destroyed or deactivated this one since the search.
        if (!behaviour || behaviour->life_ == Behaviour::Life::Asleep || !behaviour->host().activeInHierarchy())
            continue;
        Log::Guard(behaviour, [&] { notify(*behaviour); });
    }
}

void BehaviourLists::Pause(bool paused) {
    NotifyAllAwake([paused](Behaviour& behaviour) { behaviour.OnPause(paused); });
}

void BehaviourLists::Quit() {
    NotifyAllAwake([](Behaviour& behaviour) { behaviour.OnQuit(); });
}

}  // namespace platform
