#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace support {

/// Runs one test of this test program again in a process of its own, with `variables` ("NAME=value") added to the
/// environment, and gives its wait status: 0 when it passed. The child's platform starts with folders of its own.
inline int RunChild(const std::string& test, const std::vector<std::string>& variables) {
    std::vector<char*> environment;
    for (const std::string& variable : variables) environment.push_back(const_cast<char*>(variable.c_str()));
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    environment.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=" + test;
    char* arguments[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) return -1;
    int status = 0;
    return waitpid(child, &status, 0) == child ? status : -1;
}

inline int RunChild(const std::string& test, const std::string& variable) {
    return RunChild(test, std::vector<std::string>{variable});
}

}  // namespace support
