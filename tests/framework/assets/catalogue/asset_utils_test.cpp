/*
 * Tests the static lookups that turn names, paths, GUIDs and types into catalogue data: addresses,
 * icons, trees, asset kinds and script versions. Most cases fill an AssetDB with hand-made
 * records, make it current, and then query helpers that take no database argument and so answer
 * from the current one. That instance outlives a test unless it is cleared, which is why the
 * fixture and the tree test set it back to null. The type and version cases need no catalogue and
 * work from C++ types and registered attributes.
 */
#include "framework/assets/catalogue/asset_utils.h"

#include <gmock/gmock.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_type_utils.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/catalogue/script_version.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "platform/core/error.h"
#include "platform/reflect/registration.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/framework/assets/trees/test_packages.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The guid defaults to the all-default HashCode, which the lookups below treat as no match.
template <class T>
std::shared_ptr<T> Record(std::string file, HashCode guid = {}) {
    auto record = std::make_shared<T>();
    record->file = std::move(file);
    record->guid = guid;
    return record;
}

// Two sprite names, icon_a and bg, each occur in folders A and B, so lookups by bare name meet
// duplicates. The order of the Add calls matters: the A records go in first and are the ones
// expected back.
class AddressBook : public testing::Test {
protected:
    AddressBook() {
        db->Add(AssetType::Prefab, Record<Asset_Prefab>("Assets/Res/UI/Bag.prefab"));
        db->Add(AssetType::Sprite, Record<Asset_Sprite>("Assets/Res/A/icon_a.png", {1, 0, 0, 0}));
        db->Add(AssetType::Sprite, Record<Asset_Sprite>("Assets/Res/B/icon_a.png", {2, 0, 0, 0}));
        db->Add(AssetType::Sprite, Record<Asset_Sprite>("Assets/Res/A/bg.png", {3, 0, 0, 0}));
        db->Add(AssetType::Sprite, Record<Asset_Sprite>("Assets/Res/B/bg.png", {4, 0, 0, 0}));
        db->Add(AssetType::Audio, Record<Asset_Audio>("Assets/Res/Sound/hit.ogg", {5, 6, 7, 8}));
        db->MakeCurrent();
    }
    // Clears the current catalogue so that later tests in the process do not look things up in
    // this one.
    ~AddressBook() override { AssetDB::SetInstance(nullptr); }

    std::shared_ptr<AssetDB> db = std::make_shared<AssetDB>();
    support::LogCapture log;
};

TEST_F(AddressBook, BareNamesFindTheFirstRecordOfTheirKind) {
    std::string path;
    EXPECT_TRUE(AssetUtils::AddressToPath(AssetType::Prefab, "Bag", path));
    EXPECT_EQ(path, "Assets/Res/UI/Bag.prefab");
    // Names are case-sensitive, so "bag" does not find Bag.prefab. A miss also clears the output,
    // which still held the path from the call before.
    EXPECT_FALSE(AssetUtils::AddressToPath(AssetType::Prefab, "bag", path));
    EXPECT_EQ(path, "");
    // An address already written as an asset path comes back unchanged and counts as found,
    // although no record has that file.
    EXPECT_TRUE(AssetUtils::AddressToPath(AssetType::Prefab, "Assets/Nowhere.prefab", path));
    EXPECT_EQ(path, "Assets/Nowhere.prefab");
    EXPECT_FALSE(AssetUtils::AddressToPath(AssetType::Prefab, "", path));

    EXPECT_TRUE(AssetUtils::AddressToPath(AssetType::Sprite, "icon_a", path));
    EXPECT_EQ(path, "Assets/Res/A/icon_a.png");
    EXPECT_TRUE(AssetUtils::AddressToPath(AssetType::Sprite, "bg", path));
    EXPECT_EQ(path, "Assets/Res/A/bg.png");
    GlobalLogger::Release();
    // The match is exact: both icon_a and bg are duplicated, yet a single error, for icon_a, is
    // expected. A second conflict line would fail the test.
    EXPECT_THAT(
        log.messages(LogType::Error),
        ElementsAre(HasSubstr("Sprite key icon_a conflict \r\n Assets/Res/A/icon_a.png =Assets/Res/B/icon_a.png ")));

    EXPECT_EQ(AssetUtils::AddressToGUID(AssetType::Audio, "hit"), (HashCode{5, 6, 7, 8}));
    EXPECT_EQ(AssetUtils::AddressToGUID(AssetType::Audio, "miss"), HashCode{});
    // A kind without address support throws, unlike an unknown name, which only returns false.
    EXPECT_THAT([&] { AssetUtils::AddressToPath(AssetType::Material, "x", path); },
                testing::ThrowsMessage<Error>("Material is not support element"));
}

