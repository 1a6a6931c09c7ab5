/*
 * Runs downloads through LoadQueue and FileLoader against servers inside the test process, some of
 * which cut, stall, corrupt or misstate their replies. The tests drive time themselves:
 * RunFramesUntil steps frames until its condition holds, and longer frames bring timeouts and
 * retry gaps to an end after fewer steps. File digests come from md5sum, so the hashing under test
 * has an outside witness. Two tests start the test binary again as a child, told by an environment
 * variable to play the process that is killed or quits.
 */
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/runtime/net/file_loader.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/atomic_file.h"
#include "platform/device/device.h"
#include "tests/framework/runtime/net/resource_site.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/relaunch.h"
#include "tests/support/test_process.h"

namespace keln::net_test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Downloads : public testing::Test {
protected:
    // The members are built before this body runs, so the persistent folder and the log capture
    // are there before the platform and the workers start.
    Downloads() {
        support::StartDrivenPlatform();
        FileTools::Start();
        ThreadSystem::Setup();
    }

    /// A site file and the record that names it by the MD5 digest that `md5sum` finds.
    std::shared_ptr<TestAsset> Publish(const ResourceSite& site, const std::string& path, const std::string& content) {
        // md5sum prints the digest and then a file name; the first 32 characters are the digest.
        const std::string hash = support::RunPeer({"md5sum"}, content).substr(0, 32);
        site.Put(path + "." + hash, content);
        return std::make_shared<TestAsset>(path, HashCode::Parse(hash), std::ssize(content));
    }

    // Names relative to the cache folder: the 6 characters cut off are "cache/". Files elsewhere
    // in the persistent folder are left out, so a test that cares about them must ask `persistent`
    // itself.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> files;
        for (const std::string& file : persistent.Files()) {
            if (file.starts_with("cache/")) files.push_back(file.substr(6));
        }
        return files;
    }

    // The process's own persistent folder, where the cache lies.
    const support::TempFolder persistent{support::TestProcess::persistentFolder()};
    support::LogCapture log;
};

/// A listener that notes what it heard, and when.
struct Heard {
    void operator()(std::shared_ptr<Req_AssetFile>, LoadResult result) {
        results.push_back(result);
        // The driven clock, so the gaps between entries are in the frames' seconds and not in real
        // ones.
        times.push_back(Time::unscaledTime());
    }
    std::vector<LoadResult> results;
    std::vector<double> times;
};

TEST_F(Downloads, AssetFilesLandInTheCacheUnderTheirMd5SumNamesOverHttpAndTls) {
    const support::TestCertificate certificate;
    for (const bool tls : {false, true}) {
        const ResourceSite site(tls ? &certificate : nullptr);
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", site.RootOf("ok") + "/"}}));
        // Both rounds share one cache folder, so without a prefix of its own the second would ask
        // for files the first has already stored.
        const std::string prefix = tls ? "tls" : "plain";
        const auto catalogue = std::make_shared<StreamLoadCounter>();
        const auto queue = LoadQueue::Create(20);
        // Shared, because the lambda below is copied into each request; a copied Heard would note
        // results that the test never sees.
        auto heard = std::make_shared<Heard>();
        const Req_AssetFile::Listener listener = [heard](auto request, LoadResult result) {
            (*heard)(request, result);
        };
        const auto map = Publish(site, prefix + "/maps/town.bytes", std::string(100'000, 'm'));
        const auto lang = Publish(site, prefix + "/lang.bytes", "xin chào");
        const auto first = queue->LoadAsset(std::make_shared<Req_AssetFile>(map, catalogue), listener);
        // Asking for the same asset again returns the request already queued. That is why three
        // calls lead to two results below and to a single transfer of the map.
        EXPECT_EQ(queue->LoadAsset(std::make_shared<Req_AssetFile>(map, catalogue), listener), first);
        queue->LoadAsset(std::make_shared<Req_AssetFile>(lang, catalogue), listener);
        queue->Start();
        ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }));

        EXPECT_THAT(heard->results, ElementsAre(LoadResult::OK, LoadResult::OK));
        EXPECT_EQ(catalogue->streamLoaded, 2);
        EXPECT_EQ(map->storge(), AssetStorge::Persist);
        EXPECT_EQ(site.CountOf("/ok/android/res/" + CacheName(*map)), 1);
        for (const auto& asset : {map, lang}) {
            const std::string file = persistent.PathOf("cache/" + CacheName(*asset));
            // Digests the stored file itself, so a file with the right name and the wrong bytes
            // would be noticed.
            EXPECT_EQ(support::RunPeer({"md5sum", file}).substr(0, 32), asset->hashCode().ToString());
        }
    }
    EXPECT_THAT(log.messages(LogType::Error), IsEmpty());
}

