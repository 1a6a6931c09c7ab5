/*
 * Follows a bundle record through its life: pinned by collections, opened from the packed file or
 * the cached copy, closed with the last pin, or left in an error state. Tests create records
 * either with their file in place or with the file still missing, then act on them directly or
 * through a BundleCollection. A collection is filled first, locked to pin its bundles, read, and
 * unlocked to let them go. Results are checked in the record's status and count, in the events
 * listeners hear, and in the logged errors. The last test drives the same sequence from Lua.
 */
#include "framework/assets/catalogue/asset_bundle.h"

#include <gmock/gmock.h>

#include "framework/assets/catalogue/bundle_collection.h"
#include "framework/assets/register_types.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "platform/content/text_asset.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/framework/assets/catalogue/bundle_fixture.h"
#include "tests/support/error_of.h"

namespace keln::bundle_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class BundleRecords : public testing::Test, public BundleCatalogue {
protected:
    /// Pins `bundles` in a collection of their own.
    std::unique_ptr<BundleCollection> Pinned(std::initializer_list<std::shared_ptr<Asset_Bundle>> bundles) {
        // Adding has to come before Lock, because a locked collection refuses further bundles. The
        // unique_ptr lets a test end the collection's life, and so its pins, at a chosen moment.
        auto collection = std::make_unique<BundleCollection>();
        for (const auto& bundle : bundles) collection->Add(bundle);
        collection->Lock();
        return collection;
    }
};

TEST_F(BundleRecords, ABundleStaysOpenWhilePinnedAndGoesWithItsObjectsWithTheLastPin) {
    const auto bundle = Placed("ui/hud.ab");
    auto first = Pinned({bundle});
    auto second = Pinned({bundle});
    first->Lock();  // pinned already: no second pin
    // Two collections hold one pin each. The repeated Lock must not add a third, since a single
    // Unlock would then leave one behind.
    EXPECT_EQ(bundle->_refcount, 2);

    bundle->Read();
    ASSERT_TRUE(bundle->available());
    EXPECT_EQ(bundle->_status, Asset_Bundle::Status::Loaded);
    const Ref<TextAsset> text = bundle->nativeBundle->Load<TextAsset>("a.txt");
    ASSERT_TRUE(text);

    first->Unlock();
    // Unlock also empties the collection, so it has to be filled again before its next use.
    EXPECT_EQ(first->Count(), 0);
    EXPECT_TRUE(bundle->available());
    EXPECT_TRUE(text);
    second.reset();  // a collection that goes unlocks
    EXPECT_EQ(bundle->_refcount, 0);
    EXPECT_FALSE(bundle->available());
    // The reference to the loaded text turns empty when the bundle closes. Holding an asset does
    // not keep its bundle open; a pin does.
    EXPECT_FALSE(text);
    EXPECT_EQ(bundle->_status, Asset_Bundle::Status::Nothing);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BundleRecords, KeptForeverStaysOpenUnpinnedUntilDestroyed) {
    const auto bundle = Placed("kept.ab");
    bundle->keepForever = true;
    bundle->Use();
    bundle->Read();
    // The count falls from 1 to 0 here, which would close an ordinary bundle; keepForever holds
    // this one open.
    bundle->Release();
    EXPECT_TRUE(bundle->available());
    // A fresh pin makes the count 1 again, so that Destory is seen to override both an outstanding
    // pin and the keepForever flag.
    bundle->Use();
    bundle->Destory();
    EXPECT_EQ(bundle->_refcount, 0);
    EXPECT_FALSE(bundle->keepForever);
    EXPECT_FALSE(bundle->available());
    EXPECT_EQ(bundle->_status, Asset_Bundle::Status::Nothing);
}

TEST_F(BundleRecords, AReleaseBelowZeroIsLoggedAndTheCountStaysAtZero) {
    const auto bundle = Placed("lonely.ab");
    // There was no Use before, so the count would become -1. That value appears in the message,
    // while the stored count stays at zero and a later Use starts from there.
    bundle->Release();
    EXPECT_EQ(bundle->_refcount, 0);
    EXPECT_THAT(Errors(), Contains(HasSubstr("lonely.ab ref count is negtive -1")));
}

