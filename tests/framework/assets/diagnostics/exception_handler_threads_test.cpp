/*
 * Checks the capture of errors when they are logged off the main thread. Entries from workers are
 * queued at once, but the scene lookup, the hotfix callback and the flush are left to the main
 * thread, which the tests move on by running frames, updating the coroutine tasks or disabling the
 * handler. One test holds a listener in the middle of its call to see that removing it waits.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "framework/assets/diagnostics/exception_handler.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/thread.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/scene/scene_object.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/support/driven_frames.h"
#include "tests/support/temp_folder.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class CaptureThreads : public testing::Test {
protected:
    CaptureThreads() {
        support::StartDrivenPlatform();
        FileTools::Start();
        // The storage stays at its default, with which these tests find their entries in a file.
        handler = SceneObject::Create("errors")->AddComponent<ExceptionHandler_Dll>();
    }
    // A handler listens to the log for as long as it lives.
    ~CaptureThreads() override {
        if (handler) DestroyImmediate(Ref<Object>(handler->sceneObject()));
    }

    // Joining at once means the entry has been logged by the time this returns, though from
    // another thread.
    static void OnWorker(std::string message) {
        std::thread([message] { Log::Write(LogType::Error, message, ""); }).join();
    }

    std::string LogText() {
        const std::vector<std::string> files = folder.Files();
        return files.empty() ? "" : folder.Read(files.front());
    }

    const support::TempFolder& folder = PersistentFolder();
    Ref<ExceptionHandler_Dll> handler;
};

TEST_F(CaptureThreads, AWorkersEntryWaitsForAMainThreadEntry) {
    OnWorker("from a worker");
    // A worker's entry does not schedule a flush, so three frames leave it queued. The next
    // main-thread entry does, and that flush writes both.
    support::RunFrames(3);
    EXPECT_EQ(LogText(), "");
    Log::Write(LogType::Error, "from the main thread", "");
    support::RunFrames(1);
    EXPECT_THAT(LogText(), HasSubstr("[message]: from a worker\n"));
    EXPECT_THAT(LogText(), HasSubstr("[message]: from the main thread\n"));
}

TEST_F(CaptureThreads, DisablingFlushesAndTheSceneIsAskedForOnTheMainThread) {
    std::vector<bool> askedOnMain;
    ExceptionHandler_Dll::setSceneInfoRetriever([&askedOnMain] {
        askedOnMain.push_back(IsMainThread());
        return std::string("arena");
    });
    OnWorker("from a worker");
    handler->setEnabled(false);
    EXPECT_THAT(LogText(), HasSubstr("[message]: from a worker\n[scene]: arena\n"));
    // One question for one entry, on the main thread: the worker left the scene open and the flush
    // filled it in.
    EXPECT_THAT(askedOnMain, ElementsAre(true));
    ExceptionHandler_Dll::setSceneInfoRetriever({});
}

TEST_F(CaptureThreads, AHotfixCallbackRunsOnTheMainThread) {
    std::vector<std::string> taken;
    ExceptionHandler_Dll::setHotfixCallback([&taken](std::string condition, std::string, LogType) {
        taken.push_back(condition + (IsMainThread() ? " on main" : " elsewhere"));
    });
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) workers.emplace_back([i] { Log::Write(LogType::Error, "w" + std::to_string(i), ""); });
    for (std::thread& worker : workers) worker.join();
    // The workers have ended, yet their calls still wait for the main thread's next update. The
    // order among four threads is not fixed, so the check below ignores it.
    EXPECT_THAT(taken, IsEmpty());
    CoroutineTask::Update();
    EXPECT_THAT(taken, testing::UnorderedElementsAre("w0 on main", "w1 on main", "w2 on main", "w3 on main"));
    ExceptionHandler_Dll::setHotfixCallback({});
    EXPECT_EQ(LogText(), "");
}

TEST_F(CaptureThreads, RemovingAListenerWaitsForItsCallUnderWay) {
    std::atomic<bool> entered = false, release = false, returned = false;
    // `entered` tells that the call is under way, `release` lets it go on, and `returned` is set
    // as its last act.
    const ExceptionHandler_Dll::LogCallback slow([&](std::string_view, std::string_view, LogType) {
        entered = true;
        while (!release) std::this_thread::yield();
        returned = true;
    });
    ExceptionHandler_Dll::logCallback().AddListener(slow);
    // What a component's listener points to goes as soon as the removal returns, as `OnDestroy` lets it.
    std::thread worker([] { ExceptionHandler_Dll::InvokeLog("slow", "", LogType::Error); });
    while (!entered) std::this_thread::yield();
    std::atomic<bool> removing = false, removed = false, returnedFirst = false;
    std::thread remover([&] {
        removing = true;
        ExceptionHandler_Dll::logCallback().RemoveListener(slow);
        // Read right after the removal: it is true if the listener's call had ended by then.
        returnedFirst = returned.load();
        removed = true;
    });
    while (!removing) std::this_thread::yield();
    // This gives a removal that does not wait time to come back early. The loop needs its limit,
    // because a removal that does wait cannot return until `release` is set below.
    for (int i = 0; i < 10000 && !removed; ++i) std::this_thread::yield();
    release = true;
    remover.join();
    worker.join();
    EXPECT_TRUE(returnedFirst);
}

TEST_F(CaptureThreads, AnotherComponentStillCapturesWhenOneGoes) {
    const Ref<SceneObject> other = SceneObject::Create("other errors");
    other->AddComponent<ExceptionHandler_Dll>();
    // Destroying one component must not end the capture of the fixture's own handler.
    DestroyImmediate(Ref<Object>(other));
    Log::Write(LogType::Error, "after one went", "");
    support::RunFrames(1);
    EXPECT_THAT(LogText(), HasSubstr("[message]: after one went\n"));
}

}  // namespace
}  // namespace keln
