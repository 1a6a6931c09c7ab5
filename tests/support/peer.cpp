/*
 * Runs another program to completion with files in a temporary folder as its input and output, so
 * that a test can compare results with it.
 */
#include "tests/support/peer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/temp_folder.h"

namespace support {

std::string RunPeer(const std::vector<std::string>& command, std::string_view input) {
    // Files rather than pipes: neither side can block on the other, whatever the sizes.
    const TempFolder folder;
    const std::string inputPath = folder.Write("input", input);
    // The spawn action opens this file without O_CREAT, so it has to exist beforehand.
    const std::string outputPath = folder.Write("output", "");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY, 0);

    std::vector<char*> arguments;
    // The pointers borrow the strings of command, which outlives the call. The list must end with
    // a null pointer, and command needs at least the program's name.
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    pid_t child = 0;
    // The result is an error number, not -1 with errno.
    const int failure = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) throw std::runtime_error("cannot start " + command[0]);

    int status = 0;
    // A status other than 0 covers both a failing exit code and death by a signal.
    if (waitpid(child, &status, 0) != child || status != 0) throw std::runtime_error(command[0] + " failed");
    return folder.Read("output");
}

std::string RunPython(const std::string& script, std::string_view input, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"python3", "-c", script};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunPeer(command, input);
}

}  // namespace support
