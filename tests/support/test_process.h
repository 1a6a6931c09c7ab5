#pragma once

#include <functional>
#include <string>

#include "platform/device/device.h"

namespace support {

/// The platform as every test of a test program meets it. The program's own main starts it once, before the first
/// test: the platform's types registered, its clocks driven, and its paths set for good to two folders of the process,
/// `packedFolder()` (also the data path) and `persistentFolder()`. Before each test both folders are emptied, the wall
/// clock is set back to `kWallClock` (real time only goes forward), and the steps that the layers above add run, which
/// print what a previous test left queued in their logs. Main thread only.
///
/// So a test that keeps its binary passing run whole, shuffled or alone writes its files below these two folders,
/// reads times relative to the moment it began, and undoes the rest of what it did before it ends: its tweens, tasks,
/// tickers and listeners stopped or removed, its objects destroyed, the names it gives modules or scripts its own.
namespace TestProcess {

inline constexpr double kWallClock = 1'700'000'000;
/// In the environment of a child that `RunChild` (relaunch.h) starts: its clocks follow the system's, for a test of
/// the clocks themselves.
inline constexpr const char* kSystemClocks = "KELN_TEST_SYSTEM_CLOCKS";

const std::string& packedFolder();
const std::string& persistentFolder();
/// The paths that the process was started with.
platform::Device::Paths paths();

/// Adds a step that runs before every test, after the platform's own. For the test programs of the layers above.
void BeforeEachTest(std::function<void()> step);

/// True in a child of `InOwnProcess`.
bool setsItsOwnPaths();
/// For the program's main: starts the platform, and readies each test as above.
void Install();

}  // namespace TestProcess

/// Runs `checks` as one launch of the application would: in a new process, whose platform starts afresh with `paths`
/// as its folders. For a test that needs other paths than the process's, or the first start of a facility. The child
/// runs the test from its start once more, skipping other launches and ignoring what that part checks, and fails the
/// test when its own checks fail. So what a launch reads or leaves for the test lies below the process's two folders,
/// which the child shares (a `TempFolder()` made in the test is another folder in the child), and between two
/// launches the test only reads: what it changes there, it changes in a launch of its own.
void InOwnProcess(const platform::Device::Paths& paths, const std::function<void()>& checks);
/// The same with only a persistent folder.
void InOwnProcess(const std::string& persistentFolder, const std::function<void()>& checks);
/// The same in a process whose paths are not set yet.
void InOwnProcess(const std::function<void()>& checks);

}  // namespace support
