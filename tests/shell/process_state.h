#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/bundle.h"
#include "platform/device/preferences.h"
#include "shell/desktop/gameplay_keyboard_shortcuts.h"
#include "shell/errors/client_error_log.h"
#include "tests/support/test_process.h"

namespace keln::shell {

/// One of the test program's own folders, which the platform's paths name for good (tests/support/test_process.h),
/// written and read as a `support::TempFolder` is. It is emptied before each test and stays when this goes.
class ProcessFolder {
public:
    static ProcessFolder Packed() { return ProcessFolder(support::TestProcess::packedFolder()); }
    static ProcessFolder Persistent() { return ProcessFolder(support::TestProcess::persistentFolder()); }

    const std::string& path() const { return path_; }
    std::string PathOf(std::string_view name) const { return path_ + "/" + std::string(name); }

    /// Creates the file and any folders above it. Returns its full path.
    std::string Write(std::string_view name, std::string_view content) const {
        const std::string path = PathOf(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream file(path, std::ios::binary);
        if (!(file << content << std::flush)) throw std::runtime_error("cannot write " + path);
        return path;
    }

    /// Throws when there is no such file.
    std::string Read(std::string_view name) const {
        std::ifstream file(PathOf(name), std::ios::binary);
        if (!file) throw std::runtime_error("cannot read " + PathOf(name));
        std::ostringstream content;
        content << file.rdbuf();
        return std::move(content).str();
    }

    /// The files at any depth, relative to the folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
            if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(path_).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    explicit ProcessFolder(std::string path) : path_(std::move(path)) {}

    std::string path_;
};

/// Deletes the named preferences when this goes. They stay in the process's memory after its folder is emptied, and
/// the next test must meet none of them.
class ForgottenPreferences {
public:
    explicit ForgottenPreferences(std::vector<std::string_view> keys) : keys_(std::move(keys)) {}
    ~ForgottenPreferences() {
        for (const std::string_view key : keys_) platform::Preferences::DeleteKey(key);
        platform::Preferences::Save();
    }
    ForgottenPreferences(const ForgottenPreferences&) = delete;
    ForgottenPreferences& operator=(const ForgottenPreferences&) = delete;

private:
    std::vector<std::string_view> keys_;
};

/// Unloads, when this goes, every bundle opened since it was made: the application's resources are opened once and
/// kept, and the next test packs resources of its own.
class OpenedBundles {
public:
    OpenedBundles() : earlier_(platform::Bundle::AllOpen()) {}
    ~OpenedBundles() {
        for (const platform::Ref<platform::Bundle>& bundle : platform::Bundle::AllOpen()) {
            if (std::find(earlier_.begin(), earlier_.end(), bundle) == earlier_.end()) bundle->Unload();
        }
    }
    OpenedBundles(const OpenedBundles&) = delete;
    OpenedBundles& operator=(const OpenedBundles&) = delete;

private:
    std::vector<platform::Ref<platform::Bundle>> earlier_;
};

/// Undoes, when this goes, what `Engine::Start` leaves for the process: it destroys the lasting objects that a start
/// makes (the error log, which begins a session of its own only when none lives, and the keyboard shortcuts, which a
/// later start forgets without destroying), and gives the error log back the collector's address it had.
class StartUndone {
public:
    StartUndone() = default;
    ~StartUndone() {
        // Every one: a start while one lives makes another.
        for (const platform::Ref<ClientErrorLog>& log : platform::AllObjects<ClientErrorLog>()) {
            if (log) platform::DestroyImmediate(log->sceneObject());
        }
        if (const platform::Ref<::shell::GameplayKeyboardShortcuts> keys =
                ::shell::GameplayKeyboardShortcuts::instance()) {
            platform::DestroyImmediate(keys->sceneObject());
        }
        ClientErrorLog::Configure(endpoint_, "");
    }
    StartUndone(const StartUndone&) = delete;
    StartUndone& operator=(const StartUndone&) = delete;

private:
    const std::string endpoint_ = ClientErrorLog::endpoint();
};

}  // namespace keln::shell