TEST_F(AddressBook, ANewCatalogueGetsANewBook) {
    std::string path;
    // This miss has to come first: it makes the old catalogue answer once, so a name table kept
    // past the switch would still miss "Shop" below.
    EXPECT_FALSE(AssetUtils::AddressToPath(AssetType::Prefab, "Shop", path));
    auto next = std::make_shared<AssetDB>();
    next->Add(AssetType::Prefab, Record<Asset_Prefab>("Assets/Res/UI/Shop.prefab"));
    next->MakeCurrent();
    EXPECT_TRUE(AssetUtils::AddressToPath(AssetType::Prefab, "Shop", path));
}

TEST_F(AddressBook, PathAndGuidLookups) {
    EXPECT_TRUE(AssetUtils::Contains(AssetType::Audio, std::string("Assets/Res/Sound/hit.ogg")));
    EXPECT_FALSE(AssetUtils::Contains(AssetType::Audio, std::string()));
    EXPECT_TRUE(AssetUtils::Contains(AssetType::Audio, HashCode{5, 6, 7, 8}));
    EXPECT_FALSE(AssetUtils::Contains(AssetType::Audio, HashCode{}));
    EXPECT_EQ(AssetUtils::GUIDToPath(AssetType::Sprite, {2, 0, 0, 0}), "Assets/Res/B/icon_a.png");
    // An unknown GUID gives an empty path rather than an exception.
    EXPECT_EQ(AssetUtils::GUIDToPath(AssetType::Sprite, {9, 0, 0, 0}), "");
}

TEST_F(AddressBook, IconsAreFoundByTheirFileNameAndSizesByTheWholeKey) {
    // The key differs from the path on purpose. TryGet cuts "ui/icons/sword.png" down to "sword"
    // and finds the record, while TryGetIconSize compares the whole string with the key.
    auto icon = std::make_shared<Asset_Icon>();
    icon->key = "sword";
    icon->file = "Assets/Res/Icons/sword.png";
    icon->iconType = IconType::Movie;
    icon->width = 64;
    icon->height = 32;
    db->Add(AssetType::Icon, icon);
    std::string file;
    IconType type;
    ASSERT_TRUE(IconUtils::TryGet("ui/icons/sword.png", file, type));
    EXPECT_EQ(file, "Assets/Res/Icons/sword.png");
    EXPECT_EQ(type, IconType::Movie);
    // Starting at -1 shows that a failed size lookup writes 0 instead of leaving the caller's
    // values alone.
    float x = -1, y = -1;
    IconUtils::TryGetIconSize("ui/icons/sword.png", x, y);
    EXPECT_EQ(x, 0);
    IconUtils::TryGetIconSize("sword", x, y);
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 32);
    EXPECT_FALSE(IconUtils::Contains("shield"));
}

}  // namespace
}  // namespace keln

