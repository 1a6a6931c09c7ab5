#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/core/object.h"

namespace platform::scene_test {

/// Destroys, when it goes, every engine object made while it lived: what a test made, so that the next test of the
/// process meets none of it in its frames. Objects made before it stay. Main thread only.
///
/// Declare it before whatever the objects' handlers touch, so that those still stand while the objects end.
class MadeObjects {
public:
    MadeObjects() {
        for (const Ref<Object>& object : AllObjects<Object>())
            newestBefore_ = std::max(newestBefore_, object->instanceId());
    }

    ~MadeObjects() {
        // Oldest first, so that a tree goes from its root and its handlers run as they do when a scene is unloaded.
        for (const Ref<Object>& object : AllObjects<Object>()) {
            if (object && object->instanceId() > newestBefore_) DestroyImmediate(object);
        }
    }

    MadeObjects(const MadeObjects&) = delete;
    MadeObjects& operator=(const MadeObjects&) = delete;

private:
    int32_t newestBefore_ = 0;
};

/// The same around every test of a program, for the programs whose tests make objects in many ways: in fixtures, in
/// plain tests, through scripts and bundles.
class MadeObjectsOfEachTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { made_.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { made_.reset(); }

private:
    std::optional<MadeObjects> made_;
};

}  // namespace platform::scene_test
