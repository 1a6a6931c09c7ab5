/*
 * Checks the order in which notifications, routines and engine hooks run over the life of a
 * behaviour, a frame and the engine. A probe adds "name.event" to a shared trace and then runs the
 * reaction stored for that event. TakeTrace returns the trace and empties it, so tests call it
 * after their setup to see only what follows. The last test lets random handlers act on everything
 * and checks each probe's history against rules instead of a fixed string.
 */
#include <random>

#include "platform/core/error.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "tests/platform/scene/hook_listener.h"
#include "tests/platform/scene/scene_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace platform::scene_test {
namespace {

using testing::ElementsAre;
using LifeCycle = SceneTest;

// Takes a function rather than a Wait, so that each round makes a fresh one. The wait comes before
// the note, so starting the routine adds nothing to the trace.
Routine NoteAtEveryPoint(Wait (*wait)(), std::string what) {
    for (;;) {
        co_yield wait();
        Probe::trace.push_back(what);
    }
}

TEST_F(LifeCycle, AFrameRunsInOrder) {
    // Fixed steps keep their phase from the process's first frame, so the count in a frame is exact only in a launch of
    // its own.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        using enum Engine::FrameHook;
        // Listed in the reverse of the order in which they run, so that the trace cannot come out
        // right through registration order alone.
        const std::pair<Engine::FrameHook, const char*> hooks[] = {
            {Draw, "draw"},           {GraphicRebuild, "rebuild"},
            {Layout, "layout"},       {BeforeCanvas, "before-canvas"},
            {Animation, "animation"}, {Input, "input"}};
        const Ref<Probe> old = AddProbe("old");
        // Gets old.start out of the way, so that only `new` starts in the measured frame.
        RunFrame();
        std::vector<std::unique_ptr<HookListener>> listeners;
        for (const auto& [hook, name] : hooks) {
            listeners.push_back(std::make_unique<HookListener>(hook, [name = name] { Probe::trace.push_back(name); }));
        }
        old->StartRoutine(NoteAtEveryPoint(&Wait::EndOfFrame, "end-routine"));
        old->StartRoutine(NoteAtEveryPoint(&Wait::Frame, "routine"));
        old->StartRoutine(NoteAtEveryPoint(&Wait::FixedStep, "fixed-routine"));
        // Destroy waits for the end of the frame: `new` still starts and updates, and goes after
        // the end-of-frame routine. It gets no fixed step, since those come before its start.
        Destroy(AddProbe("new")->sceneObject());
        TakeTrace();

        // Long enough for two fixed steps, which shows that the fixed part repeats as a whole,
        // routine included.
        support::RunFrames(1, 0.045);
        EXPECT_EQ(
            TakeTrace(),
            "input old.fixed fixed-routine old.fixed fixed-routine new.start old.update new.update routine animation "
            "old.late new.late before-canvas layout rebuild draw end-routine new.disable new.destroy");
    });
}

TEST_F(LifeCycle, StartHooksSurroundTheFirstSceneAndSurviveAFailure) {
    using enum Engine::StartHook;
    const HookListener after(AfterFirstScene, [] { Probe::trace.push_back("after"); });
    // Added to the hook ahead of `before`, so the trace shows that listeners after a throwing one
    // are still called.
    const HookListener broken(BeforeFirstScene, [] { throw Error("broken hook"); });
    const HookListener before(BeforeFirstScene, [] { Probe::trace.push_back("before"); });
    const HookListener registration(SubsystemRegistration, [] { Probe::trace.push_back("register"); });
    Engine::Start([] { AddProbe("first"); });

    EXPECT_EQ(TakeTrace(), "register before first.wake first.enable after");
    EXPECT_THAT(log.messages(LogType::Exception), ElementsAre("broken hook"));
}

TEST_F(LifeCycle, WakingWaitsForTheObjectButNotForEnabled) {
    const Ref<SceneObject> top = SceneObject::Create("a");
    top->SetActive(false);
    const Ref<Probe> a = top->AddComponent<Probe>();
    const Ref<Probe> b = AddProbe("b", a);
    const Ref<Probe> never = AddProbe("never", a);
    a->setEnabled(false);
    never->sceneObject()->SetActive(false);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "");

    // a is disabled but wakes with its object; `never` is inactive itself and does not wake even
    // now. Both wakes come before the enable.
    top->SetActive(true);
    EXPECT_EQ(TakeTrace(), "a.wake b.wake b.enable");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "b.start b.update b.late");

    b->setEnabled(false);
    b->setEnabled(true);
    // a is enabled only now, so it updates after b although it was created first. b does not start
    // a second time.
    a->setEnabled(true);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "b.disable b.enable a.enable a.start b.update a.update b.late a.late");

    // Both disables come before the first destroy. `never` leaves no trace, since it has not
    // woken.
    DestroyImmediate(top);
    EXPECT_EQ(TakeTrace(), "a.disable b.disable a.destroy b.destroy");
    EXPECT_FALSE(a || b || never);
}