namespace keln {
namespace {

// Neither type is known to the lookup by itself; each has to be resolved through its base class,
// Portrait as a texture and Quest as an engine asset.
class Portrait final : public PixelTexture {};
class Quest final : public DataObject {};

TEST(AssetTypeUtils, KindsOfEngineTypes) {
    EXPECT_EQ(AssetTypeUtils::GetType<Texture>(), AssetType::Texture);
    EXPECT_EQ(AssetTypeUtils::GetType<Portrait>(), AssetType::Texture);
    EXPECT_EQ(AssetTypeUtils::GetType<Quest>(), AssetType::EngineAsset);
    EXPECT_EQ(AssetTypeUtils::GetType<AnimationClip>(), AssetType::Animation);
    EXPECT_EQ(AssetTypeUtils::GetType<SceneObject>(), AssetType::Prefab);
    EXPECT_THAT([] { AssetTypeUtils::GetType<Animator>(); },
                testing::ThrowsMessage<ArgumentError>("<T> Animator is not supportable"));
}

struct Versioned {};
struct HotfixOnly {};
struct Unversioned {};

TEST(ScriptVersion, TheAheadOfTimeVersionWinsThenTheHotUpdateOneThenZero) {
    // Modules are registered for the whole process, so a repeated run of this test must not create
    // the module and its classes again.
    if (!Module::Find("test.versions")) {
        Module& module = Module::Create("test.versions");
        RegisterClass<Versioned>(module, "test.Versioned")
            .Attribute(ScriptHotfixAttribute{5})
            .Attribute(ScriptAotAttribute{3});
        RegisterClass<HotfixOnly>(module, "test.HotfixOnly").Attribute(ScriptHotfixAttribute{7});
        RegisterClass<Unversioned>(module, "test.Unversioned");
    }
    // Versioned carries both attributes, with the hotfix number the higher one. The answer 3 shows
    // that the kind of attribute decides, not the larger value.
    EXPECT_EQ(ScriptVersion::Version(TypeOf<Versioned>()), 3);
    EXPECT_EQ(ScriptVersion::Version(TypeOf<HotfixOnly>()), 7);
    EXPECT_EQ(ScriptVersion::Version(TypeOf<Unversioned>()), 0);
}

/// Another kind of tree node, for look-ups that ask for a type.
class OtherNode final : public RuntimeTreeArray<OtherNode> {};

TEST(TreeFileUtils, TreesAreFoundByNameOrFileNameInTheFirstRecordThatHasOneOfTheType) {
    using namespace keln::test;
    CatalogueFolders folders;
    const RegisteredFamilies families;
    TreeFactory::Register<TestNode>(kRoot);
    // The leaf is registered with a reader that takes one int from the stream; it supplies the
    // value that LeafValue compares below.
    TreeFactory::Register<TestNode>(kLeaf, [](IByteReader& reader, StringTable, TreeCore& node) {
        dynamic_cast<TestNode&>(node).value = reader.ReadInt();
    });
    auto db = std::make_shared<AssetDB>();
    // Writes one tree package as two files, an index and its pack, adds a record for each, and
    // returns the index record, on which the caller then calls Read.
    auto packaged = [&](const std::string& file, int32_t value) {
        // Every package holds a tree called "boss", with its own value, so the value found tells
        // which package answered.
        const Package written = WritePackage(0x31, {{"boss", TreeOf(value)}});
        auto index = std::make_shared<Asset_Tree>();
        index->file = file + ".bytes";
        index->setStorge(AssetStorge::Stream);
        auto pack = std::make_shared<Asset_Tree>();
        pack->file = file + "_packed.bytes";
        pack->setStorge(AssetStorge::Stream);
        db->Add(AssetType::Tree, index);
        db->Add(AssetType::Tree, pack);
        // Only the index is stored zipped; the pack is written as it is.
        const Bytes zipped = ByteArrayTools::Zip(written.index);
        folders.packed.Write(index->file, std::string(zipped.begin(), zipped.end()));
        folders.packed.Write(pack->file, std::string(written.pack.begin(), written.pack.end()));
        return index;
    };
    packaged("Trees/first", 5)->Read();
    packaged("Trees/second", 6)->Read();
    db->MakeCurrent();

    // The second spelling is reduced to its file name without folder or extension, so both look
    // for "boss". The value 5 comes from Trees/first, added before Trees/second with its 6.
    for (const std::string name : {"boss", "Trees/boss.bytes"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<TestNode> tree;
        ASSERT_TRUE(TreeFileUtils::TryGet(name, tree));
        EXPECT_EQ(LeafValue(tree), 5);
        EXPECT_TRUE(TreeFileUtils::Contains(name));
    }
    std::shared_ptr<OtherNode> other;
    // "boss" exists in both packages but as a TestNode, so asking for another node type is a miss
    // and leaves the pointer null.
    EXPECT_FALSE(TreeFileUtils::TryGet("boss", other));
    EXPECT_FALSE(other);
    EXPECT_FALSE(TreeFileUtils::Contains("minion"));
    AssetDB::SetInstance(nullptr);
}

TEST(AssetFacade, FlagsForScriptsStartFalseAndTheGameModeIsOn) {
    // The flags are the process's, and these are their values at its start.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        EXPECT_FALSE(AssetUtils::systemReady());
        EXPECT_FALSE(AssetUtils::isPcDebuging());
        EXPECT_FALSE(AssetUtils::isSceneDebuging());
        EXPECT_TRUE(AssetUtils::isGameMode());
        // The pointer pairs a path with a second string; the implicit conversion on the next line
        // yields the path.
        const AssetPtr ptr{"Assets/Res/ui/door.prefab", "00ff"};
        const std::string& file = ptr;
        EXPECT_EQ(file, "Assets/Res/ui/door.prefab");
    });
}

}  // namespace
}  // namespace keln
