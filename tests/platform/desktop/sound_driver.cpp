#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// Tests make no sound, whatever the machine has; a test that wants another driver sets its own.
class DummySound : public testing::Environment {
public:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

[[maybe_unused]] const testing::Environment* const kDummySound = testing::AddGlobalTestEnvironment(new DummySound);

}  // namespace
