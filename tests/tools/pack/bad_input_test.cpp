/*
 * Runs keln-pack over content that one small edit has spoiled, and checks that it names the fault
 * in a single closing line, ends with status 1 and writes nothing. Each round writes the content
 * with WriteContent, applies an edit made by Manifest, Asset or a lambda, and then packs. Two
 * further tests cover references that must be accepted and a site whose packing fails after part
 * of it is written. The folders are shared by all rounds of a test, so the table test clears the
 * content folder itself.
 */
#include <filesystem>
#include <functional>

#include "platform/core/file.h"
#include "tests/tools/pack/pack_fixture.h"

namespace keln::pack {
namespace {

using testing::HasSubstr;

struct BadInput {
    // Shown as the trace of a failure, since all cases run in one test.
    const char* what;
    /// Applied to the content folder after `WriteContent`.
    std::function<void(const support::TempFolder&)> spoil;
    /// The one line that keln-pack prints last, after "keln-pack: ".
    const char* says;
};

/// Replaces one text in content.json.
std::function<void(const support::TempFolder&)> Manifest(std::string from, std::string to) {
    // The lambda owns both texts, because it runs long after this call has returned.
    return [from = std::move(from), to = std::move(to)](const support::TempFolder& content) {
        std::string manifest = content.Read("content.json");
        const auto at = manifest.find(from);
        // A case whose text is no longer in the manifest would change nothing and test nothing, so
        // it fails here. The assertion leaves only this lambda; the caller's round goes on.
        ASSERT_NE(at, std::string::npos) << from;
        // Only the first occurrence is replaced, so `from` must be long enough to hit the intended
        // place.
        content.Write("content.json", manifest.replace(at, from.size(), to));
    };
}

/// A picture with one sprite, "gold", and a data object in the same bundle whose second sprite names `reference`.
std::function<void(const support::TempFolder&)> Asset(std::string reference) {
    return [reference = std::move(reference)](const support::TempFolder& content) {
        content.Write("ui/coins.png", "pixels");
        content.Write("ui/coins.png.json", R"({"sprites": {"gold": {"rect": [0, 0, 4, 4]}}})");
        content.Write("ui/coins.asset",
                      "{\n  \"$type\": \"keln.ui.SpriteCollection_Dll.Runtime\",\n"
                      "  \"sprites\": [{\"sprite\": \"coins.png#gold\", \"key\": \"gold\"},\n"
                      "              {\"sprite\": \"" +
                          reference + "\", \"key\": \"#fff\"}]\n}\n");
    };
}

TEST_F(PackFixture, ADataObjectWhoseReferencesAllLeadSomewhereIsPacked) {
    // Names are given without the bundle's folder: "bar.prefab" passes here, while "ui/bar.prefab"
    // is refused in the test below. A plain file and a web address pass too.
    for (const char* reference :
         {"coins.png", "coins.png#gold", "bar.prefab", "bar.prefab#Bar", "notes.txt", "https://example.com/a.png"}) {
        SCOPED_TRACE(reference);
        WriteContent();
        Asset(reference)(content);
        // The leading line break makes sure that the status has a line of its own.
        EXPECT_THAT(PackPackage(), testing::EndsWith("\nstatus 0\n"));
    }
}

TEST_F(PackFixture, ABadInputIsNamedAndNothingIsWritten) {
    // Each `says` need only occur in the last message, so some are cut short. To add a case, spoil
    // one thing only, or another check may speak first. The pair Aa and BB is a known collision
    // for hashes that multiply by 31: 65 * 31 + 97 and 66 * 31 + 66 are both 2112.
    const BadInput cases[] = {
        {"no manifest", [](const auto& content) { std::filesystem::remove(content.PathOf("content.json")); },
         "content.json: missing"},
        {"no JSON", [](const auto& content) { content.Write("content.json", "{\"version\": "); },
         "content.json: no valid JSON"},
        {"bad version", Manifest("\"1.0.1\"", "\"1.0\""),
         "content.json.version: \"1.0\" is no version of the form 1.2.3"},
        {"version out of range", Manifest("\"1.0.1\"", "\"65536.0.1\""), "content.json.version: \"65536.0.1\" is no"},
        {"unknown member", Manifest("\"protected\"", "\"protect\""), "content.json.protect: unknown member"},
        {"missing folder", Manifest("\"folder\": \"ui\"", "\"folder\": \"uu\""),
         "content.json.bundles[0].folder: no such folder"},
        {"path out of the folder", Manifest("\"folder\": \"ui\"", "\"folder\": \"../ui\""),
         "content.json.bundles[0].folder: \"../ui\" is no relative path"},
        {"unknown dependency", Manifest("\"folder\": \"ui\"", "\"folder\": \"ui\", \"dependencies\": [\"x.bundle\"]"),
         "content.json.bundles[0].dependencies[0]: names no bundle of this content"},
        {"missing scene", Manifest("start.scene", "begin.scene"), "content.json.firstScene: no such scene"},
        {"index the client won't find", Manifest("\"mask\"", "\"index\": \"lua/index.bytes\", \"mask\""),
         "content.json.lua.index: must end in meta64.bytes or meta32.bytes"},
        {"missing module", Manifest("[\"alpha\"]", "[\"omega\"]"), "module omega: no such file"},
        {"module under another name",
         [&](const auto& content) {
             // The file gets a new name but keeps alpha's bytes, so the name inside no longer
             // matches the one that the manifest lists.
             modules.Write("named.bytes", modules.Read("alpha.bytes"));
             Manifest("[\"alpha\"]", "[\"named\"]")(content);
         },
         "names itself \"alpha\""},
        {"no module",
         [&](const auto& content) {
             // The file exists, so this gets past the "no such file" case and fails on what it
             // holds.
             modules.Write("notes.bytes", "plain text");
             Manifest("[\"alpha\"]", "[\"notes\"]")(content);
         },
         "module notes: "},
        {"unknown client module", Manifest("[\"platform\"]", "[\"platfrom\"]"),
         "metadata platfrom: the client has no module \"platfrom\""},
        {"language that is no object", [](const auto& content) { content.Write("lang/en.json", "[]"); },
         "lang/en.json: must be an object of texts"},
        {"icon of a picture that no bundle holds",
         Manifest("\"metadata\"", "\"icons\": [{\"key\": \"coin\", \"file\": \"coin.png\"}], \"metadata\""),
         "icon coin: no bundle holds the picture coin.png"},
        {"moving icon of a template",
         Manifest("\"metadata\"",
                  "\"icons\": [{\"key\": \"bar\", \"file\": \"bar.prefab\", \"type\": \"Movie\"}], \"metadata\""),
         "icon bar: no bundle holds the stored object bar.prefab"},
        {"unknown icon type",
         Manifest("\"metadata\"",
                  "\"icons\": [{\"key\": \"bar\", \"file\": \"bar.prefab\", \"type\": \"Gif\"}], \"metadata\""),
         "content.json.icons[0].type: \"Gif\" is no icon type: Image or Movie"},
        {"icon key twice",
         Manifest(
             "\"metadata\"",
             "\"icons\": [{\"key\": \"a\", \"file\": \"a.png\"}, {\"key\": \"a\", \"file\": \"b.png\"}], \"metadata\""),
         "content.json.icons[1].key: \"a\" is listed twice"},
        {"Lua keys that collide",
         [](const auto& content) { content.Write("lua/Aa.lua", "return 1"), content.Write("lua/BB.lua", "return 2"); },
         "the Lua modules Aa and BB have the same key hash; rename one"},
        {"Lua page that does not compile",
         [](const auto& content) { content.Write("lua/ui/panel.lua", "return {\n  answer =\n}\n"); },
         "lua/ui/panel.lua:3: unexpected symbol near '}'"},
        {"data object that is no JSON", [](const auto& content) { content.Write("ui/coins.asset", "{\"sprites\": "); },
         "ui/coins.asset: no valid JSON"},
        {"data object naming a picture that the content lacks", Asset("gone.png#coin"),
         "ui/coins.asset:4: \"gone.png#coin\" names a picture that no bundle of the content holds"},
        {"data object naming a sprite that the picture lacks", Asset("coins.png#silver"),
         "ui/coins.asset:4: \"coins.png#silver\" names a sprite that the settings of coins.png do not list"},
        {"data object naming an object that the template lacks", Asset("bar.prefab#Knob"),
         "ui/coins.asset:4: \"bar.prefab#Knob\" names an object that bar.prefab does not hold"},
        {"data object naming an entry of no bundle", Asset("ui/bar.prefab"),
         "ui/coins.asset:4: \"ui/bar.prefab\" names an entry that no bundle of the content holds"},
    };
    for (const BadInput& bad : cases) {
        SCOPED_TRACE(bad.what);
        // Needed in each round, as the end of the round before removed every file.
        WriteContent();
        bad.spoil(content);
        // Both outputs are asked for, so the check for an empty folder below covers the site and
        // the package alike.
        const std::string printed = Pack("--site " + out.PathOf("site") + " --package " + out.PathOf("app.zip"));
        // Searching from the end skips earlier lines with the same prefix.
        const auto last = printed.rfind("keln-pack: ");
        ASSERT_NE(last, std::string::npos) << printed;
        EXPECT_THAT(printed.substr(last), testing::StartsWith("keln-pack: "));
        EXPECT_THAT(printed.substr(last), HasSubstr(bad.says));
        EXPECT_THAT(printed, testing::EndsWith("\nstatus 1\n"));
        // "\nstatus 1\n" is 10 characters long. If the message takes 30, then 40 remain from
        // `last`, and the first line break must be at 40 - 10 = 30; an earlier one means that the
        // message runs over several lines.
        EXPECT_EQ(printed.substr(last).find('\n'), printed.size() - last - 10) << "more than one line:\n" << printed;
        EXPECT_THAT(out.Files(), testing::IsEmpty());
        // Files that a case added, such as lua/Aa.lua, would otherwise spoil the cases after it.
        // The list is complete before the first removal, and empty folders may stay.
        for (const std::string& file : content.Files()) std::filesystem::remove(content.PathOf(file));
    }
}

// Packs a site once, changes the content, blocks one of the output folders and packs again. The
// second run must fail and leave the files of the first as they were, apart from the folder that
// the test itself destroyed.
TEST_F(PackFixture, AFailedWriteTakesBackWhatItAddedAndLeavesTheSiteAsItWas) {
    WriteContent();
    // Without a good first site there is nothing to compare with, so the test stops here.
    ASSERT_THAT(PackSite(), testing::EndsWith("status 0\n"));
    auto before = SiteFiles();

    // A new version and a changed script give the second run something to write before it fails.
    version = "1.0.2";
    lua["Main.lua"] = "return { answer = 42 }";
    content.Write("ui/bar.prefab", R"({"name": "Taller bar"})");
    WriteContent();
    // The bundle is written first; the code modules cannot be.
    std::filesystem::remove_all(out.PathOf("site/android/res/asm"));
    // A plain file now has the folder's name, so nothing can be created below it.
    out.Write("site/android/res/asm", "in the way");
    const std::string printed = PackSite();
    EXPECT_THAT(printed, testing::EndsWith("status 1\n"));
    auto after = SiteFiles();
    // Checks that the blocking file survived the failed run, and takes it out of the comparison,
    // as the first site had none.
    EXPECT_EQ(after.erase("asm"), 1u);
    // The module files vanished by the test's own hand, not the packer's, so they leave the
    // expected state. Erasing returns the next iterator, which keeps the loop valid.
    for (auto it = before.begin(); it != before.end();) {
        it = it->first.starts_with("asm/") ? before.erase(it) : std::next(it);
    }
    // Catches both kinds of damage: an added file left behind and an old one changed or lost.
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace keln::pack