TEST_F(Downloads, ACorruptCutOrStalledTransferIsTriedThriceASecondApartAndLeavesNoFile) {
    const ResourceSite site;
    const std::string content(300'000, 'x');
    const std::string hash = support::RunPeer({"md5sum"}, content).substr(0, 32);
    site.Put("whole.bytes." + hash, content);
    const auto wrong = std::make_shared<TestAsset>("whole.bytes", HashCode::Parse(hash), std::ssize(content));
    site.Put("corrupt.bytes." + hash, content + "!");
    // One byte longer than the hashed content, and the record states that longer size, so length
    // checks pass and only the digest can refuse it.
    const auto corrupt = std::make_shared<TestAsset>("corrupt.bytes", HashCode::Parse(hash), std::ssize(content) + 1);

    struct Case {
        std::string mode;
        std::shared_ptr<TestAsset> asset;
        double frameSeconds;
    };
    // A stall ends when the piece has waited 30 s of driven time.
    for (const Case& test : {Case{"ok", corrupt, 0.05}, Case{"cut", wrong, 0.05}, Case{"stall", wrong, 1.0}}) {
        // The mode is the first part of the path, which lets CountOf below count the requests of
        // this mode alone.
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", site.RootOf(test.mode)}}));
        const auto queue = LoadQueue::Create(1);
        auto heard = std::make_shared<Heard>();
        queue->LoadAsset(std::make_shared<Req_AssetFile>(test.asset, nullptr),
                         [heard](auto request, LoadResult result) { (*heard)(request, result); });
        queue->Start();
        ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }, test.frameSeconds)) << test.mode;

        // Three requests in all: the first and two retries.
        EXPECT_EQ(site.CountOf("/" + test.mode + "/android/res/" + CacheName(*test.asset)), 3) << test.mode;
        // One error for each attempt, and one when the last has failed.
        ASSERT_EQ(heard->results.size(), 4u) << test.mode;
        EXPECT_THAT(heard->results, Not(Contains(LoadResult::OK)));
        // Results 0 to 2 belong to the three attempts, so these are the two pauses. The fourth is
        // the closing report, which waits for no further attempt.
        EXPECT_GE(heard->times[1] - heard->times[0], 1.0);
        EXPECT_GE(heard->times[2] - heard->times[1], 1.0);
        EXPECT_EQ(test.asset->storge(), AssetStorge::Remote);
        // Also rules out a partial or temporary file, since CacheFiles lists whatever lies below
        // the cache.
        EXPECT_THAT(CacheFiles(), IsEmpty()) << test.mode;
    }
    EXPECT_THAT(log.messages(LogType::Error), Contains(HasSubstr("src:")));
    EXPECT_THAT(log.messages(LogType::Error), Contains(HasSubstr("all retry complete")));
}

TEST_F(Downloads, AFileThatFailsTwiceIsFetchedOnTheThirdTry) {
    const ResourceSite site;
    RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", site.RootOf("flaky")}}));
    const auto asset = Publish(site, "flaky.bytes", "third time lucky");
    const auto queue = LoadQueue::Create(1);
    auto heard = std::make_shared<Heard>();
    queue->LoadAsset(std::make_shared<Req_AssetFile>(asset, nullptr),
                     [heard](auto request, LoadResult result) { (*heard)(request, result); });
    queue->Start();
    ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }, 0.05));
    // An Error to the listener does not end a request, as each failed attempt reports one. After a
    // success there is no closing report.
    EXPECT_THAT(heard->results, ElementsAre(LoadResult::Error, LoadResult::Error, LoadResult::OK));
    EXPECT_THAT(CacheFiles(), ElementsAre(CacheName(*asset)));
}

