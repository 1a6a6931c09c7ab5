/*
 * Keeps a folder of test files on disk for as long as its object lives: the constructor makes or
 * adopts it, the destructor deletes it. Write, Read and Files go to the disk on each call, so they
 * see whatever other code has put there.
 */
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace support {

namespace fs = std::filesystem;

TempFolder::TempFolder() : path_((fs::temp_directory_path() / "keln-test-XXXXXX").string()) {
    // mkdtemp replaces the six X's inside path_ itself, so from here on it holds the real name.
    if (!mkdtemp(path_.data())) throw std::runtime_error("cannot create " + path_);
}

TempFolder::TempFolder(std::string path) : path_(std::move(path)) { fs::create_directories(path_); }

TempFolder::~TempFolder() {
    // With an error code, remove_all reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::PathOf(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string TempFolder::Write(std::string_view name, std::string_view content) const {
    const std::string path = PathOf(name);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    // Flushing before the test brings a failed write to light here; the stream's destructor would
    // swallow it.
    if (!(file << content << std::flush)) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string TempFolder::Read(std::string_view name) const {
    std::ifstream file(PathOf(name), std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + PathOf(name));
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

std::vector<std::string> TempFolder::Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
        if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(path_).string());
    }
    // The iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace support
