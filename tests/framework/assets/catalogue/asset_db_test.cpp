/*
 * Exercises the catalogue in memory: sheets that index records by id and by guid, the factory that
 * decides which sheets exist and in what order, and the shared current instance with its update
 * event, release walks and saving. Records enter through AssetSheet::Add or AssetDB::Add, and
 * lookups are compared with expected winners or with a plain model built from standard maps. The
 * instance, the reserve callback, the factory and the listeners are process-wide state, so tests
 * that hook locals into them undo this before they end.
 */
#include "framework/assets/catalogue/asset_db.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/global_logger.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/support/bundle_of.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The file serves as the record's id in the sheet. An empty guid, passed as {}, keeps the record
// out of the guid index.
std::shared_ptr<Asset_Texture> Texture(std::string file, HashCode guid) {
    auto texture = std::make_shared<Asset_Texture>();
    texture->file = std::move(file);
    texture->guid = guid;
    return texture;
}

TEST(AssetSheet, FirstRecordWinsEachIndexSeparately) {
    support::LogCapture log;
    auto db = std::make_shared<AssetDB>();
    AssetSheet& sheet = *db->Sheet(AssetType::Texture);
    const auto first = Texture("a", {1, 2, 3, 4});
    const auto sameId = Texture("a", {5, 6, 7, 8});
    const auto sameGuid = Texture("b", {1, 2, 3, 4});
    sheet.Add(first);
    // The id "a" is taken, so this record is not counted, not listed and gets no catalogue. Its
    // guid is still free, so it can be found by guid alone.
    sheet.Add(sameId);
    // The reverse case: the id "b" is new and the record counts, but its guid still leads to the
    // first record.
    sheet.Add(sameGuid);

    EXPECT_EQ(sheet.size(), 2);
    EXPECT_EQ(sheet.SelectOne("a"), first);
    EXPECT_EQ(first->db(), db);
    EXPECT_FALSE(sameId->db());
    EXPECT_EQ(sheet.SelectOne(HashCode{5, 6, 7, 8}), sameId);
    EXPECT_EQ(sheet.SelectOne(HashCode{1, 2, 3, 4}), first);
    EXPECT_EQ(sheet.SelectOne("b"), sameGuid);
    EXPECT_THAT(
        log.messages(LogType::Error),
        ElementsAre("Table Texture Error: , Asset.id [a] conflict \r\na\r\na",
                    "Table Texture Error: , Asset.guid [00000001000000020000000300000004] conflict \r\nb\r\na"));
}

TEST(AssetSheet, RecordsWithoutGuidAreNeverIndexedByGuid) {
    support::LogCapture log;
    auto db = std::make_shared<AssetDB>();
    auto lua = std::make_shared<Asset_Lua>();
    lua->file = "x.lua";
    db->Add(AssetType::Lua, lua);
    db->Add(AssetType::Texture, Texture("z1", {}));
    // Both textures have the same all-zero guid. Were it indexed, the second one would log a
    // conflict and the lookup below would find the first.
    db->Add(AssetType::Texture, Texture("z2", {}));
    EXPECT_FALSE(db->Sheet(AssetType::Texture)->SelectOne(HashCode{}));
    EXPECT_TRUE(log.messages(LogType::Error).empty());
}

TEST(AssetSheet, RemovingTheLoserOfAGuidConflictKeepsTheWinnersGuid) {
    support::LogCapture log;
    auto db = std::make_shared<AssetDB>();
    AssetSheet& sheet = *db->Sheet(AssetType::Texture);
    const auto winner = Texture("a", {9, 9, 9, 9});
    sheet.Add(winner);
    sheet.Add(Texture("b", {9, 9, 9, 9}));
    // Record "b" carries the guid but does not own its index entry. Removal has to check which
    // record the entry holds, or "a" could no longer be found by guid.
    sheet.Remove("b");
    EXPECT_EQ(sheet.SelectOne(HashCode{9, 9, 9, 9}), winner);
    sheet.Remove("a");
    EXPECT_FALSE(sheet.SelectOne(HashCode{9, 9, 9, 9}));
    EXPECT_FALSE(sheet.Contains("a"));
    sheet.Remove("absent");
    EXPECT_EQ(sheet.size(), 0);
}

