/*
 * Starts GoogleMock, installs the shared test process, then runs the tests.
 */
#include <gmock/gmock.h>

#include "tests/support/test_process.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    support::TestProcess::Install();
    return RUN_ALL_TESTS();
}
