#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// Collects the errors, assertion failures and exceptions logged on any thread, groups them by a fingerprint of type
/// and stack into reports with an occurrence count, queues them as JSON files in the persistent folder's "errlog", and
/// uploads them one at a time, gzip-compressed, to the operator's collector. It also keeps a marker of the last
/// start-up milestone, and files a "startup_stall" report at the next launch when a run never showed the login screen.
///
/// One instance lives on the object "ClientErrorLog", which `Boot` makes before the first scene and which survives
/// scene loads. The static operations may be called at any time and never throw; `Capture` runs on any thread, even
/// while the process ends, and the rest on the main thread.
class ClientErrorLog final : public platform::Behaviour {
public:
    static constexpr int MaxGroups = 20;
    static constexpr int MaxFiles = 100;
    static constexpr int64_t MaxBytes = 4'194'304;

    /// One group of errors, as it is written to its queue file: the fields in this order.
    struct Report {
        std::string event_id;
        std::string session_id;
        std::string fingerprint;
        std::string type;
        std::string message;
        std::string stack;
        std::vector<std::string> logs;
        std::string platform;
        std::string client_version;
        std::string res_version;
        std::string device_model;
        std::string os;
        std::string account_id;
        std::string role_id;
        std::string scene;
        std::string last_milestone;
        int32_t memory_mb = 0;
        int32_t count = 0;
        double uptime = 0;
    };

    /// The start-up marker "startup.json".
    struct Startup {
        std::string session_id;
        std::string milestone;
        std::string client_version;
        std::string platform;
    };

    /// Starts a session: a new session id when no instance lives, no groups, `Capture` on the log, and a new object
    /// that carries the instance. Before the first scene.
    static void Boot();
    /// The log's listener. Any thread.
    static void Capture(std::string_view message, std::string_view stack, platform::LogType type);
    /// The text cut to its first `max` UTF-16 units, then with its secrets redacted. Any thread.
    static std::string Clean(std::string_view text, int max);
    /// Records a start-up milestone in the marker; "login_ui_shown" is final for the run.
    static void Milestone(const std::string& milestone);
    /// The collector's address, taken only when it is a plain https address whose host is a name (without user,
    /// query or fragment), and the resource version when it is not empty; then the milestone "config_fetched". The
    /// configuration page's "ErrorLogURL" comes here.
    static void Configure(const std::string& url, const std::string& resVersion);
    static void ResourceVersion(const std::string& value);
    static void Identity(const std::string& accountId, const std::string& roleId);

    /// SHA-256, as 64 lower-case hex digits, of the type, a line feed, the first eight lines of the stack trimmed and
    /// each followed by a line feed, and, when the stack is empty, the message.
    static std::string Fingerprint(std::string_view type, std::string_view stack, std::string_view message);

    /// What the state stands at. Any thread.
    static std::string endpoint();
    static std::string session();
    /// The groups of this session, in the order of their first occurrence.
    static std::vector<Report> Reports();
    /// The live instance, or null.
    static platform::Ref<ClientErrorLog> instance();

    ~ClientErrorLog() override;

private:
    struct Disk;

    void OnWake() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnDestroy() override;

    void Wake();
    void FileStallReport(const Startup& stalled);
    void SetMilestone(const std::string& milestone);
    void WriteMarker();
    void ProbeLoginScreen();
    void Flush();
    bool Persist(const Report& report);
    void Refresh(Report& report) const;
    platform::Routine SendQueue();
    void WaitForFlush();

    /// What the flush worker shares with the instance; the worker holds it too.
    std::shared_ptr<Disk> disk_;
    bool loginRequested = false;
    std::string folder;
    std::string marker;
    double nextFlush = 0;
    double nextLoginProbe = 0;
    int uploads = 0;
    std::unique_ptr<Startup> startup;
    /// The platform's name. Not `platform`, which would hide the namespace here.
    std::string platform_;
    std::string version;
    std::string device;
    std::string os;
    std::string scene;
    std::string account;
    std::string role;
    std::string resource;
    int32_t memory = 0;
};

}  // namespace keln
