/*
 * Registers two small kinds of asset and loads entries of them through bundles, to check naming,
 * rebuilding, fault reports and references between entries. A sheet entry is first decoded into a
 * string and then built into one sheet plus a cut for each listed name. A link entry is built
 * straight from its bytes, which name another entry that it resolves while it is being built.
 */
#include "platform/content/asset_kind.h"

#include <gtest/gtest.h>

#include "platform/math/color.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

struct Sheet : Object {
    std::string pixels;
};
struct Cut : Object {
    Ref<Sheet> sheet;
    Color tint;
};
struct Link : Object {
    Ref<Link> next;
};

std::string DecodeSheet(ByteSpan bytes) { return std::string(AsText(bytes)); }

// The settings come from the .json entry beside the sheet. The default list of cuts has one item,
// so a sheet without settings still yields one cut.
void BuildSheet(AssetEntry& entry, std::string pixels) {
    const Ref<Sheet> sheet = entry.Add(Create<Sheet>());
    sheet->pixels = std::move(pixels);
    const Json settings = entry.settings();
    // The sheet has already been added here, so a refused key also tests that the objects of a
    // failed build are removed.
    AllowOnlyKeys(settings, {"tint", "cuts"});
    for (const std::string& name : entry.Read(settings, "cuts", Lines{""})) {
        const Ref<Cut> cut = entry.Add(Create<Cut>(), name);
        cut->sheet = sheet;
        cut->tint = entry.Read(settings, "tint", Color::kWhite);
    }
}

class AssetKind : public testing::Test {
protected:
    AssetKind() {
        // Kinds are registered once in a process, as at the start of the client.
        [[maybe_unused]] static const bool registered = [] {
            RegisterAssetKind({".sheet"}, &DecodeSheet, &BuildSheet);
            // The link is added before the name is resolved, so that a cycle leading back to this
            // entry finds it instead of building it again.
            RegisterAssetKind({".link"}, [](AssetEntry& entry) {
                const Ref<Link> link = entry.Add(Create<Link>());
                link->next = entry.Resolve<Link>(AsText(entry.bytes()));
            });
            return true;
        }();
    }

    support::LogCapture log;
};

TEST_F(AssetKind, OneEntryYieldsObjectsByTypeAndByName) {
    const Ref<Bundle> bundle =
        support::BundleOf({{"ui/plain.SHEET", "abc"},
                           {"ui/icons.sheet", "def"},
                           {"ui/icons.sheet.json", R"({"cuts": ["axe", "bow"], "tint": "#ff0000"})"}});
    const Ref<Cut> whole = bundle->Load<Cut>("ui/plain.SHEET");
    EXPECT_EQ(whole->name(), "plain");
    EXPECT_EQ(whole->tint, Color::kWhite);
    EXPECT_EQ(whole->sheet, bundle->Load<Sheet>("ui/plain.SHEET"));

    // The part after # selects one of the objects that the entry added under a name.
    const Ref<Cut> bow = bundle->Load<Cut>("ui/icons.sheet#bow");
    EXPECT_EQ(bow->name(), "bow");
    EXPECT_EQ(bow->tint, Color(1, 0, 0));
    EXPECT_EQ(bow->sheet->pixels, "def");

    // Both cuts of the icons have names, so the bare path finds no Cut. Asking for something
    // absent gives none without a log line.
    for (const char* absent : {"ui/icons.sheet", "ui/icons.sheet#pike", "ui/other.sheet", ""})
        EXPECT_FALSE(bundle->Load<Cut>(absent)) << absent;
    // Several loads touched each of the two entries, yet there is one sheet for each, so an entry
    // is built once.
    EXPECT_EQ(AllObjects<Sheet>().size(), 2u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AssetKind, DestroyedObjectIsMadeAgainAndUnloadingTakesOldAndNew) {
    const Ref<Bundle> bundle = support::BundleOf({{"a.sheet", "abc"}});
    const Ref<Sheet> firstSheet = bundle->Load<Sheet>("a.sheet");
    // Destroys the cut but leaves the sheet alive, so the entry is only partly there when it is
    // loaded again.
    DestroyImmediate(bundle->Load<Cut>("a.sheet"));

    const Ref<Cut> again = bundle->Load<Cut>("a.sheet");
    EXPECT_TRUE(again && firstSheet);
    EXPECT_EQ(bundle->Load<Cut>("a.sheet"), again);
    bundle->Unload();
    EXPECT_TRUE(AllObjects<Object>().empty());
}

TEST_F(AssetKind, FaultsNameTheFileAndLeaveNothing) {
    const Ref<Bundle> bundle = support::BundleOf(
        {{"a.sheet", ""}, {"a.sheet.json", R"({"tilt": 1})"}, {"b.sheet", ""}, {"b.sheet.json", "[]"}, {"c.odd", ""}});
    for (const char* path : {"a.sheet", "b.sheet", "c.odd"}) EXPECT_FALSE(bundle->Load<Object>(path));
    EXPECT_EQ(log.messages(LogType::Exception),
              (Lines{"a.sheet: Unknown key tilt", "b.sheet: b.sheet.json: Expected a JSON object",
                     "c.odd: No kind of asset has this extension"}));
    EXPECT_TRUE(AllObjects<Sheet>().empty());
    // The fixture has registered .sheet, so this fails as a duplicate: extensions are compared
    // without regard to case.
    EXPECT_THROW(RegisterAssetKind({".Sheet"}, &DecodeSheet, &BuildSheet), ArgumentError);
}

TEST_F(AssetKind, ResolvingAtOnceClosesCyclesAndRefusesEndlessChains) {
    support::BundleEntries entries = {{"a.link", "b.link"}, {"b.link", "a.link"}};
    // A ring of 1000 links in which 999.link names 0.link. Loading it is given up at 16.link, long
    // before the ring closes.
    for (int index = 0; index < 1000; ++index)
        entries[std::to_string(index) + ".link"] = std::to_string((index + 1) % 1000) + ".link";
    const Ref<Bundle> bundle = support::BundleOf(entries);

    const Ref<Link> a = bundle->Load<Link>("a.link");
    EXPECT_EQ(a->next->next, a);
    EXPECT_FALSE(bundle->Load<Link>("0.link"));
    EXPECT_TRUE(log.messages(LogType::Exception).at(0).ends_with("16.link: Too many assets wait for one another"));
    // What remains is the pair a and b; the links begun for the refused chain are gone.
    EXPECT_EQ(AllObjects<Link>().size(), 2u);
}

}  // namespace
}  // namespace platform