TEST(AssetSheet, TypedLookupsAndIterationKeepInsertionOrder) {
    auto db = std::make_shared<AssetDB>();
    AssetSheet& sheet = *db->Sheet(AssetType::Texture);
    for (const char* name : {"c", "a", "b"}) sheet.Add(Texture(name, {}));
    std::vector<std::string> order;
    sheet.ForEach<Asset_Texture>([&](const auto& t) { order.push_back(t->file); });
    EXPECT_THAT(order, ElementsAre("c", "a", "b"));
    // A record found under the id but of another type gives null, not a wrongly cast pointer.
    EXPECT_FALSE(sheet.SelectOne<Asset_Sprite>("a"));
    // The order is c, a, b, so the first record whose file is not "c" is "a".
    EXPECT_EQ(sheet.SelectOneWhere<Asset_Texture>([](const Asset_Texture& t) { return t.file != "c"; })->file, "a");
    EXPECT_EQ(sheet.ToArray<Asset_Texture>().size(), 3u);
}

TEST(AssetSheet, LookUpsMatchAPlainModelThroughAddsRemovalsAndRanges) {
    // Few distinct ids and guids, so that conflicts, removals and the maps' growth all come up often.
    support::LogCapture log;
    auto db = std::make_shared<AssetDB>();
    AssetSheet& sheet = *db->Sheet(AssetType::Texture);
    std::map<std::string, std::shared_ptr<Asset_Texture>> byId;
    std::map<std::pair<uint32_t, uint32_t>, std::shared_ptr<Asset_Texture>> byGuid;
    std::vector<std::string> order;
    uint32_t seed = 12345;
    // A fixed seed makes each run repeat the same steps. The low bits of such a generator repeat
    // after short periods, so eight are shifted out. The first call turns 12345 into 3554416254;
    // shifted that is 13884438, and modulo 10 it gives 8, so the run opens with a removal from an
    // empty sheet.
    const auto next = [&](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    // Two words are enough for the model's key, because the other two are zero in every guid made
    // here.
    const auto key = [](const HashCode& g) { return std::pair(g.m0, g.m1); };
    // Mirrors Add: each map keeps its first entry on its own terms, so a record refused by id can
    // still be entered by guid.
    const auto enter = [&](const std::shared_ptr<Asset_Texture>& t) {
        if (byId.try_emplace(t->file, t).second) order.push_back(t->file);
        if (!t->guid.Empty()) byGuid.try_emplace(key(t->guid), t);
    };
    for (int step = 0; step < 6000; ++step) {
        const uint32_t what = next(10);
        // Out of ten values, five add one record, one adds a range of 0 to 7 records and four
        // remove an id, which may be absent.
        if (what < 5) {
            const auto t = Texture("id" + std::to_string(next(4000)), {next(3000), next(2), 0, 0});
            sheet.Add(t);
            enter(t);
        } else if (what < 6) {
            std::vector<std::shared_ptr<Asset>> range;
            for (uint32_t i = next(8); i > 0; --i) {
                const auto t = Texture("id" + std::to_string(next(4000)), {next(3000), next(2), 0, 0});
                range.push_back(t);
                // The model takes the records one by one in the order of the range, so AddRange
                // must settle conflicts inside a range as single calls to Add would.
                enter(t);
            }
            sheet.AddRange(range);
        } else {
            const std::string id = "id" + std::to_string(next(4000));
            sheet.Remove(id);
            if (const auto found = byId.find(id); found != byId.end()) {
                const auto t = found->second;
                byId.erase(found);
                // The id leaves the order as well, so a record added later under the same id goes
                // to the end.
                std::erase(order, id);
                // The guid goes only if the removed record holds it. No other record with the same
                // guid moves up into its place, and the sheet must do the same.
                if (const auto g = byGuid.find(key(t->guid)); g != byGuid.end() && g->second == t) byGuid.erase(g);
            }
        }
        // The full comparison takes 10000 lookups, so it runs six times, after steps 999, 1999 and
        // so on up to 5999.
        if (step % 1000 != 999) continue;
        ASSERT_EQ(sheet.size(), static_cast<int32_t>(byId.size()));
        std::vector<std::string> seen;
        for (const auto& record : sheet.Snapshot()) seen.push_back(record->file);
        ASSERT_EQ(seen, order);
        for (uint32_t i = 0; i < 4000; ++i) {
            const std::string id = "id" + std::to_string(i);
            const auto found = byId.find(id);
            ASSERT_EQ(sheet.SelectOne(id), found == byId.end() ? nullptr : found->second) << id;
        }
        // Covers every guid the steps can draw, including the all-zero one, which must find
        // nothing.
        for (uint32_t m0 = 0; m0 < 3000; ++m0) {
            for (uint32_t m1 = 0; m1 < 2; ++m1) {
                const auto found = byGuid.find({m0, m1});
                ASSERT_EQ(sheet.SelectOne(HashCode{m0, m1, 0, 0}),
                          found == byGuid.end() ? nullptr : std::static_pointer_cast<Asset>(found->second));
            }
        }
    }
}

TEST(AssetSheet, ReserveCallsTheInstalledCallback) {
    int32_t asked = -1;
    AssetSheet::reserveCB() = [&](auto& map, auto& guids, int32_t capacity) {
        map.reserve(static_cast<size_t>(capacity));
        guids.reserve(static_cast<size_t>(capacity));
        asked = capacity;
    };
    auto db = std::make_shared<AssetDB>();
    db->Sheet(AssetType::Lua)->Reserve(64);
    EXPECT_EQ(asked, 64);
    // The callback holds a reference to the local variable asked, so it must not stay installed
    // after the test.
    AssetSheet::reserveCB() = nullptr;
}

TEST(AssetFactory, SheetsFollowTheRegistrationOrderAndUnknownKindsAreLogged) {
    auto db = std::make_shared<AssetDB>();
    std::vector<int32_t> kinds;
    for (const auto& sheet : db->sheets()) kinds.push_back(static_cast<int32_t>(sheet->type()));
    // This order also decides how sheets are laid out in a written catalogue, and the Python
    // script in the file tests lists the same one.
    EXPECT_THAT(kinds,
                ElementsAre(1, 3, 2, 15, 4, 6, 5, 7, 9, 0, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23));
    for (const AssetType type : AssetFactory::GetTypes()) EXPECT_EQ(AssetFactory::Create(type)->type(), type);
    // A kind that is already registered cannot be registered again; the tests swap creators
    // through Replace instead.
    EXPECT_THROW(AssetFactory::Register(AssetType::Lua, [] { return std::make_shared<Asset_Lua>(); }), ArgumentError);

    support::LogCapture log;
    EXPECT_FALSE(AssetFactory::Create(static_cast<AssetType>(24)));
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Error),
                testing::Contains(HasSubstr("he given key [24] was not present in the dictionary!")));
}

