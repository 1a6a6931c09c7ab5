/*
 * Starts a Python service process, waits for the state file that announces it, and stops the
 * process on destruction. Its site and state folders lie in a temporary folder owned by the same
 * object.
 */
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/json/json.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace support {

/// The sample's services, as a process of their own, for as long as this lives. `facts` is their state file, or null
/// when they did not start.
class SampleServices {
public:
    SampleServices() {
        namespace fs = std::filesystem;
        fs::create_directories(folder_.PathOf("site"));
        // Goes ahead of the inherited entries, so a lookup that takes the first match finds it
        // before the caller's own PYTHONPATH.
        const std::string path = std::string("PYTHONPATH=") + KELN_SOURCE_FOLDER;
        std::vector<char*> environment = {const_cast<char*>(path.c_str())};
        for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
        environment.push_back(nullptr);
        std::string python = "python3", module = "-m", name = "sample.services", site = "--site",
                    siteFolder = folder_.PathOf("site"), state = "--state", stateFolder = folder_.PathOf("state");
        char* arguments[] = {python.data(),     module.data(), name.data(),        site.data(),
                             siteFolder.data(), state.data(),  stateFolder.data(), nullptr};
        // A pid_ of 0 marks that there is no child; the wait below and the destructor both depend
        // on it.
        if (posix_spawnp(&pid_, "python3", nullptr, nullptr, arguments, environment.data()) != 0) pid_ = 0;
        const std::string stateFile = folder_.PathOf("state/services.json");
        // Waits at most 3000 times 10 ms, about 30 seconds, and leaves facts unset if the file has
        // not appeared by then.
        for (int i = 0; i < 3000 && pid_ && !fs::exists(stateFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fs::exists(stateFile)) facts = platform::Json::Parse(folder_.Read("state/services.json"));
    }
    ~SampleServices() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        // Waiting reaps the child and ensures that it has ended before folder_ is destroyed.
        waitpid(pid_, nullptr, 0);
    }
    // A copy would signal and wait for the same process a second time.
    SampleServices(const SampleServices&) = delete;
    SampleServices& operator=(const SampleServices&) = delete;

    /// The error reports kept so far, oldest first.
    std::vector<std::string> Collected() const {
        namespace fs = std::filesystem;
        std::vector<std::string> reports;
        std::error_code error;
        // The error_code overloads make an unreadable folder end the loop instead of throwing.
        for (fs::directory_iterator entry(facts["collected"].AsText(), error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().extension() == ".json") reports.push_back(entry->path());
        }
        // Directory order is unspecified. Sorting by path puts the oldest first as long as the
        // file names sort by age.
        std::sort(reports.begin(), reports.end());
        return reports;
    }

    platform::Json facts;

private:
    TempFolder folder_;
    pid_t pid_ = 0;
};

}  // namespace support
