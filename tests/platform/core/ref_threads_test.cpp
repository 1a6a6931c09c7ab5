/*
 * Has a worker thread log and poll a Ref while the main thread renames the object, enlarges the
 * table and destroys everything.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {

struct Token : Object {};

TEST(RefThreads, AWorkerWatchesAnObjectWhileTheTableGrowsAndIsReused) {
    const Ref<Token> watched = Create<Token>();
    std::jthread worker([watched] {
        Log::Info("watching", watched);
        while (watched) std::this_thread::yield();
    });

    watched->setName("renamed meanwhile");
    // Destroy is deferred, so these objects pile up over three pages of slots until the frame
    // runs.
    for (uint32_t count = 0; count < 3 * detail::kSlotsPerPage; ++count) Destroy(Create<Token>());
    Destroy(watched);
    Engine::RunFrame();
    const Ref<Token> successor = Create<Token>();
    // The worker's loop ends once it sees the reference dead, so a missed destruction would hang
    // here.
    worker.join();
    EXPECT_TRUE(successor && !watched);
}

}  // namespace
}  // namespace platform
