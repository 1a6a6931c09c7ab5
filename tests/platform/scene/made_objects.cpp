/*
 * During static initialization, appends a listener that destroys the engine objects each test
 * made.
 */
#include "tests/platform/scene/made_objects.h"

namespace platform::scene_test {
namespace {

[[maybe_unused]] const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new MadeObjectsOfEachTest);
    return true;
}();

}  // namespace
}  // namespace platform::scene_test
