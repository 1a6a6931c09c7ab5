#pragma once

#include <vector>

#include "platform/scene/behaviour.h"

namespace platform {

/// Which behaviours get which notification of the frame, in the order in which they were enabled. For the frame loop.
/// Main thread only.
///
/// A behaviour that stops running is skipped at once but stays listed until `Sweep`, so handlers never change a list
/// under a pass, and one that is switched off and on again within a frame keeps its turn.
class BehaviourLists {
public:
    static BehaviourLists& Get();

    /// The behaviour has begun to run.
    void Enlist(Behaviour& behaviour);
    /// Some behaviour has stopped running, or has declined a step.
    void NoteDeparture() { needsSweep_ = true; }
    /// Must come right before memory is reclaimed: the lists hold plain pointers.
    void Sweep();

    /// Starts those that are due, and those that they enable.
    void Start();
    void FixedStep();
    void Update();
    void LateUpdate();

    void Pause(bool paused);
    void Quit();

private:
    template <class Notification>
    void RunStep(Behaviour::Step step, Notification notify);
    template <class Notification>
    void NotifyAllAwake(Notification notify);

    std::vector<Ref<Behaviour>> waitingToStart_;
    std::vector<Behaviour*> lists_[Behaviour::kStepCount];
    bool needsSweep_ = false;
};

}  // namespace platform