TEST_F(BundleRecords, ReadOpensThePackedFileOrTheCachedCopyUnderItsHash) {
    for (const AssetStorge storge : {AssetStorge::Stream, AssetStorge::Persist}) {
        const std::string file = storge == AssetStorge::Stream ? "packed.ab" : "cached.ab";
        const auto bundle = Placed(file, storge);
        if (storge == AssetStorge::Persist) {
            // The cached name is the file name, a dot and the hash, so a record with another hash
            // looks for another file and does not pick up an old copy.
            EXPECT_EQ(bundle->localFile(), folders.CacheFile(file + "." + bundle->_hashCode.ToString()));
        }
        Heard heard;
        bundle->AddListener([&](auto record, LoadResult result) { heard(record, result); });
        bundle->Read();
        bundle->Read();  // open already: no second event
        EXPECT_EQ(bundle->_status, Asset_Bundle::Status::Loaded);
        EXPECT_EQ(bundle->nativeBundle->name(), file);
        EXPECT_THAT(heard.events, ElementsAre(file + " OK"));
    }
}

TEST_F(BundleRecords, ALocalFileThatDoesNotOpenLeavesErrorAndTheCollectionReadSaysSo) {
    const std::string good = BundleFile("bad.ab");
    // The middle byte of the protected form has its lowest bit flipped. The length stays the same,
    // so the damage has to be noticed from the content.
    std::string flipped = std::string(AsText(ResourceCipher::Protect(AsBytes(good))));
    flipped[flipped.size() / 2] ^= 0x01;
    struct Case {
        const char* what;
        std::optional<std::string> content;
    };
    // The cases are no file at all, a plain bundle cut short by its last three bytes, and a
    // protected one with a changed bit. They must all end in the same status and message.
    for (const Case& test : {Case{"missing", std::nullopt}, Case{"plain, damaged", good.substr(0, good.size() - 3)},
                             Case{"protected, one bit flipped", flipped}}) {
        SCOPED_TRACE(test.what);
        // A new catalogue in each round lets bad.ab be recorded again without the error status of
        // the round before.
        db = std::make_shared<AssetDB>();
        const auto bad = Record("bad.ab", AssetStorge::Stream, good);
        // The file name repeats between rounds, so the copy from the previous case is removed; in
        // the missing case nothing replaces it.
        std::filesystem::remove(bad->localFile());
        if (test.content) Place(*bad, *test.content);
        const auto fine = Placed("fine/" + std::string(test.what) + ".ab");

        BundleCollection collection;
        collection.Add(bad);
        collection.Add(fine);
        collection.Lock();
        // The failure of the first bundle must not stop the read: the loader reports bad.ab alone,
        // and the second bundle is opened all the same.
        const auto loader = collection.Read();
        EXPECT_TRUE(loader->isDone());
        EXPECT_TRUE(loader->error());
        EXPECT_EQ(loader->errmsg(), "bad.ab load fail\r\n");
        EXPECT_EQ(bad->_status, Asset_Bundle::Status::Error);
        EXPECT_TRUE(fine->available());
        // Nothing was queued: the failed read repeats its result at once.
        EXPECT_TRUE(AssetDB::loader().Empty());
        collection.Unlock();
        // Releasing the last pin returns an open bundle to Nothing, but a failed one keeps its
        // Error status.
        EXPECT_EQ(bad->_status, Asset_Bundle::Status::Error);
    }
}

