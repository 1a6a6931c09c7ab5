#include "shell/errors/client_error_log.h"

#include <fmt/core.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "build_settings.h"
#include "platform/core/file.h"
#include "platform/core/scope_exit.h"
#include "platform/core/text.h"
#include "platform/core/thread_pool.h"
#include "platform/crypto/byte_text.h"
#include "platform/crypto/deflate.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/secret.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/device/memory_counters.h"
#include "platform/json/record_mapping.h"
#include "platform/net/http.h"
#include "platform/net/http_request.h"
#include "platform/net/url.h"
#include "platform/scene/scene.h"
#include "shell/errors/redaction.h"
#include "shell/errors/report_queue.h"

namespace keln {
namespace {

namespace fs = std::filesystem;
using platform::LogType;

constexpr char kObjectName[] = "ClientErrorLog";
constexpr char kFolderName[] = "errlog";
constexpr char kMarkerName[] = "startup.json";
constexpr char kCollectorPath[] = "/api/client-errors";

constexpr size_t kRingLines = 200;
constexpr int32_t kMaxCount = 100'000;
constexpr int kStackLinesHashed = 8;

constexpr int kMessageLength = 1024;
constexpr int kStackLength = 8192;
constexpr int kMilestoneLength = 100;
constexpr int kIdentityLength = 100;
constexpr int kResourceLength = 80;
constexpr int kDeviceLength = 160;
constexpr int kOsLength = 200;

constexpr char kSplash[] = "splash";
constexpr char kConfigFetched[] = "config_fetched";
constexpr char kLoginRequested[] = "login_ui_requested";
constexpr char kLoginShown[] = "login_ui_shown";
constexpr char kStallType[] = "startup_stall";
constexpr char kStallMessage[] = "Previous launch did not reach login UI";
constexpr std::array<std::string_view, 2> kLoginPanels = {"LoginPanel_Server", "LoginPanel_Server(Clone)"};

/// Seconds of real time.
constexpr double kFlushInterval = 2;
constexpr double kLoginProbeInterval = 0.25;
constexpr double kUploadDelay = 3;
constexpr double kUnsentDelay = 60;
constexpr double kLongestDelay = 120;
constexpr double kUploadTimeout = 15;
constexpr int kMaxUploads = 20;

/// How long the end of a component waits for a flush that is under way. Measured on the system's clock, since the
/// platform's may be standing still.
constexpr std::chrono::seconds kFlushWait{10};
/// How long the end of the process waits for fingerprints that are being computed.
constexpr std::chrono::seconds kHashingWait{1};

std::string DefaultEndpoint() { return std::string("https://") + settings::kErrorCollectorHost + kCollectorPath; }

/// The process-wide state. Never freed: `Capture` may be called while the process ends, after every destructor.
struct State {
    /// For the ring, the groups, `dirty`, the flush flags and the persisted counts. Re-entrant, as is `DiskGate`.
    std::recursive_mutex Gate;
    std::deque<std::string> Ring;
    std::vector<ClientErrorLog::Report> Reports;
    bool dirty = false;
    std::string session;
    std::string endpoint = DefaultEndpoint();
    ClientErrorLog* instance = nullptr;
    /// For every access to the queue folder and its files. Whoever holds both took `Gate` first.
    std::recursive_mutex DiskGate;
    /// Signalled, under `Gate`, when a flush ends.
    std::condition_variable_any flushEnded;
    /// Set once the process has begun to end: the digest library may be gone by then.
    std::atomic<bool> ending = false;
    /// How many captures are computing a fingerprint just now.
    std::atomic<int> hashing = 0;
};

State& Shared() {
    static auto& state = *new State;
    return state;
}

/// Runs at exit, before the digest library tidies itself away. Captures that are hashing on other threads may finish;
/// later ones leave the library alone.
void NoteProcessEnd() {
    State& state = Shared();
    state.ending = true;
    const auto deadline = std::chrono::steady_clock::now() + kHashingWait;
    while (state.hashing > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

/// A fingerprint, or the empty text once the process has begun to end.
std::string FingerprintUnlessEnding(std::string_view type, std::string_view stack, std::string_view message) {
    // The count goes up before the flag is read, and the end sets the flag before it reads the count, so one of the
    // two always sees the other.
    State& state = Shared();
    ++state.hashing;
    const platform::ScopeExit done([&] { --state.hashing; });
    return state.ending ? std::string() : ClientErrorLog::Fingerprint(type, stack, message);
}

std::string NewSession() {
    std::array<uint8_t, 16> bytes;
    platform::FillSecureRandom(bytes);
    // A version 4 GUID, random but for these bits.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    return platform::ToHex(bytes);
}

bool IsReported(LogType type) {
    return type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
}

bool IsPlainHttpsAddress(const std::string& url, std::string& absolute) {
    const std::optional<platform::Url> parsed = platform::Url::TryParse(url);
    if (!parsed || parsed->scheme != "https" || parsed->hasUserInfo || parsed->query || parsed->fragment ||
        parsed->host.empty() || parsed->hasIpHost())
        return false;
    absolute = parsed->ToString();
    return true;
}

}  // namespace

/// What a flush worker shares with the instance that handed it its work.
struct ClientErrorLog::Disk {
    std::string folder;
    /// Under `DiskGate`: once set, a flush writes nothing more.
    bool quitting = false;
    /// Under `Gate`.
    bool flushing = false;
    std::map<std::string, int32_t> persistedCounts;
};

// ---- the static operations

void ClientErrorLog::Boot() {
    try {
        State& state = Shared();
        {
            const std::lock_guard lock(state.Gate);
            if (!state.instance) state.session = NewSession();
            state.Ring.clear();
            state.Reports.clear();
            state.dirty = false;
        }
        // The digest library tidies itself away at exit, in a handler that it registers on first use. Registering ours
        // after it makes ours run first, so that a `Capture` during the end of the process leaves the library alone.
        platform::Sha256({});
        static const bool registered = std::atexit(NoteProcessEnd) == 0;
        (void)registered;
        // Uploads run on the HTTP library's threads, which its own exit handler must outlast.
        platform::Http::Start();
        platform::Log::RemoveListener(&ClientErrorLog::Capture);
        platform::Log::AddListener(&ClientErrorLog::Capture);
        const platform::Ref<platform::SceneObject> object = platform::SceneObject::Create(kObjectName);
        platform::KeepAcrossScenes(object);
        object->AddComponent<ClientErrorLog>();
    } catch (const std::exception&) {
        // Error reporting never fails its caller.
    }
}

void ClientErrorLog::Capture(std::string_view message, std::string_view stack, LogType type) {
    try {
        State& state = Shared();
        const std::string cleanMessage = Clean(message, kMessageLength);
        const std::string cleanStack = Clean(stack, kStackLength);
        const std::string_view typeName = platform::ToString(type);
        std::string fingerprint;
        if (IsReported(type)) fingerprint = FingerprintUnlessEnding(typeName, cleanStack, cleanMessage);

        const std::lock_guard lock(state.Gate);
        state.Ring.push_back(fmt::format("{}: {}", typeName, cleanMessage));
        while (state.Ring.size() > kRingLines) state.Ring.pop_front();
        if (fingerprint.empty()) return;
        for (Report& report : state.Reports) {
            if (report.fingerprint != fingerprint) continue;
            if (report.count < kMaxCount) ++report.count;
            state.dirty = true;
            return;
        }
        if (state.Reports.size() >= MaxGroups) return;
        Report report;
        report.event_id = state.session + "-" + fingerprint;
        report.session_id = state.session;
        report.fingerprint = std::move(fingerprint);
        report.type = typeName;
        report.message = cleanMessage;
        report.stack = cleanStack;
        report.logs.assign(state.Ring.begin(), state.Ring.end());
        report.count = 1;
        state.Reports.push_back(std::move(report));
        state.dirty = true;
    } catch (const std::exception&) {
        // Nothing that is logged may fail because of this.
    }
}

std::string ClientErrorLog::Clean(std::string_view text, int max) { return Redaction::Clean(text, max); }

std::string ClientErrorLog::Fingerprint(std::string_view type, std::string_view stack, std::string_view message) {
    std::string key(type);
    key += '\n';
    const std::vector<std::string_view> lines = platform::Split(stack, '\n');
    for (size_t i = 0; i < lines.size() && i < kStackLinesHashed; ++i) {
        key += platform::Trim(lines[i]);
        key += '\n';
    }
    if (stack.empty()) key += message;
    return platform::ToHex(platform::Sha256(platform::AsBytes(key)));
}

void ClientErrorLog::Milestone(const std::string& milestone) {
    try {
        if (ClientErrorLog* log = Shared().instance) log->SetMilestone(milestone);
    } catch (const std::exception&) {
    }
}

void ClientErrorLog::Configure(const std::string& url, const std::string& resVersion) {
    try {
        State& state = Shared();
        std::string absolute;
        if (IsPlainHttpsAddress(url, absolute)) {
            const std::lock_guard lock(state.Gate);
            state.endpoint = std::move(absolute);
        }
        if (ClientErrorLog* log = state.instance; log && !resVersion.empty())
            log->resource = Clean(resVersion, kResourceLength);
        Milestone(kConfigFetched);
    } catch (const std::exception&) {
    }
}

void ClientErrorLog::ResourceVersion(const std::string& value) {
    try {
        if (ClientErrorLog* log = Shared().instance) log->resource = Clean(value, kResourceLength);
    } catch (const std::exception&) {
    }
}

void ClientErrorLog::Identity(const std::string& accountId, const std::string& roleId) {
    try {
        if (ClientErrorLog* log = Shared().instance) {
            log->account = Clean(accountId, kIdentityLength);
            log->role = Clean(roleId, kIdentityLength);
        }
    } catch (const std::exception&) {
    }
}

std::string ClientErrorLog::endpoint() {
    const std::lock_guard lock(Shared().Gate);
    return Shared().endpoint;
}

std::string ClientErrorLog::session() {
    const std::lock_guard lock(Shared().Gate);
    return Shared().session;
}

std::vector<ClientErrorLog::Report> ClientErrorLog::Reports() {
    const std::lock_guard lock(Shared().Gate);
    return Shared().Reports;
}

platform::Ref<ClientErrorLog> ClientErrorLog::instance() { return Shared().instance; }

// ---- the component

ClientErrorLog::~ClientErrorLog() = default;

void ClientErrorLog::OnWake() {
    try {
        Wake();
    } catch (const std::exception&) {
        // The wake ends where it failed: without a marker record, and then without uploads.
    }
}

void ClientErrorLog::Wake() {
    {
        const std::lock_guard lock(Shared().Gate);
        Shared().instance = this;
    }
    disk_ = std::make_shared<Disk>();
    platform_ = platform::ToString(platform::Device::platformKind());
    version = platform::Device::applicationVersion();
    device = Clean(platform::Device::model(), kDeviceLength);
    os = Clean(platform::Device::operatingSystem(), kOsLength);
    memory = platform::Device::systemMemoryMegabytes();
    folder = platform::Device::persistentPath() + "/" + kFolderName;
    marker = folder + "/" + kMarkerName;
    fs::create_directories(folder);
    disk_->folder = folder;

    // A marker that cannot be read is no marker: it must not keep this run and every later one from their uploads.
    std::optional<Startup> previous;
    try {
        if (platform::FileExists(marker)) previous = platform::ParseRecord<Startup>(ReportQueue::ReadText(marker));
    } catch (const std::exception&) {
        previous.reset();
    }
    if (previous && previous->milestone != kLoginShown) FileStallReport(*previous);

    startup = std::make_unique<Startup>(
        Startup{.session_id = session(), .milestone = kSplash, .client_version = version, .platform = platform_});
    WriteMarker();
    StartRoutine(SendQueue());
}

void ClientErrorLog::FileStallReport(const Startup& stalled) {
    Report report;
    Refresh(report);
    report.event_id = stalled.session_id + "-" + kStallType;
    report.session_id = stalled.session_id;
    report.fingerprint = Fingerprint(kStallType, "", kStallMessage);
    report.type = kStallType;
    report.message = kStallMessage;
    report.platform = stalled.platform;
    report.client_version = stalled.client_version;
    report.last_milestone = Clean(stalled.milestone, kMilestoneLength);
    report.count = 1;
    Persist(report);
}

void ClientErrorLog::SetMilestone(const std::string& milestone) {
    if (!startup || startup->milestone == kLoginShown) return;
    if (milestone == kLoginRequested) loginRequested = true;
    startup->milestone = Clean(milestone, kMilestoneLength);
    WriteMarker();
}

void ClientErrorLog::WriteMarker() { ReportQueue::WriteText(marker, platform::ToJson(*startup).ToString()); }

void ClientErrorLog::OnUpdate() {
    try {
        scene = platform::Scene::Active()->name();
        ProbeLoginScreen();
        const double now = platform::Clock::realTime();
        if (now >= nextFlush) {
            nextFlush = now + kFlushInterval;
            Flush();
        }
    } catch (const std::exception&) {
    }
}

void ClientErrorLog::ProbeLoginScreen() {
    if (!loginRequested || !startup || startup->milestone == kLoginShown) return;
    const double now = platform::Clock::realTime();
    if (now < nextLoginProbe) return;
    nextLoginProbe = now + kLoginProbeInterval;
    for (const std::string_view name : kLoginPanels) {
        const platform::Ref<platform::SceneObject> panel = platform::SceneObject::Find(name);
        if (!panel) continue;
        if (panel->activeInHierarchy()) SetMilestone(kLoginShown);
        return;
    }
}

void ClientErrorLog::Refresh(Report& report) const {
    report.platform = platform_;
    report.client_version = version;
    report.res_version = resource;
    report.device_model = device;
    report.os = os;
    report.account_id = account;
    report.role_id = role;
    report.scene = scene;
    report.last_milestone = startup ? startup->milestone : kSplash;
    report.memory_mb = memory;
    report.uptime = platform::Clock::realTime();
}

void ClientErrorLog::Flush() {
    if (!disk_ || disk_->folder.empty()) return;
    struct Entry {
        std::string eventId;
        std::string text;
        int32_t count;
    };
    auto snapshot = std::make_shared<std::vector<Entry>>();
    State& state = Shared();
    {
        const std::lock_guard lock(state.Gate);
        if (!state.dirty || disk_->flushing) return;
        for (Report& report : state.Reports) {
            const auto persisted = disk_->persistedCounts.find(report.event_id);
            if (persisted != disk_->persistedCounts.end() && persisted->second == report.count) continue;
            Refresh(report);
            snapshot->push_back({report.event_id, platform::ToJson(report).ToString(), report.count});
        }
        state.dirty = false;
        disk_->flushing = true;
    }
    const std::shared_ptr<Disk> disk = disk_;
    const auto write = [disk, snapshot] {
        State& shared = Shared();
        bool failed = false;
        for (const Entry& entry : *snapshot) {
            try {
                {
                    const std::lock_guard lock(shared.DiskGate);
                    if (disk->quitting) continue;
                    const std::string name = ReportQueue::SafeId(entry.eventId) + std::string(ReportQueue::kSuffix);
                    ReportQueue::WriteText(disk->folder + "/" + name, entry.text);
                    ReportQueue::TrimQueue(disk->folder, name);
                }
                const std::lock_guard lock(shared.Gate);
                disk->persistedCounts[entry.eventId] = entry.count;
            } catch (const std::exception&) {
                failed = true;
            }
        }
        const std::lock_guard lock(shared.Gate);
        if (failed) shared.dirty = true;
        disk->flushing = false;
        shared.flushEnded.notify_all();
    };
    if (!platform::ThreadPool::Run(write)) {
        const std::lock_guard lock(state.Gate);
        state.dirty = true;
        disk_->flushing = false;
    }
}

bool ClientErrorLog::Persist(const Report& report) {
    try {
        const std::lock_guard lock(Shared().DiskGate);
        const std::string name = ReportQueue::SafeId(report.event_id) + std::string(ReportQueue::kSuffix);
        const std::string path = folder + "/" + name;
        ReportQueue::WriteText(path, platform::ToJson(report).ToString());
        ReportQueue::TrimQueue(folder, name);
        return platform::FileExists(path);
    } catch (const std::exception&) {
        return false;
    }
}

platform::Routine ClientErrorLog::SendQueue() {
    double delay = kUploadDelay;
    for (;;) {
        co_yield platform::Wait::RealSeconds(delay);
        if (uploads >= kMaxUploads) co_return;

        std::string path;
        std::string text;
        std::vector<std::string> damaged;
        try {
            const std::lock_guard lock(Shared().DiskGate);
            for (const std::string& name : ReportQueue::FileNames(folder)) {
                path = folder + "/" + name;
                text = ReportQueue::ReadText(path);
                if (platform::Json::TryParse(text).isObject()) break;
                // Damaged on disk: the collector would refuse it on every try, and the reports behind it would wait
                // for ever.
                fs::remove(path);
                damaged.push_back(name);
                text.clear();
            }
        } catch (const std::exception&) {
            text.clear();
        }
        for (const std::string& name : damaged) {
            platform::Log::Warning(fmt::format("ClientErrorLog: dropped the damaged report {}", name));
        }
        if (text.empty()) continue;

        std::shared_ptr<platform::HttpRequest> request;
        try {
            platform::HttpCall call{.url = endpoint(),
                                    .verb = platform::HttpVerb::Post,
                                    .headers = {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}},
                                    .body = platform::Gzip(platform::AsBytes(text)),
                                    .redirectLimit = 0};
            request = std::make_shared<platform::HttpRequest>(std::move(call), kUploadTimeout);
            ++uploads;
            request->Send();
        } catch (const std::exception&) {
            delay = kUnsentDelay;
            continue;
        }
        co_yield platform::Wait::Until(request);

        if (!request->succeeded()) {
            delay = std::min(kLongestDelay, 2 * delay);
            continue;
        }
        delay = kUploadDelay;
        try {
            const std::lock_guard lock(Shared().DiskGate);
            // A report rewritten meanwhile holds a newer count, and waits for a later upload.
            if (ReportQueue::ReadText(path) == text) fs::remove(path);
        } catch (const std::exception&) {
        }
    }
}

void ClientErrorLog::OnPause(bool paused) {
    try {
        if (paused) Flush();
    } catch (const std::exception&) {
    }
}

void ClientErrorLog::OnQuit() {
    try {
        State& state = Shared();
        if (disk_) {
            const std::lock_guard lock(state.DiskGate);
            disk_->quitting = true;
        }
        const std::lock_guard lock(state.Gate);
        for (Report& report : state.Reports) {
            Refresh(report);
            Persist(report);
        }
    } catch (const std::exception&) {
    }
}

void ClientErrorLog::OnDestroy() {
    try {
        WaitForFlush();
        State& state = Shared();
        const std::lock_guard lock(state.Gate);
        if (state.instance != this) return;
        platform::Log::RemoveListener(&ClientErrorLog::Capture);
        state.instance = nullptr;
    } catch (const std::exception&) {
    }
}

void ClientErrorLog::WaitForFlush() {
    if (!disk_) return;
    State& state = Shared();
    std::unique_lock lock(state.Gate);
    state.flushEnded.wait_for(lock, kFlushWait, [&] { return !disk_->flushing; });
}

}  // namespace keln