TEST_F(Downloads, AnEmptyFileIsFetchedAndJudgedByItsDigestAndAPathOutOfTheCacheFails) {
    const ResourceSite site;
    RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", site.RootOf("ok")}}));
    // Its size is unknown, and the server says 0: it is fetched all the same.
    const auto empty = Publish(site, "empty.txt", "");
    empty->bytes = 0;
    // Its body is empty as well, so size cannot tell it from `empty`; only the made-up digest
    // makes it fail.
    const auto liar = std::make_shared<TestAsset>("liar.txt", HashCode(1, 2, 3, 4), 0);
    site.Put(CacheName(*liar), "");
    // The ".." would put the file beside the cache. The digest is the right one for an empty body,
    // so a refusal can only come from the path.
    const auto escape = std::make_shared<TestAsset>("../outside.txt", empty->hashCode(), 0);
    const auto queue = LoadQueue::Create(5);
    const auto fetched = queue->LoadAsset(std::make_shared<Req_AssetFile>(empty, nullptr), nullptr);
    const auto refused = queue->LoadAsset(std::make_shared<Req_AssetFile>(liar, nullptr), nullptr);
    const auto outside = queue->LoadAsset(std::make_shared<Req_AssetFile>(escape, nullptr), nullptr);
    queue->Start();
    ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }, 0.05));

    EXPECT_TRUE(fetched->isDone && !fetched->error);
    EXPECT_TRUE(refused->error);
    EXPECT_TRUE(outside->error);
    EXPECT_THAT(CacheFiles(), ElementsAre(CacheName(*empty)));
    // Looks at the whole persistent folder, where a file that had escaped the cache would appear.
    EXPECT_THAT(persistent.Files(), ElementsAre("cache/" + CacheName(*empty)));
    EXPECT_THAT(log.messages(LogType::Error), Contains(HasSubstr("saveFile[] is null")));
}

TEST_F(Downloads, AFullDiskLeavesNoFile) {
    support::LoopbackServer server;
    // Four times the 64 KiB limit set below, so writing fails part of the way through and not at
    // the first byte.
    const std::string content(256 * 1024, 'd');
    const std::string hash = support::RunPeer({"md5sum"}, content).substr(0, 32);
    server.Serve("/big", content);
    const auto request = std::make_shared<Req_File>(persistent.PathOf("cache/big.bytes"), HashCode::Parse(hash));
    request->url = server.UrlOf("/big");
    const auto loader = std::dynamic_pointer_cast<FileLoader>(request->DirectLoader());

    // A file-size limit fails writes as a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit is lowered; a process may raise that again up to its hard limit without
    // privileges.
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    loader->Load();
    const bool ended = RunFramesUntil([&] { return loader->done(); });
    // Put back before the assertion that may leave the test, because the limit applies to the
    // whole process and would break the writes of later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_TRUE(ended);
    EXPECT_EQ(loader->errorNumber(), -1);
    EXPECT_THAT(loader->errmsg(), HasSubstr("File Aysn Error: url=" + request->url));
    EXPECT_THAT(CacheFiles(), IsEmpty());

    // A fresh loader from the same request: the failure must leave nothing in the request or on
    // disk that stops a second attempt.
    const auto again = std::dynamic_pointer_cast<FileLoader>(request->DirectLoader());
    again->Load();
    ASSERT_TRUE(RunFramesUntil([&] { return again->done(); }));
    EXPECT_EQ(again->errorNumber(), 0);
    EXPECT_THAT(CacheFiles(), ElementsAre("big.bytes"));
}

/// The file of the killed download: its path below the cache and its content.
constexpr char kKilledFile[] = "killed/big.bytes";
const std::string kKilledContent(512 * 1024, 'k');

// The process that dies and the one that follows both get their loader here, so they aim at the
// same path and digest. The second can only sweep up after the first if the target is the same.
std::shared_ptr<FileLoader> KilledFileLoader(const std::string& cache, const std::string& url) {
    const std::string hash = support::RunPeer({"md5sum"}, kKilledContent).substr(0, 32);
    const auto request = std::make_shared<Req_File>(cache + "/" + kKilledFile, HashCode::Parse(hash));
    request->url = url;
    return std::dynamic_pointer_cast<FileLoader>(request->DirectLoader());
}