TEST_F(BundleRecords, AFailedRecordFailsLoadsAtOnceButReadTriesTheFileAgain) {
    const std::string content = BundleFile("later.ab");
    const auto bundle = Record("later.ab", AssetStorge::Stream, content);
    Heard heard;
    bundle->AddListener([&](auto record, LoadResult result) { heard(record, result); });
    // The record exists but its file has not been placed yet, so this read fails and gives the
    // first of the three events.
    bundle->Read();
    // With the record in Error, Load reports the failure straight away: nothing is queued and the
    // record does not count as loading.
    bundle->Load(true);
    EXPECT_TRUE(AssetDB::loader().Empty());
    EXPECT_FALSE(Asset::IsLoading(bundle.get()));
    Place(*bundle, content);
    // Read goes back to the file in spite of the earlier error, so a bundle whose file turns up
    // later can still be opened.
    bundle->Read();
    EXPECT_THAT(heard.events, ElementsAre("later.ab Error", "later.ab Error", "later.ab OK"));
    EXPECT_TRUE(bundle->available());
}

TEST_F(BundleRecords, ACollectionOfOpenBundlesEndsAtOnceAndStartsNoDownload) {
    const auto a = Placed("open/a.ab");
    const auto b = Placed("open/b.ab");
    a->Read();
    b->Read();
    BundleCollection collection;
    collection.Add(a);
    collection.Add(b);
    // Both loaders are created before the loop body first runs. Bundles that are open already
    // count as no work, so total is 0, and progress must still come out as 1.
    for (const auto& loader : {collection.Load(), collection.Read()}) {
        EXPECT_TRUE(loader->isDone());
        EXPECT_FALSE(loader->error());
        EXPECT_EQ(loader->progress(), 1.0f);
        EXPECT_EQ(loader->errmsg(), "");
        EXPECT_EQ(loader->total(), 0);
    }
    EXPECT_TRUE(AssetDB::loader().Empty());
    EXPECT_EQ(AssetDB::loader().running().count(), 0);
}

TEST_F(BundleRecords, DependenciesAreTheListedOnesFoundSelfAndUnknownNamesAreSkipped) {
    const auto shared = Placed("dep/shared.ab");
    const auto deep = Placed("dep/deep.ab");
    const auto mid = Placed("dep/mid.ab", AssetStorge::Stream, {"dep/deep.ab"});
    // The list holds a valid name twice, the bundle itself and a name with no record. What remains
    // is mid and shared, in the listed order.
    const auto top = Placed("dep/top.ab", AssetStorge::Stream,
                            {"dep/mid.ab", "dep/top.ab", "dep/none.ab", "dep/shared.ab", "dep/mid.ab"});
    const auto other = Placed("dep/other.ab", AssetStorge::Stream, {"dep/shared.ab"});

    BundleCollection collection;
    // Dependencies are added ahead of the bundle that needs them. The second call finds shared
    // present and adds just other; the third adds nothing, so no bundle gets two pins from this
    // collection.
    top->FindRelatedBundleData(collection);
    other->FindRelatedBundleData(collection);
    top->FindRelatedBundleData(collection);
    // A dependency's own dependencies are not followed.
    EXPECT_THAT(collection.bundles(), ElementsAre(mid, shared, top, other));
    collection.Lock();
    for (const auto& bundle : {mid, shared, top, other}) EXPECT_EQ(bundle->_refcount, 1) << bundle->file;
    // The deep bundle is needed by mid alone, and top does not list it, so it gets no pin.
    EXPECT_EQ(deep->_refcount, 0);
    // Once locked, the set of bundles is fixed; a late Add raises an error and leaves the
    // collection as it was.
    EXPECT_EQ(support::ErrorOf([&] { collection.Add(deep); }), "Collection used");
    EXPECT_FALSE(collection.Contains(deep));
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("AssetBundle dep/top.ab using self"),
                                      HasSubstr("AssetBundle dep/none.ab not packin")));

    // Worked out once, and logged once.
    collection.Unlock();
    // After the unlock the collection is empty and accepts bundles again. The error count of two
    // covers the whole test, so this call logged nothing new.
    top->FindRelatedBundleData(collection);
    EXPECT_THAT(collection.bundles(), ElementsAre(mid, shared, top));
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(BundleRecords, WhileLoadingReadWarnsAndTheLastReleaseKeepsTheRequest) {
    const auto bundle = Placed("busy.ab");
    bundle->Load(false);
    // A second Load of a bundle that is already waiting joins the existing request, so the queue
    // holds one entry.
    bundle->Load(false);
    EXPECT_TRUE(bundle->loading());
    EXPECT_TRUE(Asset::IsLoading(bundle.get()));
    EXPECT_EQ(AssetDB::loader().waiting().count(), 1);
    // Read does not overtake a load under way: it warns and leaves the status at Loading.
    bundle->Read();
    bundle->Use();
    // The count returns to zero while the load is pending. This is logged as an error, but the
    // request is not cancelled.
    bundle->Release();
    EXPECT_TRUE(bundle->loading());
    EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("try read loading ab busy, status : Loading")));
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("release unloading bundle:busy")));
    // The queue and the loading marks are reached through static calls and outlive this fixture,
    // so they are cleared for the tests that follow.
    AssetDB::loader().ClearRequest();
    Asset::ClearLoading();
}

