#pragma once

#include <vector>

#include "platform/core/routine.h"
#include "platform/scene/scene_object.h"

namespace platform {

/// A component with a life cycle: override the notifications that it needs. Main thread only.
///
///     OnWake, then (OnEnable, OnStart the first time, the steps of each frame, OnDisable) any number of times,
///     OnDestroy
///
/// Inside any of them it is legal to add, reparent, activate, deactivate and destroy anything, this object included.
/// An exception is logged, and the others are still notified.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// True from just before `OnEnable` to just before `OnDisable`.
    bool isActiveAndEnabled() const { return running_ && host().activeInHierarchy(); }

    /// Runs the first step at once and the others as the routine's waits allow, until the object is deactivated or
    /// this is destroyed; disabling does not stop it. An exception that escapes is logged. To end it early, `Stop` the
    /// result. On an inactive object it logs an error and gives the null routine.
    Routine StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    /// Once, as soon as the object is active, enabled or not.
    virtual void OnWake() {}
    virtual void OnEnable() {}
    /// Once, in the first start phase that finds it enabled. The steps of the frame begin only after it.
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// Only if it has woken.
    virtual void OnDestroy() {}
    /// Its object or an ancestor has been given another parent. Only while it is active and enabled.
    virtual void OnParentChanged() {}
    /// These two reach every woken behaviour of an active object, enabled or not.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

private:
    friend class BehaviourLists;
    friend class SceneObject;

    enum Step : uint8_t { kFixedStep, kUpdate, kLateUpdate, kStepCount };

    // The steps of each frame. Reaching one of these defaults shows that the class has no use for the step, and takes
    // the behaviour off that step's list for good. They are private so that an override cannot call them by mistake.
    virtual void OnFixedStep() { Decline(kFixedStep); }
    virtual void OnUpdate() { Decline(kUpdate); }
    virtual void OnLateUpdate() { Decline(kLateUpdate); }
    void Decline(Step step);

    void Dismantle() final;
    Behaviour* AsBehaviour() final { return this; }

    void WakeIfDue();
    /// Sends whichever notifications are due. It looks only at the present state, so calls may nest in any order.
    void Settle();
    void Notify(void (Behaviour::*notification)());

    enum class Life : uint8_t { Asleep, Waking, Awake, Started };

    Life life_ = Life::Asleep;
    bool enabled_ = true;
    bool running_ = false;
    bool wantsStep_[kStepCount] = {true, true, true};
    bool listedForStep_[kStepCount] = {};
    std::vector<Routine> routines_;
};

}  // namespace platform
