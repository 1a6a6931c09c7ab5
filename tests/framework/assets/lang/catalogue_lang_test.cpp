/*
 * Drives language files through a catalogue and checks what reaches the word table and the host's
 * look-ups. The fixture makes its own catalogue current, and Record writes a packed file and adds
 * the matching record. Read on that record parses the file and, if it succeeds, switches the
 * language, which the tests observe through XLang. The second test comes from the other side: it
 * asks LangHost::current(), which answers from whichever catalogue is current at the time of the
 * call.
 */
#include <gmock/gmock.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/lang/lang_host.h"
#include "framework/assets/lang/x_lang.h"
#include "framework/assets/register_types.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/framework/assets/lang/lang_fakes.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::Pair;

/// Language records of the current catalogue, read from packed files. The word table and the current language are
/// the process's: each test runs in a process of its own.
class CatalogueLang : public testing::Test {
protected:
    CatalogueLang() {
        RegisterAssetTypes();
        db->MakeCurrent();
    }

    /// A record of the packed file `file` holding `bytes`, compressed as the catalogue stores files.
    std::shared_ptr<Asset_Lang> Record(const std::string& file, const Bytes& bytes) {
        // The bytes are zipped whatever they hold, so where a test protects them the protection
        // lies inside the compression: reading has to unzip first and unprotect second.
        auto record = std::make_shared<Asset_Lang>();
        record->file = file;
        record->setStorge(AssetStorge::Stream);
        const Bytes zipped = ByteArrayTools::Zip(bytes);
        folders.packed.Write(file, std::string(zipped.begin(), zipped.end()));
        db->Add(AssetType::Lang, record);
        return record;
    }

    // The marker tells an absent key from a key whose text is empty.
    static std::string Text(std::string_view key) {
        std::string text;
        return XLang::TryFind(key, text) ? text : "<missing>";
    }

    CatalogueFolders folders;
    support::LogCapture log;
    std::shared_ptr<AssetDB> db = std::make_shared<AssetDB>();
};

TEST_F(CatalogueLang, ProtectedAndPlainFilesFillTheTableAndASpoiltOneLeavesIt) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // The files share the key "ok", so its text shows which of them filled the table last.
        const auto plain = Record("Assets/Res/Lang/fr/main.bytes", LangFile({{"ok", "d'accord"}}));
        plain->lang = "fr";
        plain->Read();
        EXPECT_TRUE(plain->available());
        EXPECT_EQ(XLang::currentLang(), "fr");
        EXPECT_EQ(Text("ok"), "d'accord");

        const Bytes sealed = ResourceCipher::Protect(LangFile({{"ok", "Đồng ý"}}));
        const auto vi = Record("Assets/Res/Lang/vi/main.bytes", sealed);
        vi->lang = "vi";
        vi->Read();
        EXPECT_TRUE(vi->available());
        EXPECT_EQ(Text("ok"), "Đồng ý");

        Bytes flipped = ResourceCipher::Protect(LangFile({{"ok", "okay"}}));
        // One flipped bit in the middle of the protected bytes is enough for Read to set the
        // record's error. The language and the words stay those of vi, the last file that loaded.
        flipped[flipped.size() / 2] ^= 1;
        const auto en = Record("Assets/Res/Lang/en/main.bytes", flipped);
        en->lang = "en";
        en->Read();
        EXPECT_TRUE(en->error);
        EXPECT_EQ(XLang::currentLang(), "vi");
        EXPECT_EQ(Text("ok"), "Đồng ý");

        // A cut record is refused too, with no crash.
        Bytes cut = LangFile({{"ok", "okay"}});
        // A string is stored as its length and then its bytes, so the last one still announces
        // four bytes while three, "oka", remain.
        cut.pop_back();
        const auto de = Record("Assets/Res/Lang/de/main.bytes", cut);
        de->lang = "de";
        de->Read();
        EXPECT_TRUE(de->error);
    });
}

TEST_F(CatalogueLang, TheHostSearchesTheCurrentCataloguesSheets) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        for (const std::string file : {"Assets/Res/Lang/vi/ui/btn.png", "Assets/Res/Lang/en/ui/btn.png"}) {
            auto sprite = std::make_shared<Asset_Sprite>();
            sprite->file = file;
            db->Add(AssetType::Sprite, sprite);
        }
        std::vector<std::pair<std::string, std::string>> seen;
        // Returning false ends the walk, so the en sheet is not visited. The name passed in is the
        // file's name without folder or extension.
        LangHost::current().ForEachFile(LangSheet::Sprite, [&](std::string_view name, std::string_view path) {
            seen.emplace_back(name, path);
            return false;
        });
        EXPECT_THAT(seen, ElementsAre(Pair("btn", "Assets/Res/Lang/vi/ui/btn.png")));

        const auto words = Record("Assets/Res/Lang/vi/sensitive_wordpool.bytes", LangFile({}));
        words->setHashCode(HashCode{1, 2, 3, 4});
        // Record added it before the hash was set; after this second Add the look-up has to give
        // the new hash.
        db->Add(AssetType::Lang, words);
        const auto found = LangHost::current().FindLangAsset(words->file);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->hashCode, words->hashCode());
        EXPECT_EQ(found->storge, AssetStorge::Stream);
        EXPECT_FALSE(LangHost::current().FindLangAsset("lang/none.bytes"));

        // A replaced catalogue is searched from then on.
        std::make_shared<AssetDB>()->MakeCurrent();
        EXPECT_FALSE(LangHost::current().FindLangAsset(words->file));
    });
}

}  // namespace
}  // namespace keln