TEST_F(BundleRecords, TheCachedCopyIsCorruptWhenMissingOfAnotherLengthOrAnotherDigest) {
    const std::string content = BundleFile("check.ab");
    const auto bundle = Record("check.ab", AssetStorge::Persist, content);
    EXPECT_TRUE(bundle->FileCorrupted());
    Place(*bundle, content);
    EXPECT_FALSE(bundle->FileCorrupted());
    std::string changed = content;
    changed[changed.size() / 2] ^= 0x01;
    // The first copy is one byte short and fails on length. The second has the right length and
    // one flipped bit, so the digest alone can expose it.
    for (const std::string& damaged : {content.substr(1), changed}) {
        Place(*bundle, damaged);
        EXPECT_TRUE(bundle->FileCorrupted());
    }
    // A path that would leave the cache names no copy.
    bundle->file = "../check.ab";
    EXPECT_EQ(bundle->localFile(), "");
    EXPECT_TRUE(bundle->FileCorrupted());
}

TEST_F(BundleRecords, ScriptsPinReadAndListenToBundles) {
    RegisterAssetTypes();
    Placed("lua/ui.ab");
    Placed("lua/base.ab");
    // The dependency is written to the record before the script asks for related bundles, since
    // the list is worked out on the first request and then kept.
    db->Sheet(AssetType::Bundle)->SelectOne<Asset_Bundle>("lua/ui.ab")->dependencies = {"lua/base.ab"};
    // The script reaches the catalogue through AssetDB.instance, so this one must be current
    // before the chunk runs.
    db->MakeCurrent();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    try {
        // The collection holds ui.ab and its dependency, hence a count of 2. Both open within
        // Read, yet the listener hears one event, because it was added to ui alone.
        state->Run(R"(
            local k = host.keln
            local ui = k.assetdb.AssetDB.instance:SelectOne(k.AssetType.Bundle, "lua/ui.ab")
            local heard = {}
            local function listener(bundle, result) heard[#heard + 1] = bundle.file .. " " .. tostring(result) end
            ui:AddListener(listener)
            local pins = k.BundleCollection()
            ui:FindRelatedBundleData(pins)
            assert(pins.Count == 2)
            pins:Lock()
            local loader = pins:Read()
            assert(loader.isDone and not loader.error and loader.progress == 1)
            assert(ui.available and ui._status == k.Asset_Bundle.Status.Loaded and ui._refcount == 1)
            assert(#heard == 1, #heard)
            ui:RemoveListener(listener)
            ui:Load()
            assert(#heard == 1, #heard)
            pins:Unlock()
            assert(not ui.available and ui._refcount == 0 and pins.Count == 0)
        )",
                   "=test");
    } catch (const LuaError& error) {
        // An assert that fails in the script arrives as a LuaError; its text is reported as the
        // test's failure.
        FAIL() << error.what();
    }
    AssetDB::SetInstance(nullptr);
}

}  // namespace
}  // namespace keln::bundle_test
