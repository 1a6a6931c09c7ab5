/*
 * Checks what happens while bundles and assets load in the background, with the timing under the
 * test's control. The fixture limits the pool to one thread and blocks it, so requests queue up
 * until the gate opens. Tests change files, memory or bundles during that pause, then finish the
 * requests and look at the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "platform/content/text_asset.h"
#include "platform/core/thread_pool.h"
#include "platform/scene/behaviour.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using support::BundleBytes;

class BackgroundLoad : public testing::Test {
protected:
    /// The pool has one thread, which is busy until `Finish`.
    BackgroundLoad() {
        support::StartDrivenPlatform();
        ThreadPool::setMaxThreads(1);
        // The task holds its own share of the future, so it can go on waiting after the promise in
        // the fixture has been replaced.
        ThreadPool::Run([gate = gate_.get_future().share()] { gate.wait(); });
    }

    // Replacing the promise destroys the old one without a value, which makes its future ready and
    // ends the wait. Opening the gate again does no harm, and the fixture's destructor opens it
    // too.
    void OpenGate() { gate_ = {}; }
    void Finish(const LoadRequest& request) {
        OpenGate();
        // No frames run in this loop, so a request has to complete through polling alone. Progress
        // may pause but must not go back.
        for (float last = 0; !request.isDone(); std::this_thread::yield()) {
            const float now = request.progress();
            EXPECT_LE(std::exchange(last, now), now);
        }
        EXPECT_EQ(request.progress(), 1);
    }

    support::TempFolder folder;
    support::LogCapture log;

private:
    std::promise<void> gate_;
};

TEST_F(BackgroundLoad, FileIsReadOnThePoolWhileARoutineWaits) {
    // The file does not exist yet. It is written after the frames below, so reading it at the call
    // would fail.
    const std::shared_ptr<BundleRequest> request = Bundle::OpenFileAsync(folder.PathOf("late"));
    std::string seen;
    // The request and the text pointer are parameters because a coroutine keeps its own copies of
    // parameters, not of a lambda's captures.
    const auto wait = [](std::shared_ptr<BundleRequest> opening, std::string* text) -> Routine {
        co_yield Wait::Until(opening);
        *text = opening->bundle()->Load<TextAsset>("a.txt")->text();
    };
    struct Runner : Behaviour {};
    SceneObject::Create("runner")->AddComponent<Runner>()->StartRoutine(wait(request, &seen));
    support::RunFrames(3);
    EXPECT_FALSE(request->isDone() || request->bundle());
    EXPECT_EQ(request->progress(), 0);

    folder.Write("late", BundleBytes({{"a.txt", "one"}}));
    // The loop that follows also stops at a log line, so a failed load ends the test instead of
    // hanging it.
    OpenGate();
    while (seen.empty() && log.lines().empty()) support::RunFrames(1);
    EXPECT_EQ(seen, "one");
}

TEST_F(BackgroundLoad, MemoryIsCopiedAtTheCallAndFailuresGiveNone) {
    std::string bytes = BundleBytes({{"a.txt", "one"}});
    // Both the bytes and the returned request are gone after this statement. The bundle must not
    // turn up among the open ones at the end.
    Bundle::OpenMemoryAsync(AsBytes(BundleBytes({}, "abandoned")));
    const auto first = Bundle::OpenMemoryAsync(AsBytes(bytes));
    const auto sameName = Bundle::OpenMemoryAsync(AsBytes(bytes));
    // Wipes the source while two requests wait. The first still opens with its contents, so the
    // bytes were copied at the call; the request made next copies zeros and fails.
    std::ranges::fill(bytes, 0);
    const auto damaged = Bundle::OpenMemoryAsync(AsBytes(bytes));
    const auto missing = Bundle::OpenFileAsync(folder.PathOf("absent"));

    Finish(*first);
    EXPECT_EQ(first->bundle()->Load<TextAsset>("a.txt")->text(), "one");
    for (const auto& failed : {sameName, damaged, missing}) {
        Finish(*failed);
        EXPECT_FALSE(failed->bundle());
    }
    // One line each for the name already open, the damaged bytes and the missing file.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(Bundle::AllOpen(), std::vector{first->bundle()});
}

TEST_F(BackgroundLoad, EntryIsDecodedOffTheMainThreadAndBuiltOnceOnIt) {
    // Once in a process, as at the start of the client.
    [[maybe_unused]] static const bool registered = [] {
        // The decoder returns the id of its thread, and the builder compares that with its own, so
        // the asset's text tells whether the two steps ran on different threads.
        RegisterAssetKind<std::thread::id>(
            {".who"}, [](ByteSpan) { return std::this_thread::get_id(); },
            [](AssetEntry& entry, std::thread::id decoder) {
                entry.Add(Create<TextAsset>(decoder == std::this_thread::get_id() ? "same thread" : "another thread"));
            });
        return true;
    }();
    const Ref<Bundle> bundle = support::BundleOf({{"a.who", ""}, {"bad.prefab", "{"}});
    const auto first = bundle->LoadAsync("a.who", TypeOf<TextAsset>());
    const auto second = bundle->LoadAsync("a.who", TypeOf<TextAsset>());
    const auto bad = bundle->LoadAsync("bad.prefab", TypeOf<SceneObject>());
    EXPECT_FALSE(first->asset());

    // This request was queued last on a single thread, so the entry before it has been decoded by
    // the time it is done.
    Finish(*bad);
    EXPECT_FALSE(bad->asset());
    EXPECT_TRUE(log.lines().at(0).message.starts_with("bad.prefab: "));
    EXPECT_EQ(first->asset().As<TextAsset>()->text(), "another thread");
    EXPECT_EQ(second->asset(), first->asset());
    // The entry is already loaded, so a new request has its asset at once.
    EXPECT_EQ(bundle->LoadAsync("a.who", TypeOf<TextAsset>())->asset(), first->asset());
}

TEST_F(BackgroundLoad, BundleUnloadedMeanwhileGivesNone) {
    const Ref<Bundle> bundle = support::BundleOf({{"a.prefab", "{}"}});
    const auto request = bundle->LoadAsync("a.prefab", TypeOf<SceneObject>());
    bundle->Unload();
    // Lets a frame pass while the entry still waits for the pool, so the request meets the
    // unloaded bundle both before and after the gate opens.
    support::RunFrames(1);
    Finish(*request);
    EXPECT_FALSE(request->asset());
    EXPECT_TRUE(AllObjects<SceneObject>().empty() && log.lines().empty());
}

}  // namespace
}  // namespace platform
