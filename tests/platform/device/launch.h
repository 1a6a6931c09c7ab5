#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "platform/device/device.h"
#include "tests/support/temp_folder.h"

namespace platform {

/// Runs `checks` as one launch of the application would: in a process of its own, with `folder` as its persistent one.
template <class Checks>
void Launch(const support::TempFolder& folder, Checks checks) {
    const auto run = [&] {
        Device::SetPaths({.packed = {}, .data = {}, .persistent = folder.path()});
        checks();
        // The child's failures are printed by nobody else.
        const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result.total_part_count(); ++i) std::cerr << result.GetTestPartResult(i);
        std::_Exit(result.Failed());
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace platform