/// What the test below runs again in a process of its own: a download that dies half way through.
[[noreturn]] void DieDuringADownload(const std::string& cache) {
    support::LoopbackServer server;
    // Sends 100,000 of the 524,288 bytes and then stalls, so the download is under way but cannot
    // finish.
    server.On("/big", {{.body = kKilledContent, .fault = support::ScriptedReply::Fault::Stall, .faultAt = 100'000}});
    const auto loader = KilledFileLoader(cache, server.UrlOf("/big"));
    loader->Load();
    // Frames of zero seconds keep the driven clock still, so the stalled transfer cannot time out
    // before the process is killed.
    RunFramesUntil([&] { return loader->byteLoaded() >= 100'000; }, 0);
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to tidy the cache.
    raise(SIGKILL);
    // Keeps the promise of [[noreturn]] should raise ever return.
    std::abort();
}

TEST_F(Downloads, AKilledDownloadLeavesOnlyATemporaryThatTheNextOneSweeps) {
    // Set only in the child, which never gets past this line.
    if (const char* killedCache = std::getenv("KELN_KILLED_CACHE")) DieDuringADownload(killedCache);
    const support::TempFolder cache;
    const std::string variable = "KELN_KILLED_CACHE=" + cache.path();
    // The list holds pointers into `variable` and the inherited environment, so both must stay
    // unchanged until posix_spawn returns. It has to end with a null pointer.
    std::vector<char*> environment = {const_cast<char*>(variable.c_str())};
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    environment.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    // Has to name this very test, or the child would run something else; rename both together.
    std::string filter = "--gtest_filter=Downloads.AKilledDownloadLeavesOnlyATemporaryThatTheNextOneSweeps";
    char* arguments[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that failed in any other way would exit normally or die of another signal, so this
    // proves that it reached the kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    const std::vector<std::string> left = cache.Files();
    ASSERT_EQ(left.size(), 1u);
    // The unfinished bytes lie under a temporary name, so nobody can take them for the finished
    // file.
    EXPECT_TRUE(AtomicFile::IsTemporary(left[0])) << left[0];

    support::LoopbackServer server;
    server.Serve("/big", kKilledContent);
    const auto loader = KilledFileLoader(cache.path(), server.UrlOf("/big"));
    loader->Load();
    ASSERT_TRUE(RunFramesUntil([&] { return loader->done(); }));
    EXPECT_EQ(loader->errorNumber(), 0) << loader->errmsg();
    // The new download has stored its file and has also removed the temporary that the dead
    // process left.
    EXPECT_THAT(cache.Files(), ElementsAre(kKilledFile));
}

/// A loader whose every body fails at once, so that a load is only the worker's own steps.
class NoBodyLoader final : public FileLoader {
protected:
    HttpStream OpenBody(std::stop_token) override { throw IoError("no body"); }
    std::string MismatchText(const HashCode&) const override { return "mismatch"; }
    std::string FailureText(const std::exception& e) const override { return e.what(); }
};

/// A load into `folder` on a worker, waited for without frames.
bool LoadInto(const std::string& folder) {
    const auto loader = std::make_shared<NoBodyLoader>();
    loader->path = folder + "/file.bytes";
    loader->Load();
    // Yields instead of running frames, because one caller runs inside an exit handler. The bound
    // turns a load that never ends into false, where an endless wait would hang the quitting
    // process.
    for (int spin = 0; spin < 10'000'000 && !loader->done(); ++spin) std::this_thread::yield();
    return loader->done();
}

/// What the test below runs again in a process of its own: a load that a worker begins while the process quits.
[[noreturn]] void QuitWhileAWorkerLoads(const std::string& root) {
    // Static, because a handler for atexit cannot capture the path. It is constructed before the
    // handler is registered, so it is destroyed only after the handler has run.
    static std::string late;
    late = root + "/late";
    // Registered after the workers' join and before the first load, this runs as the join would, after whatever the
    // first load made on first use has gone, with the workers still there.
    std::atexit([] {
        // _Exit, because calling exit again from an exit handler is undefined. Code 3 means the
        // late load did not end, code 2 below the early one.
        if (!LoadInto(late)) std::_Exit(3);
    });
    if (!LoadInto(root + "/early")) std::_Exit(2);
    // Returns through exit so that the handlers and static destructors run, which is the stage
    // under test.
    std::exit(0);
}

TEST_F(Downloads, AWorkerThatLoadsWhileTheProcessQuitsFindsItsStateThere) {
    if (const char* root = std::getenv("KELN_QUIT_ROOT")) QuitWhileAWorkerLoads(root);
    const support::TempFolder root;
    const int status = support::RunChild("Downloads.AWorkerThatLoadsWhileTheProcessQuitsFindsItsStateThere",
                                         "KELN_QUIT_ROOT=" + root.path());
    // A crash while quitting ends the child by a signal and fails here; the exit codes 2 and 3 are
    // left for the next line.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Downloads, MemoryRequestsPostFormsAndDecodeByCharset) {
    const ResourceSite site;
    const auto queue = LoadQueue::Create(5);
    const auto form = std::make_shared<Req_Json>();
    form->url = site.RootOf("echo").substr(0, site.RootOf("echo").rfind('/')) + "/echo";
    form->method = HttpMethod::Post;
    form->form = Json::Object({{"a", 1}, {"b", "x y"}});
    const auto json = std::make_shared<Req_Json>();
    json->url = form->url;
    json->method = HttpMethod::Post;
    json->formType = FormType::Json;
    json->form = Json::Object({{"a", 1}});
    queue->Load<Req_Json>(form);
    queue->Load<Req_Json>(json, true);
    ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }));
    // The pairs are joined to a=1&b=x y first and the whole text is escaped afterwards, so = and &
    // arrive as %3D and %26.
    EXPECT_EQ(form->asset["body"].AsText(), "a%3D1%26b%3Dx%20y");
    EXPECT_EQ(form->asset["type"].AsText(), "application/x-www-form-urlencoded");
    EXPECT_EQ(json->asset["body"].AsText(), R"({"a":1})");
    EXPECT_EQ(json->asset["type"].AsText(), "application/json");

    support::LoopbackServer server;
    // Three headers for one word: é as the single byte e9 with a quoted charset, as UTF-8 with
    // another parameter after the charset, and as UTF-8 under an unknown name. The unknown one is
    // still decoded as UTF-8, with a warning.
    server.On("/latin", {{.body = "caf\xe9", .headers = {{"Content-Type", "text/plain; charset=\"ISO-8859-1\""}}}});
    server.On("/utf8", {{.body = "caf\xc3\xa9", .headers = {{"Content-Type", "text/plain; charset=utf-8; x=1"}}}});
    server.On("/odd", {{.body = "caf\xc3\xa9", .headers = {{"Content-Type", "text/plain; charset=no-such-set"}}}});
    std::vector<std::shared_ptr<Req_String>> texts;
    for (const char* path : {"/latin", "/utf8", "/odd"}) {
        texts.push_back(std::make_shared<Req_String>());
        texts.back()->url = server.UrlOf(path);
        queue->Load<Req_String>(texts.back(), true);
    }
    ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }));
    for (const auto& text : texts) EXPECT_EQ(text->asset, "café") << text->url;
    EXPECT_THAT(log.messages(LogType::Warning), Contains(HasSubstr("Unsupported encoding 'no-such-set'")));
}