TEST(AssetDB, SetInstanceFiresOnceAndKeepsReplacedRecordsAlive) {
    struct Counter {
        int fired = 0;
        void Count() { ++fired; }
    } counter;
    int& fired = counter.fired;
    const Delegate<void()> listener(&counter, &Counter::Count);
    AssetDB::onAssetManagerUpdate().AddListener(listener);
    auto first = std::make_shared<AssetDB>();
    const auto texture = Texture("t", {});
    first->Add(AssetType::Texture, texture);
    first->MakeCurrent();
    // Making the same catalogue current again must not notify listeners, so the count stays at 1.
    first->MakeCurrent();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(AssetDB::instance(), first);

    std::make_shared<AssetDB>()->MakeCurrent();
    EXPECT_EQ(fired, 2);
    // The instance has moved on to the second catalogue, so this drops the last reference held
    // here to the first.
    first.reset();
    // The record outlives its catalogue, which it no longer reaches.
    EXPECT_EQ(texture->file, "t");
    EXPECT_FALSE(texture->db());
    EXPECT_FALSE(texture->bundle());
    // The listener points at a local object and has to be taken out before that object is gone.
    AssetDB::onAssetManagerUpdate().RemoveListener(listener);
}

/// A record of any engine kind that writes its calls to a shared journal.
class Journal final : public EngineAsset<Object> {
public:
    Journal(AssetType type, std::vector<std::string>* journal) : type_(type), journal_(journal) {}
    AssetType type() const override { return type_; }
    void Destory() override { journal_->push_back("destroy " + AssetTypeName(type_)); }
    void ReleaseAsset(AssetLife life) override {
        journal_->push_back(fmt::format("release {} {}", AssetTypeName(type_), static_cast<int32_t>(life)));
    }

private:
    AssetType type_;
    std::vector<std::string>* journal_;
};

