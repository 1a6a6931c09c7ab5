/*
 * Runs bundle loads from end to end: from a record or a collection, through the shared loader
 * queue and its requests, to an open engine bundle or an error. Local files are placed by the
 * fixture and remote ones are served by a test site that counts GETs, so a test can tell a
 * download from a local read. Work goes on only while frames are run, and tests usually wait both
 * for their own result and for the loader to settle. The current catalogue, the runner factory and
 * the site address are static state, set up before loading starts.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "framework/assets/catalogue/bundle_collection.h"
#include "framework/assets/catalogue/bundle_loader.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/content/text_asset.h"
#include "platform/core/file.h"
#include "tests/framework/assets/catalogue/bundle_fixture.h"
#include "tests/framework/runtime/net/resource_site.h"

namespace keln::bundle_test {
namespace {

using net_test::ResourceSite;
using net_test::RunFramesUntil;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The catalogue base is built before this constructor's body, so the driven platform exists when
// ThreadSystem::Setup runs. At the end this destructor goes first, and the base then unloads the
// engine bundles still open.
class BundleLoading : public testing::Test, public BundleCatalogue {
protected:
    BundleLoading() {
        ThreadSystem::Setup();
        db->MakeCurrent();
    }
    ~BundleLoading() override {
        // The factory is static; one left behind would go on replacing the loader in later tests.
        Req_AssetBundle::runnerFactory() = {};
        AssetDB::SetInstance(nullptr);
    }

    /// Serves `content` as the record's file, and points the resource site at `site` in `mode`.
    void Serve(const Asset_Bundle& record, const std::string& content, const std::string& mode = "ok") {
        // Stored under the record's cache name, the same name by which Gets counts requests.
        site.Put(CacheName(record), content);
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", site.RootOf(mode)}}));
    }
    // The mode is the first part of the request path, so a record served in "ok" is counted under
    // /ok/android/res/ followed by its cache name.
    int Gets(const Asset_Bundle& record, const std::string& mode = "ok") const {
        return site.CountOf("/" + mode + "/android/res/" + CacheName(record));
    }
    // An empty queue is not enough, as a request already taken from it may still be running.
    // Waiting for both keeps one case's work from reaching into the next.
    static bool Settled() { return AssetDB::loader().Empty() && AssetDB::loader().running().count() == 0; }

    ResourceSite site;
};

// Wraps the bytes with ResourceCipher, so that the loader has to undo the protection before it can
// open the bundle.
std::string Protected(const std::string& plain) { return std::string(AsText(ResourceCipher::Protect(AsBytes(plain)))); }

TEST_F(BundleLoading, TwoLoadsOfOneRemoteBundleCauseOneGetAndBothLoadersHearIt) {
    const std::string content = BundleFile("remote/one.ab", "fetched");
    const auto record = Record("remote/one.ab", AssetStorge::Remote, content);
    Serve(*record, content);
    // Downloads depend on this switch: the remote case further down that turns it off makes no GET
    // at all.
    AssetUtils::setIsHotloadSupported(true);

    BundleCollection first;
    BundleCollection second;
    // Both collections lock the same record, and those two locks are the _refcount of 2 checked at
    // the end.
    for (auto* collection : {&first, &second}) {
        record->FindRelatedBundleData(*collection);
        collection->Lock();
    }
    const auto a = first.Load();
    // Read does not finish a remote bundle on the spot, so its loader has to be waited for like
    // the one from Load.
    const auto b = second.Read();
    // A third request for the same record, made directly and not through a collection; it too must
    // join the fetch under way.
    record->Load(true);
    EXPECT_FALSE(a->isDone());
    ASSERT_TRUE(RunFramesUntil([&] { return a->isDone() && b->isDone() && Settled(); }));

    for (const auto& loader : {a, b}) {
        EXPECT_FALSE(loader->error());
        EXPECT_EQ(loader->progress(), 1.0f);
    }
    EXPECT_EQ(Gets(*record), 1);
    EXPECT_EQ(record->_status, Asset_Bundle::Status::Loaded);
    // The downloaded copy now lies in the cache, so the record moves from Remote to Persist, and
    // later loads have a local file.
    EXPECT_EQ(record->storge(), AssetStorge::Persist);
    EXPECT_EQ(db->streamLoaded, 1);
    EXPECT_FALSE(Asset::IsLoading(record.get()));
    EXPECT_EQ(record->nativeBundle->Load<TextAsset>("a.txt")->text(), "fetched");
    EXPECT_EQ(record->_refcount, 2);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BundleLoading, ADamagedLocalCopyIsFetchedAgainAndOpens) {
    // The bundle travels protected: one flipped bit fails its authentication, which the loader takes for damage.
    const std::string good = Protected(BundleFile("mend/cached.ab", "mended"));
    std::string flipped = good;
    // Flipping one bit in the middle leaves the length as it was, so the damage cannot be noticed
    // by size alone.
    flipped[good.size() / 2] ^= 0x04;
    // The packed case is plain and cut to 40 bytes instead, so damage by truncation is covered as
    // well.
    const std::string packed = BundleFile("mend/packed.ab", "mended");

    struct Case {
        std::string file;
        AssetStorge storge;
        std::string good;
        std::string damaged;
    };
    for (const Case& test : {Case{"mend/cached.ab", AssetStorge::Persist, good, flipped},
                             Case{"mend/packed.ab", AssetStorge::Stream, packed, packed.substr(0, 40)}}) {
        SCOPED_TRACE(test.file);
        // The record is made from the good bytes and the damaged ones are placed under it, so its
        // size and digest describe what the site serves, not what lies on disk.
        const auto record = Record(test.file, test.storge, test.good);
        Place(*record, test.damaged);
        Serve(*record, test.good);
        AssetUtils::setIsHotloadSupported(true);

        record->Load(true);
        ASSERT_TRUE(RunFramesUntil([&] { return !record->loading() && Settled(); }));

        EXPECT_EQ(record->_status, Asset_Bundle::Status::Loaded);
        EXPECT_EQ(record->nativeBundle->Load<TextAsset>("a.txt")->text(), "mended");
        EXPECT_EQ(Gets(*record), 1);
        // This holds for the packed bundle too: the repaired copy goes to the cache, and the
        // record points there from then on.
        EXPECT_EQ(record->storge(), AssetStorge::Persist);
        EXPECT_EQ(std::string(AsText(ReadFile(*CacheFileOf(*record)))), test.good);
        EXPECT_FALSE(record->FileCorrupted());
    }
    EXPECT_THAT(Errors(), Not(Contains(HasSubstr("fail, err:"))));
}

TEST_F(BundleLoading, ARequestThatCannotOpenFailsAfterThreePassesNamingTheLastFailure) {
    const std::string content = BundleFile("fail/x.ab");
    // Where a plain join would put the cached copy of "../escape.ab".
    const std::string outside = FileTools::persistentCachePath() + "/../escape.ab." + FileHash::ComputeMD5(content);
    // The file holds the content without its first two bytes, a recognisable text that must still
    // be there, unchanged, when the loop is over.
    FileTools::WriteFile(outside, content.substr(2));

    // hot is the download switch, served says whether the site has the file, failure is the last
    // result named in the error line, and gets is the number of requests. The refused bundle is
    // asked for nine times over three passes, while the cases with downloads off make no request.
    struct Case {
        std::string file;
        AssetStorge storge;
        bool hot;
        bool served;
        std::string failure;
        int gets;
    };
    for (const Case& test : {
             Case{"fail/remote-cold.ab", AssetStorge::Remote, false, true, "OK", 0},
             Case{"fail/refused.ab", AssetStorge::Remote, true, false, "kRemoteFail", 9},
             Case{"fail/packed-cold.ab", AssetStorge::Stream, false, true, "kFileCorrupted", 0},
             // A path out of the cache is neither read, nor deleted, nor fetched into.
             Case{"../escape.ab", AssetStorge::Persist, true, true, "kRemoteFail", 0},
         }) {
        SCOPED_TRACE(test.file);
        // Captured errors pile up over the cases, so the count taken here marks where this case's
        // lines begin.
        const size_t before = Errors().size();
        const auto record = Record(test.file, test.storge, content);
        // Dropping the first byte gives the packed bundle a file that is present but damaged,
        // hence kFileCorrupted.
        if (test.storge == AssetStorge::Stream) Place(*record, content.substr(1));
        if (test.served) Serve(*record, content);
        // Serve sets the address as well, but it is skipped for the refused bundle, which still
        // needs a site to ask.
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", site.RootOf("ok")}}));
        AssetUtils::setIsHotloadSupported(test.hot);

        BundleCollection collection;
        collection.Add(record);
        collection.Lock();
        const auto loader = collection.Load();
        ASSERT_TRUE(RunFramesUntil([&] { return loader->isDone() && Settled(); }));

        EXPECT_TRUE(loader->error());
        EXPECT_EQ(loader->errmsg(), test.file + " load fail\r\n");
        EXPECT_EQ(record->_status, Asset_Bundle::Status::Error);
        EXPECT_FALSE(Asset::IsLoading(record.get()));
        if (test.file != "../escape.ab") {
            EXPECT_EQ(Gets(*record), test.gets);
        }
        const auto all = Errors();
        const std::vector<std::string> errors(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        EXPECT_THAT(errors, Contains(HasSubstr("load " + test.file + " fail, err: " + test.failure)));
        if (test.storge == AssetStorge::Remote && !test.hot) {
            // One complaint in each of the three passes, as the bundle stays remote while
            // downloads are off.
            EXPECT_EQ(std::ranges::count_if(errors,
                                            [](const std::string& line) {
                                                return line.find("fail/remote-cold.ab still remote?") !=
                                                       std::string::npos;
                                            }),
                      3);
        }
        // Failed once: the record answers at once from now on.
        Heard heard;
        record->AddListener([&](auto bundle, LoadResult result) { heard(bundle, result); });
        // No frames run between this call and the check, so the failed record has to tell its
        // listener inside Load.
        record->Load(true);
        EXPECT_THAT(heard.events, ElementsAre(test.file + " Error"));
        EXPECT_TRUE(Settled());
    }
    // Neither damage handling nor a download has touched the file outside the cache.
    EXPECT_EQ(std::string(AsText(ReadFile(outside))), content.substr(2));
}

TEST_F(BundleLoading, ABundleOpenAlreadyServesTheRequest) {
    // Under its name in the engine, though its file does not open.
    const Ref<Bundle> open = support::BundleOf({{"a.txt", "open"}}, "same/name.ab");
    // The record has the same name as the open engine bundle, and that name is what lets the
    // request succeed while the file on disk is junk.
    const auto byName = Record("same/name.ab", AssetStorge::Stream, BundleFile("same/name.ab"));
    Place(*byName, "not a bundle");
    byName->Load(true);
    // Opened synchronously while its request waited: it completes as it starts.
    const auto opened = Placed("same/early.ab");
    // Only queues the request. The bundle is then assigned by hand before the queue is started, as
    // a synchronous load in between would do.
    opened->Load(false);
    // A different engine name keeps the lookup by name out of this case, so only the record's own
    // nativeBundle can satisfy the request.
    opened->nativeBundle = support::BundleOf({{"a.txt", "early"}}, "same/other.ab");
    const Ref<Bundle> early = opened->nativeBundle;
    // Starts the queue without running a frame; the status must be right straight after this call.
    AssetDB::loader().Start();
    EXPECT_EQ(opened->_status, Asset_Bundle::Status::Loaded);

    ASSERT_TRUE(RunFramesUntil([&] { return !byName->loading() && Settled(); }));
    EXPECT_EQ(byName->nativeBundle, open);
    EXPECT_EQ(opened->nativeBundle, early);
    EXPECT_THAT(Errors(), Not(Contains(HasSubstr("fail, err:"))));
}

TEST_F(BundleLoading, ALoaderCountsEveryBundleBeforeOneAnswersAndHearsEachOnce) {
    // Both answer inside `Load`: one has failed, and the other's engine bundle went behind its back.
    const auto failed = Record("count/failed.ab", AssetStorge::Stream, BundleFile("count/failed.ab"));
    // No file was placed for this record, so the synchronous read fails and leaves it in its
    // failed state.
    failed->Read();
    const auto stale = Placed("count/stale.ab");
    stale->Read();
    // Unloading the engine bundle directly leaves the record to find out by itself that what it
    // holds is gone.
    stale->nativeBundle->Unload();
    const auto later = Placed("count/later.ab");
    const auto dropped = Placed("count/dropped.ab");

    BundleCollection good;
    good.Add(stale);
    good.Add(later);
    const auto loader = good.Load();
    EXPECT_FALSE(loader->isDone());
    // The total must already be 2 although the first bundle answered while Load was still running.
    // Counting one by one would have reached 1 of 1 and finished too early; instead it is 1 of 2,
    // or 0.5.
    EXPECT_EQ(loader->total(), 2);
    EXPECT_EQ(loader->progress(), 0.5f);
    BundleCollection bad;
    bad.Add(failed);
    bad.Add(later);
    const auto failing = bad.Load();
    // One failure finishes the loader at once, although the other bundle is still loading;
    // progress counts only successes and so is 0.
    EXPECT_TRUE(failing->isDone());
    EXPECT_TRUE(failing->error());
    EXPECT_EQ(failing->progress(), 0.0f);

    // A loader that its caller drops before its bundle answers is no longer told.
    BundleCollection forgotten;
    forgotten.Add(dropped);
    // The returned shared pointer is a temporary that dies at the end of this statement. That the
    // weak pointer has expired shows that neither the record nor its listeners keep a loader
    // alive.
    std::weak_ptr<BundleCollectionLoader> gone = forgotten.Load();
    EXPECT_TRUE(gone.expired());

    // The dropped bundle must still become available: losing its loader ends the notification, not
    // the load.
    ASSERT_TRUE(RunFramesUntil([&] { return later->available() && dropped->available() && Settled(); }));
    EXPECT_TRUE(loader->isDone());
    EXPECT_FALSE(loader->error());
    EXPECT_EQ(loader->progress(), 1.0f);
    // Results after the first failure still count.
    EXPECT_EQ(failing->loaded(), 1);
    EXPECT_EQ(failing->progress(), 0.5f);
    EXPECT_EQ(failing->errmsg(), "count/failed.ab load fail\r\n");
    // Each listener went with its answer.
    later->Load(false);
    // The extra Load makes the record answer again. Listeners still attached would raise these
    // counts to 3 and 2.
    EXPECT_EQ(loader->loaded(), 2);
    EXPECT_EQ(failing->loaded(), 1);
}

TEST_F(BundleLoading, AScriptRunnerFactoryReplacesTheLoader) {
    // A runner that completes its request inside Start and returns an empty routine, so no thread,
    // file or later frame takes part.
    struct Instant final : ILoadRunner {
        explicit Instant(std::shared_ptr<Req_AssetBundle> of) : request(std::move(of)) {}
        Routine Start() override {
            request->OnComplete(support::BundleOf({{"a.txt", "made"}}, "made.ab"));
            return {};
        }
        bool error() const override { return false; }
        bool fatal() const override { return true; }
        int64_t byteLoaded() const override { return 0; }
        int64_t byteTotal() const override { return 0; }
        void Dispose() override {}
        std::shared_ptr<Req_AssetBundle> request;
    };
    Req_AssetBundle::runnerFactory() = [](std::shared_ptr<Req_AssetBundle> request) {
        return std::make_shared<Instant>(request);
    };
    // The record is remote with empty content, and nothing is served for it, so only the factory's
    // runner can supply a bundle.
    const auto record = Record("factory.ab", AssetStorge::Remote, "");
    record->Load(true);
    // Checked without running a frame, because the replacement runner completes during Load(true)
    // itself.
    EXPECT_EQ(record->_status, Asset_Bundle::Status::Loaded);
    EXPECT_EQ(record->nativeBundle->Load<TextAsset>("a.txt")->text(), "made");
}

}  // namespace
}  // namespace keln::bundle_test