TEST_F(Downloads, ABadBodyIsTriedAgainButAThrowingListenerIsNot) {
    support::LoopbackServer server;
    server.Serve("/page", "not json");
    server.Serve("/text", "fine");
    // The body has no stated length and ends when the connection closes; such a reply counts as a
    // failure.
    server.On("/nolength", {{.body = "abc", .framing = support::ScriptedReply::Framing::UntilClose}});
    const auto queue = LoadQueue::Create(5);
    const auto page = std::make_shared<Req_Json>();
    page->url = server.UrlOf("/page");
    const auto text = std::make_shared<Req_String>();
    text->url = server.UrlOf("/text");
    const auto unsized = std::make_shared<Req_Bytes>();
    unsized->url = server.UrlOf("/nolength");
    int calls = 0;
    queue->Load<Req_Json>(page, true);
    queue->Load<std::string, Req_String>(
        text,
        [&](std::shared_ptr<Req_String>) {
            ++calls;
            // Thrown after the body has arrived intact. The request must still end as OK, with one
            // call and one transfer, because fetching again would not mend the listener.
            throw std::runtime_error("a broken listener");
        },
        true);
    queue->Load<Req_Bytes>(unsized, true);
    ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }, 0.05));

    EXPECT_TRUE(page->isDone && page->result == LoadResult::Error);
    EXPECT_TRUE(unsized->isDone && unsized->result == LoadResult::Error);
    EXPECT_TRUE(text->isDone && text->result == LoadResult::OK);
    EXPECT_EQ(calls, 1);
    int pages = 0, texts = 0;
    for (const auto& received : server.requests()) {
        pages += received.target == "/page" ? 1 : 0;
        texts += received.target == "/text" ? 1 : 0;
    }
    // Text that is not JSON counts as a failed attempt like a broken transfer, so the page is
    // asked for three times.
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(texts, 1);
    EXPECT_THAT(log.messages(LogType::Error), Contains(HasSubstr("parse json error")));
}