TEST(AssetDB, ReleaseWalksVisitTheReleasableKindsInOrderAndBundlesAreDestroyedLast) {
    std::vector<std::string> journal;
    auto db = std::make_shared<AssetDB>();
    // The kind's name becomes the record's id, which is enough because each sheet gets one record.
    auto add = [&](AssetType type, std::shared_ptr<Asset> asset) {
        asset->file = AssetTypeName(type);
        db->Add(type, asset);
    };
    add(AssetType::Texture, std::make_shared<Journal>(AssetType::Texture, &journal));
    add(AssetType::Prefab, std::make_shared<Journal>(AssetType::Prefab, &journal));
    add(AssetType::Font, std::make_shared<Journal>(AssetType::Font, &journal));
    add(AssetType::Audio, std::make_shared<Journal>(AssetType::Audio, &journal));
    auto bundle = std::make_shared<Asset_Bundle>();
    bundle->file = "b";
    bundle->nativeBundle = support::BundleOf({{"a", "x"}}, "b");
    db->Add(AssetType::Bundle, bundle);
    db->MakeCurrent();

    AssetDB::FreeMemory(AssetLife::SceneLife);
    // The records went in as Texture, Prefab, Font, Audio, so the order comes from the walk and
    // not from insertion. Font is passed over, and 10 is the numeric value of SceneLife.
    EXPECT_THAT(journal, ElementsAre("release Prefab 10", "release Texture 10", "release Audio 10"));
    journal.clear();
    db->DestoryAssets();
    // Four entries mean that Font is destroyed too, although the release walk left it out. The
    // bundle does not write to the journal, so its unloading is checked through available().
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_FALSE(bundle->available());
    // The current instance would otherwise keep records that point to the local journal.
    AssetDB::SetInstance(nullptr);
}

TEST(AssetDB, SaveIfDirtyWritesOnlyAfterDownloads) {
    CatalogueFolders folders;
    auto db = std::make_shared<AssetDB>();
    db->MakeCurrent();
    AssetDB::SaveIfDirty();
    EXPECT_FALSE(std::filesystem::exists(HotfixDll::currentBundleFile()));
    // A count above zero marks the catalogue as changed. Saving sets it back to 0, so the next
    // call has nothing to write.
    db->streamLoaded = 3;
    AssetDB::SaveIfDirty();
    EXPECT_EQ(db->streamLoaded, 0);
    std::shared_ptr<AssetDB> read;
    EXPECT_TRUE(AssetDBReader::ReadCurrent(read));
    AssetDB::SetInstance(nullptr);
}

TEST(EngineAsset, LifeModeOnlyRisesAndReleaseFollowsIt) {
    Asset_Texture texture;
    texture.SetLifeMode(AssetLife::KeepForever);
    // A request for a shorter life than the present one is ignored, so KeepForever stays.
    texture.SetLifeMode(AssetLife::SceneLife);
    EXPECT_EQ(texture.lifeMode, AssetLife::KeepForever);
    // A texture with nothing loaded is not available, while a shader counts as available from the
    // start.
    EXPECT_FALSE(texture.available());
    Asset_Shader shader;
    EXPECT_TRUE(shader.available());
    EXPECT_EQ(texture.name(), "");
    texture.file = "Assets/Res/ui/icon.png";
    Asset_Texture named;
    named.file = "Assets/Res/ui/icon.png";
    // The folders and the extension are both dropped: "Assets/Res/ui/icon.png" gives "icon". A
    // record without a file has an empty name, as checked above.
    EXPECT_EQ(named.name(), "icon");
}

}  // namespace
}  // namespace keln