TEST_F(LifeCycle, ABehaviourMayDestroyItsOwnObjectInAnyNotification) {
    // Each trace runs up to the event whose handler destroys the object, then adds what is still
    // due. In the wake case that is destroy alone, because the probe was not yet enabled.
    const std::pair<const char*, const char*> cases[] = {
        {"wake", "a.wake a.destroy"},
        {"enable", "a.wake a.enable a.disable a.destroy"},
        {"start", "a.wake a.enable a.start a.disable a.destroy"},
        {"update", "a.wake a.enable a.start a.update a.disable a.destroy"},
        {"late", "a.wake a.enable a.start a.update a.late a.disable a.destroy"},
        {"disable", "a.wake a.enable a.start a.update a.late a.disable a.destroy"},
        {"destroy", "a.wake a.enable a.start a.update a.late a.disable a.destroy"},
    };
    for (const auto& [when, expected] : cases) {
        // A template does not wake, so the reaction is in place before Take puts the object into
        // the scene and wakes it.
        const Ref<SceneObject> object = SceneObject::CreateTemplate("a");
        const Ref<Probe> probe = object->AddComponent<Probe>();
        // The raw pointer is needed because a Ref to the destroyed probe reads as empty.
        probe->reactions[when] = [object, self = probe.get()] {
            DestroyImmediate(object);
            EXPECT_EQ(self->name(), "a");  // its memory is still there
        };
        Scene::Active()->Take(object);
        RunFrame();
        // Brings on the last two cases, where the frame itself destroys nothing; in the others the
        // probe is already gone. The extra frame would reveal a notification that comes late or
        // twice.
        DestroyImmediate(probe);
        RunFrame();
        EXPECT_EQ(TakeTrace(), expected) << when;
        EXPECT_FALSE(object) << when;
    }
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

TEST_F(LifeCycle, AChildCanBeRescuedFromADyingParent) {
    const Ref<Probe> parent = AddProbe("parent");
    const Ref<Probe> child = AddProbe("child", parent);
    const Ref<Probe> other = AddProbe("other", parent);
    // All three are disabled by now. Moved out from under the dying parent, `child` is enabled
    // again at once and spared, while the destruction goes on with `other`.
    parent->reactions["destroy"] = [=] { child->transform()->SetParent(nullptr); };
    // The parent has already had its destroy notification, yet references to it still hold here.
    other->reactions["destroy"] = [=] { EXPECT_TRUE(other->GetComponentInParent<Probe>() && parent); };
    TakeTrace();

    DestroyImmediate(parent->sceneObject());
    EXPECT_EQ(TakeTrace(), "parent.disable child.disable other.disable parent.destroy child.enable other.destroy");
    EXPECT_THAT(Scene::Active()->roots(), ElementsAre(child->sceneObject()));
}

TEST_F(LifeCycle, AChildRescuedAfterItsSceneHasGoneLivesOnInTheNextOne) {
    const Ref<Probe> parent = AddProbe("parent");
    const Ref<Probe> child = AddProbe("child", parent);
    parent->reactions["destroy"] = [=] {
        // The child's old scene is gone when it is detached, so it has to join the active scene
        // instead.
        Scene::Load("next");
        child->transform()->SetParent(nullptr);
    };
    DestroyImmediate(parent->sceneObject());
    EXPECT_TRUE(child->isActiveAndEnabled());
    EXPECT_EQ(child->sceneObject()->scene()->name(), "next");
}

TEST_F(LifeCycle, OneThatIsSwitchedOffAndOnKeepsItsOneUpdate) {
    const Ref<Probe> a = AddProbe("a");
    const Ref<Probe> b = AddProbe("b");
    RunFrame();
    // Toggling b must neither cost it its update nor give it a second one: a does it before b's
    // turn, b itself after its own update has begun.
    a->reactions["update"] = b->reactions["update"] = [=] {
        b->setEnabled(false);
        b->setEnabled(true);
    };
    TakeTrace();
    RunFrame();
    EXPECT_EQ(TakeTrace(), "a.update b.disable b.enable b.update b.disable b.enable a.late b.late");
}

TEST_F(LifeCycle, AnExceptionIsLoggedAndTheFrameGoesOn) {
    const Ref<Probe> a = AddProbe("a");
    AddProbe("b");
    // A frame inside a frame is refused with an exception, which serves as the failure here.
    a->reactions["update"] = [] { Engine::RunFrame(); };
    TakeTrace();
    RunFrame();
    EXPECT_EQ(TakeTrace(), "a.start b.start a.update b.update a.late b.late");
    EXPECT_THAT(log.messages(LogType::Exception), ElementsAre("A frame is already running"));
}

TEST_F(LifeCycle, PausingAndQuittingNotifyAndSaveThePreferences) {
    // Shutting down is for good, so it happens in a launch of its own.
    const support::TempFolder folder(support::TestProcess::persistentFolder() + "/launch");
    support::InOwnProcess(folder.path(), [&] {
        const Ref<Probe> service = AddProbe("service");
        KeepAcrossScenes(service->sceneObject());
        AddProbe("off")->setEnabled(false);
        AddProbe("hidden")->sceneObject()->SetActive(false);
        // Written inside the notification, so finding it in the file shows that saving comes after
        // the handlers have run.
        service->reactions["pause"] = [] { Preferences::SetString("state", "paused"); };
        service->reactions["destroy"] = [] { Preferences::SetString("state", "ended"); };
        TakeTrace();

        Engine::SetPaused(true);
        // The second call changes nothing and so notifies nobody. `off` is told although disabled;
        // `hidden` is not, being inactive.
        Engine::SetPaused(true);
        EXPECT_EQ(TakeTrace(), "service.pause off.pause");
        EXPECT_THAT(folder.Read(folder.Files().at(0)), testing::HasSubstr("paused"));

        // The persistent scene goes last, so a service outlives the ordinary objects. `off` and
        // `hidden` get no disable, as neither was running.
        Engine::Shutdown();
        EXPECT_EQ(TakeTrace(), "service.quit off.quit off.destroy hidden.destroy service.disable service.destroy");
        EXPECT_THAT(folder.Read(folder.Files().at(0)), testing::HasSubstr("ended"));
        EXPECT_THAT(AllObjects<Object>(), testing::IsEmpty());
    });
}

TEST_F(LifeCycle, AnIdleFrameAllocatesNothing) {
    struct Busy : Behaviour {
        // Rises by one in each frame, so the 13 below also proves that the update ran in all 3 +
        // 10 frames.
        void OnUpdate() override { transform()->setLocalPosition(transform()->position() + Vector3::kUp); }
        Routine Loop() {
            for (;;) co_yield Wait::Seconds(0.01);
        }
    };
    const Ref<Busy> busy = SceneObject::Create("busy")->AddComponent<Busy>();
    busy->StartRoutine(busy->Loop());
    const HookListener draw(Engine::FrameHook::Draw, [] {});
    // The first frames may allocate, so the counter is created only after them.
    support::RunFrames(3);

    const support::AllocationCounter allocations;
    support::RunFrames(10);
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(busy->transform()->position().y, 13);
}

/// Handlers that do anything at all to anything, in every notification.
class Mayhem {
public:
    Mayhem() = default;
    // The probes outlive the test's frame, and must not act for it when they end.
    ~Mayhem() {
        for (const Ref<Probe>& probe : probes_) {
            if (probe) probe->reactions.clear();
        }
    }
    Mayhem(const Mayhem&) = delete;
    Mayhem& operator=(const Mayhem&) = delete;

    void RunFrame() {
        // Handlers set off further handlers, and this budget ends the chain. At zero, outside a
        // frame, they do nothing.
        actionsLeft_ = 40;
        for (int turn = 0; turn < 4; ++turn) Act();
        support::RunFrames(1);
        actionsLeft_ = 0;
    }

private:
    void Act() {
        if (--actionsLeft_ < 0) return;
        const Ref<Probe> target = Pick();
        const Ref<Probe> other = Pick();
        // Without a target the only choice is to spawn, so an empty world fills up again. With
        // one, 3 in 12 actions spawn and 2 in 12 (10 and 11) reparent.
        switch (target ? random_() % 12 : 0) {
            case 0:
            case 1:
            case 2:
                Spawn(other);
                break;
            case 3:
                target->sceneObject()->SetActive(!target->sceneObject()->activeSelf());
                break;
            case 4:
                target->setEnabled(!target->enabled());
                break;
            case 5:
                DestroyImmediate(target->sceneObject());
                break;
            case 6:
                DestroyImmediate(target);
                break;
            case 7:
                Destroy(target->sceneObject());
                break;
            case 8:
                KeepAcrossScenes(target->sceneObject());
                break;
            case 9:
                // Happens in 1 of 12 * 16 = 192 actions that have a target, since a load destroys
                // whatever is not kept.
                if (random_() % 16 == 0) Scene::Load("next");
                break;
            default:
                if (!other) target->transform()->SetParent(nullptr);
                // Moving an object below its own descendant would throw, and the test expects an
                // empty log.
                if (other && !other->transform()->IsChildOf(target->transform()))
                    target->transform()->SetParent(other->transform());
        }
    }

    Ref<Probe> Pick() {
        // A Ref to a destroyed probe equals nullptr, so this drops the dead. The index may fall
        // one past the end, which means no probe: with three alive, one pick in four is empty.
        std::erase(probes_, nullptr);
        const size_t index = random_() % (probes_.size() + 1);
        return index < probes_.size() ? probes_[index] : nullptr;
    }

    void Spawn(Ref<Probe> parent) {
        // The running number gives every probe its own name, by which the test later separates the
        // histories.
        const Ref<SceneObject> object = SceneObject::CreateTemplate(std::to_string(++spawned_));
        probes_.push_back(object->AddComponent<Probe>());
        for (const char* when : {"wake", "enable", "start", "fixed", "update", "late", "disable", "destroy"}) {
            probes_.back()->reactions[when] = [this] {
                if (random_() % 3 == 0) Act();
            };
        }
        // Has to come last: joining an active hierarchy wakes the probe, whose handlers may spawn
        // others, and probes_.back() would then be a different probe.
        parent ? object->transform()->SetParent(parent->transform()) : Scene::Active()->Take(object);
    }

    // The fixed seed gives the same random sequence in every run, so that a failure can be
    // repeated.
    std::mt19937 random_{7};
    std::vector<Ref<Probe>> probes_;
    int spawned_ = 0;
    int actionsLeft_ = 0;
};

/// Whether one behaviour's notifications, so far, are in a legal order; `running` is its state after them.
bool IsLegalHistory(const std::vector<std::string>& history, bool& running) {
    bool started = false;
    running = false;
    for (size_t index = 0; index < history.size(); ++index) {
        const std::string& what = history[index];
        if ((what == "wake") != (index == 0)) return false;
        if (what == "enable" || what == "disable") {
            // std::exchange stores the new state and returns the old one. If they are equal, the
            // same switch came twice in a row.
            if (std::exchange(running, what == "enable") == (what == "enable")) return false;
        } else if (what == "destroy") {
            if (running || index + 1 != history.size()) return false;
        } else if (what != "wake") {
            // The remaining events need a running behaviour, with start first and only once. An
            // update before start compares false with false and a second start true with true, so
            // equality means an illegal order.
            if (!running || std::exchange(started, true) == (what == "start")) return false;
        }
    }
    return true;
}

TEST_F(LifeCycle, NotificationsStayInOrderWhateverTheHandlersDo) {
    Mayhem mayhem;
    for (int frame = 0; frame < 400; ++frame) mayhem.RunFrame();

    std::map<std::string, std::vector<std::string>> histories;
    // Splits an entry such as "12.update" at the dot into the name 12 and the event update.
    for (const std::string& entry : Probe::trace)
        histories[entry.substr(0, entry.find('.'))].push_back(entry.substr(entry.find('.') + 1));
    std::map<std::string, Ref<Probe>> survivors;
    for (const Ref<Probe> probe : AllObjects<Probe>()) survivors[probe->name()] = probe;
    // Guards against a run in which too little happened for the checks below to mean much.
    ASSERT_GT(histories.size(), 500u);

    for (const auto& [name, history] : histories) {
        bool running = false;
        ASSERT_TRUE(IsLegalHistory(history, running)) << testing::PrintToString(history);
        // For a destroyed probe operator[] adds an empty Ref, which has to coincide with a history
        // ending in destroy.
        const Ref<Probe> probe = survivors[name];
        ASSERT_EQ(history.back() == "destroy", !probe) << name;
        // What the probe was last told must agree with its actual state.
        ASSERT_EQ(running, probe && probe->enabled() && probe->sceneObject()->activeInHierarchy()) << name;
    }
    for (const Ref<SceneObject> object : AllObjects<SceneObject>()) {
        const Ref<Transform> parent = object->transform()->parent();
        ASSERT_TRUE(object->scene());
        ASSERT_EQ(object->activeInHierarchy(),
                  object->activeSelf() && (!parent || parent->sceneObject()->activeInHierarchy()));
    }
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

}  // namespace
}  // namespace platform::scene_test