TEST_F(Downloads, AMemoryReplyThatIsCutStalledOrLiesAboutItsLengthFails) {
    using support::ScriptedReply;
    struct Case {
        std::string path;
        ScriptedReply reply;
        std::string failure;
    };
    // Each failure text gives the length claimed and the bytes received: 6000 of 10000 for the
    // cut, and 5 of a claimed 999999999999 for the last, where a buffer made to the claimed size
    // would be close to a terabyte.
    const std::vector<Case> cases = {
        {"/cut",
         {.body = std::string(10'000, 'c'), .fault = ScriptedReply::Fault::Cut, .faultAt = 6000},
         "want:10000, got:6000"},
        {"/stall",
         {.body = std::string(10'000, 's'), .fault = ScriptedReply::Fault::Stall, .faultAt = 6000},
         "timeout"},
        // A claim that no buffer is sized by.
        {"/huge",
         {.body = "short", .claimedLength = "999999999999", .fault = ScriptedReply::Fault::Cut, .faultAt = 5},
         "want:999999999999, got:5"},
    };
    support::LoopbackServer server;
    const auto queue = LoadQueue::Create(5);
    std::vector<std::shared_ptr<Req_Bytes>> requests;
    for (const Case& test : cases) {
        server.On(test.path, {test.reply});
        requests.push_back(std::make_shared<Req_Bytes>());
        requests.back()->url = server.UrlOf(test.path);
        queue->Load<Req_Bytes>(requests.back(), true);
    }
    // Frames of 0.5 s, so that a stalled piece passes its 5 s within ten.
    ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }, 0.5));
    // Comes only after the queue has emptied, so the stalled request must have ended by its
    // timeout and not by late bytes.
    server.Resume();
    for (size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(requests[index]->result, LoadResult::Error) << cases[index].path;
        // The bytes that did arrive are not handed out as if they were the whole body.
        EXPECT_TRUE(requests[index]->asset.empty());
        EXPECT_THAT(log.messages(LogType::Error),
                    Contains(HasSubstr(fmt::format("[ERROR] [{}] , {}", requests[index]->url, cases[index].failure))));
    }
}

TEST_F(Downloads, ObjectStorageServesFilesAndBodiesAndNamesNoSecret) {
    const support::TestCertificate certificate;
    const ResourceSite site(&certificate);
    // ResourceURL points away from the test's server, so a request that passed over the "oss"
    // settings would fail.
    RemoteAssetSite::ParseConfigInfo(Json::Object({
        {"ResourceURL", "http://127.0.0.1:1/unused"},
        {"oss", Json::Object({{"accessKeyId", "the-id"},
                              {"accessKeySecret", "the-secret"},
                              {"bucketName", "bucket"},
                              {"endpoint", site.endpoint()}})},
    }));
    const auto asset = Publish(site, "oss/map.bytes", std::string(50'000, 'o'));
    const auto text = Publish(site, "oss/hello.txt", "hello");
    const auto broken = std::make_shared<TestAsset>("oss/broken.bytes", asset->hashCode(), 0);
    // The content does not match the digest in the name, so this file fails its three attempts and
    // puts error lines into the log for the check below.
    site.Put(CacheName(*broken), "not what the hash says");

    const auto queue = LoadQueue::Create(5);
    const auto catalogue = std::make_shared<StreamLoadCounter>();
    const auto file = queue->LoadAsset(std::make_shared<Req_AssetFile>(asset, catalogue), nullptr);
    const auto bad = queue->LoadAsset(std::make_shared<Req_AssetFile>(broken, catalogue), nullptr);
    const auto body = queue->Load<Req_Bytes>(Req_Bytes::From(*text));
    queue->Start();
    ASSERT_TRUE(RunFramesUntil([&] { return queue->Empty(); }, 0.05));

    EXPECT_TRUE(file->isDone && !file->error);
    EXPECT_TRUE(bad->isDone && bad->error);
    EXPECT_EQ(AsText(body->asset), "hello");
    // Only the file that was stored counts; the failed one adds nothing.
    EXPECT_EQ(catalogue->streamLoaded, 1);
    EXPECT_THAT(CacheFiles(), ElementsAre(CacheName(*asset)));
    EXPECT_EQ(site.CountOf("/bucket/android/res/" + CacheName(*broken)), 3);
    // Goes through the lines of each level, not only the errors, since the key and its id must not
    // appear anywhere in the log.
    for (const auto& line : log.lines()) {
        EXPECT_THAT(line.message, AllOf(Not(HasSubstr("the-secret")), Not(HasSubstr("the-id"))));
    }
    // The site settings outlive the test, so they are replaced by some without an "oss" part;
    // otherwise a later test could still fetch from this bucket.
    RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", "http://127.0.0.1:1/unused"}}));
}

}  // namespace
}  // namespace keln::net_test
