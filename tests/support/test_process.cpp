#include "tests/support/test_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/device/clock.h"
#include "platform/register_types.h"

namespace support {
namespace TestProcess {
namespace {

namespace fs = std::filesystem;

struct State {
    std::string root;
    std::string packed;
    std::string persistent;
    std::vector<std::function<void()>> steps;
    /// A child of `InOwnProcess`.
    bool launched = false;
};

State& GetState() {
    // Never freed: a test's worker may still read the folders' names while the process ends.
    static auto& state = *new State;
    return state;
}

/// What a child started by `InOwnProcess` finds in its parent's launch file: the parent's root, then whether paths are
/// set and which, a line each.
struct Inherited {
    std::string root;
    std::optional<platform::Device::Paths> paths;
};

std::string Encode(const std::optional<platform::Device::Paths>& paths) {
    std::string text = GetState().root + "\n";
    if (paths) text += "set\n" + paths->packed + "\n" + paths->data + "\n" + paths->persistent + "\n";
    return text;
}

/// A file rather than the environment, which a thread of the test may be reading while it spawns a peer.
std::string LaunchFile(pid_t parent) {
    return (fs::temp_directory_path() / ("keln-test-launch-" + std::to_string(parent))).string();
}

std::optional<Inherited> Decode(const std::string& file) {
    std::ifstream text(file);
    if (!text) return std::nullopt;
    std::stringstream lines;
    lines << text.rdbuf();
    Inherited inherited;
    std::getline(lines, inherited.root);
    std::string set;
    if (std::getline(lines, set) && set == "set") {
        platform::Device::Paths paths;
        std::getline(lines, paths.packed);
        std::getline(lines, paths.data);
        std::getline(lines, paths.persistent);
        inherited.paths = std::move(paths);
    }
    return inherited;
}

void Empty(const std::string& folder) {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
    // A test may have held the folder itself as a `TempFolder`, which removes it.
    fs::create_directories(folder, ignored);
}

/// The parent of a launch reads the child's end of a pipe until no process holds it, so a peer that the child starts
/// and that outlives it would keep the parent waiting: the child's end is closed in whatever it starts.
void KeepThePipeFromPeers() {
    // "file|line|index|descriptor"
    const std::string flag = GTEST_FLAG_GET(internal_run_death_test);
    const size_t last = flag.rfind('|');
    if (last == std::string::npos) return;
    const int descriptor = std::atoi(flag.c_str() + last + 1);
    const int flags = fcntl(descriptor, F_GETFD);
    if (flags >= 0) fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
}

class Platform : public testing::Environment {
public:
    void SetUp() override {
        State& state = GetState();
        // A death test's child is told so on its command line; only those of `InOwnProcess` find a launch file.
        std::optional<Inherited> inherited;
        if (!GTEST_FLAG_GET(internal_run_death_test).empty()) inherited = Decode(LaunchFile(getppid()));
        if (inherited) {
            state.launched = true;
            state.root = inherited->root;
            KeepThePipeFromPeers();
        } else {
            state.root = (fs::temp_directory_path() / "keln-test-XXXXXX").string();
            if (!mkdtemp(state.root.data())) throw std::runtime_error("cannot create " + state.root);
        }
        state.packed = state.root + "/packed";
        state.persistent = state.root + "/persistent";
        fs::create_directories(state.packed);
        fs::create_directories(state.persistent);
        platform::RegisterTypes();
        if (!std::getenv(kSystemClocks)) platform::Clock::Drive(kWallClock);
        if (!inherited) {
            platform::Device::SetPaths(paths());
        } else if (inherited->paths) {
            platform::Device::SetPaths(*inherited->paths);
        }
    }

    void TearDown() override {
        // The parent's folders outlive its children.
        if (setsItsOwnPaths()) return;
        std::error_code ignored;
        fs::remove_all(GetState().root, ignored);
    }
};

class EachTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        // A child runs its one test in what its parent left.
        if (setsItsOwnPaths()) return;
        State& state = GetState();
        Empty(state.packed);
        Empty(state.persistent);
        if (!std::getenv(kSystemClocks)) platform::Clock::Drive(kWallClock);
        for (const std::function<void()>& step : state.steps) step();
    }
};

void RunChild(const std::optional<platform::Device::Paths>& paths, const std::function<void()>& checks) {
    const auto run = [&] {
        // What the test checked on its way here were its parent's checks, of a later state.
        const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
        const int earlier = result.total_part_count();
        checks();
        // The child's failures are printed by nobody else.
        bool failed = false;
        for (int i = earlier; i < result.total_part_count(); ++i) {
            std::cerr << result.GetTestPartResult(i);
            failed = failed || result.GetTestPartResult(i).failed();
        }
        std::_Exit(failed ? 1 : 0);
    };
    // The child inherits the variable; in it, the test runs from its start once more, and this is the call that runs.
    const std::string file = LaunchFile(getpid());
    if (!setsItsOwnPaths()) {
        std::ofstream(file + ".new") << Encode(paths);
        fs::rename(file + ".new", file);
    }
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
    if (!setsItsOwnPaths()) fs::remove(file);
}

}  // namespace

const std::string& packedFolder() { return GetState().packed; }

const std::string& persistentFolder() { return GetState().persistent; }

platform::Device::Paths paths() {
    return {.packed = packedFolder(), .data = packedFolder(), .persistent = persistentFolder()};
}

void BeforeEachTest(std::function<void()> step) { GetState().steps.push_back(std::move(step)); }

bool setsItsOwnPaths() { return GetState().launched; }

void Install() {
    // A child of `InOwnProcess` is a new process, so that its platform starts as the client's does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::AddGlobalTestEnvironment(new Platform);
    testing::UnitTest::GetInstance()->listeners().Append(new EachTest);
}

}  // namespace TestProcess

void InOwnProcess(const std::function<void()>& checks) { TestProcess::RunChild(std::nullopt, checks); }

void InOwnProcess(const platform::Device::Paths& paths, const std::function<void()>& checks) {
    TestProcess::RunChild(paths, checks);
}

void InOwnProcess(const std::string& persistentFolder, const std::function<void()>& checks) {
    InOwnProcess({.packed = {}, .data = {}, .persistent = persistentFolder}, checks);
}

}  // namespace support
