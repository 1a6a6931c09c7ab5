#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "tests/platform/scene/made_objects.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace platform::scene_test {

/// Notes every notification as "object.what", then does whatever the test has set for it.
class Probe : public Behaviour {
public:
    static inline std::vector<std::string> trace;
    std::map<std::string, std::function<void()>> reactions;

private:
    void Note(const std::string& what) {
        trace.push_back(name() + "." + what);
        if (const auto reaction = reactions.find(what); reaction != reactions.end()) reaction->second();
    }

    void OnWake() override { Note("wake"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnQuit() override { Note("quit"); }
};

/// A scene that has had its first frame.
class SceneTest : public testing::Test {
protected:
    SceneTest() {
        // What the previous test's objects noted as they were destroyed.
        Probe::trace.clear();
        support::StartDrivenPlatform();
        support::RunFrames(1);
    }

    /// A frame too short for a fixed step.
    static void RunFrame() { support::RunFrames(1, 0); }

    static Ref<Probe> AddProbe(std::string name, Ref<Component> parent = {}) {
        return SceneObject::Create(std::move(name), parent ? parent->transform() : nullptr)->AddComponent<Probe>();
    }

    /// What has been noted since the last call, separated by blanks.
    static std::string TakeTrace() {
        std::string text;
        for (const std::string& entry : std::exchange(Probe::trace, {})) text += (text.empty() ? "" : " ") + entry;
        return text;
    }

    MadeObjects made;
    support::LogCapture log;
};

}  // namespace platform::scene_test
