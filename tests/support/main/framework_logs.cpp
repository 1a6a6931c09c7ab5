#include "framework/foundation/runtime/global_logger.h"
#include "tests/support/test_process.h"

namespace {

// The framework queues its log lines until a tick; what one test queued is printed before the next begins, so that
// no test meets another's lines.
[[maybe_unused]] const bool kReleased = [] {
    support::TestProcess::BeforeEachTest([] { keln::GlobalLogger::Release(); });
    return true;
}();

}  // namespace
