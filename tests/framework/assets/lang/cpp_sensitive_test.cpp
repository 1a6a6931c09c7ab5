/*
 * Checks the process-wide word filter: where Load finds its words, when it builds a new filter or
 * keeps the old one, and what Find and Censor answer with and without one. A fake host plays the
 * catalogue; its entry for an id says which folder holds the file, and the tests write matching
 * files into the packed or persistent folder before calling Load. Words are separated by
 * semicolons, and Load's second argument says whether the bytes are compressed.
 */
#include "framework/assets/lang/cpp_sensitive.h"

#include <gmock/gmock.h>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "platform/device/device.h"
#include "tests/framework/assets/lang/lang_fakes.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Load is given the path, but the catalogue is asked for the id: "Assets/Res/" is dropped and the
// rest lowered, so Lang/VI becomes lang/vi.
constexpr std::string_view kFile = "Assets/Res/Lang/VI/sensitive_wordpool.bytes";
constexpr std::string_view kId = "lang/vi/sensitive_wordpool.bytes";
const HashCode kHash(1, 2, 3, 0xabcdef);

Bytes Zipped(std::string_view text) {
    ByteWriter writer;
    writer.WriteBytes(AsBytes(text));
    writer.Compress();
    return writer.ToBuffer();
}

std::string AsText(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

class CppSensitiveTest : public testing::Test {
protected:
    CppSensitiveTest() {
        FileTools::Start();
        LangHost::Install(host);
    }
    // The filter and the installed host are static and would outlive the fixture, leaking into the
    // next test of the process.
    ~CppSensitiveTest() override {
        CppSensitive::Reset();
        LangHost::Install(nullptr);
    }

    /// The logger's error lines since the last call, without their stacks.
    std::vector<std::string> Errors() {
        GlobalLogger::Release();
        std::vector<std::string> errors;
        const std::vector<std::string> lines = log.messages(LogType::Error);
        // Starts at the first line not yet returned. A line with no "\r\n" is kept whole, since
        // find then gives npos.
        for (size_t i = seen; i < lines.size(); ++i) errors.push_back(lines[i].substr(0, lines[i].find("\r\n")));
        seen = lines.size();
        return errors;
    }

    const support::TempFolder& packed = PackedFolder();
    const support::TempFolder& persistent = PersistentFolder();
    support::LogCapture log;
    size_t seen = 0;
    std::shared_ptr<FakeLangHost> host = std::make_shared<FakeLangHost>();
};

TEST_F(CppSensitiveTest, WithoutAFilterAnswersAreNeutral) {
    // With no instance at all, these four calls log one error apiece and change nothing.
    EXPECT_FALSE(CppSensitive::Find("bad"));
    EXPECT_EQ(CppSensitive::Censor("bad"), "bad");
    CppSensitive::Exclude("x");
    CppSensitive::SetMode(CppSensitive::MAX);
    EXPECT_THAT(Errors(),
                ElementsAre("[GlobalLog]CppSensitive instance is null", "[GlobalLog]CppSensitive instance is null",
                            "[GlobalLog]CppSensitive instance is null", "[GlobalLog]CppSensitive instance is null"));

    // A file the catalogue lacks is logged, not thrown, and leaves a placeholder filter. The calls
    // after it therefore give the same neutral answers but log no errors.
    CppSensitive::Load(std::string(kFile), false);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("CppSensitive Lang Asset lost: " + std::string(kFile))));
    EXPECT_FALSE(CppSensitive::Find("bad"));
    EXPECT_EQ(CppSensitive::Censor("bad"), "bad");
    EXPECT_THAT(Errors(), IsEmpty());

    // The placeholder names no file, so the same file is tried again.
    packed.Write(kId, "bad");
    host->langAssets[std::string(kId)] = {AssetStorge::Stream, {}};
    CppSensitive::Load(std::string(kFile), false);
    EXPECT_TRUE(CppSensitive::Find("a bad day"));
}

TEST_F(CppSensitiveTest, AFileIsBuiltOnceForEachFlagFromWhereTheCatalogueKeepsIt) {
    // A persisted file lies under cache/ with its hash as the last extension, while a streamed one
    // is read from the packed folder by id. The two hold different words, so a match tells which
    // was read.
    persistent.Write("cache/" + std::string(kId) + "." + kHash.ToString(), AsText(Zipped("狗屎;bad")));
    packed.Write(kId, "plain");
    host->langAssets[std::string(kId)] = {AssetStorge::Persist, kHash};

    CppSensitive::Load(std::string(kFile), true);
    const auto first = CppSensitive::instance();
    CppSensitive::Load(std::string(kFile), true);
    EXPECT_EQ(CppSensitive::instance(), first);
    EXPECT_EQ(first->file(), kFile);

    // Two three-byte characters become two asterisks.
    const std::string text = "你是狗屎吗";
    // The text is five characters of three bytes, 15 in all. Three stay and two shrink to one
    // byte, giving 9 + 2 = 11, which is 15 - 4.
    const std::string censored = CppSensitive::Censor(text);
    EXPECT_EQ(censored, "你是**吗");
    EXPECT_EQ(censored.size(), text.size() - 4);
    EXPECT_EQ(CppSensitive::Censor(""), "");
    EXPECT_EQ(CppSensitive::Censor("fine"), "fine");
    EXPECT_FALSE(CppSensitive::Find(""));
    // Broken UTF-8 is repaired before the filter sees it.
    EXPECT_EQ(CppSensitive::Censor("\xe7\x8b bad \xff"), "\xef\xbf\xbd *** \xef\xbf\xbd");

    host->langAssets[std::string(kId)].storge = AssetStorge::Stream;
    // The changed flag forces a rebuild although the file is the same. The old filter is disposed
    // of and its handle zeroed, which `first` can still observe because it shares ownership.
    CppSensitive::Load(std::string(kFile), false);
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(first->ptr(), 0);
    EXPECT_TRUE(CppSensitive::Find("plain"));
    EXPECT_FALSE(CppSensitive::Find("bad"));
}

TEST_F(CppSensitiveTest, FailuresLeaveNoFilter) {
    host->langAssets[std::string(kId)] = {AssetStorge::Remote, kHash};
    // A working filter is loaded first, so the null instance below shows that a failed Load also
    // drops the previous one.
    CppSensitive::Load(std::make_shared<const Bytes>(Zipped("x")), true);
    EXPECT_EQ(support::ErrorOf([] { CppSensitive::Load(std::string(kFile), false); }),
              "asset.storage Remote not supported");
    EXPECT_EQ(CppSensitive::instance(), nullptr);

    // The entry now points at the cache, where this test has put no file. The error names the path
    // given to Load, not the id.
    host->langAssets[std::string(kId)] = {AssetStorge::Persist, kHash};
    EXPECT_EQ(support::ErrorOf([] { CppSensitive::Load(std::string(kFile), false); }),
              "word pool " + std::string(kFile) + " not exist");
    EXPECT_EQ(CppSensitive::instance(), nullptr);

    EXPECT_EQ(support::ErrorOf([] {
                  // Three bytes that are not compressed data, passed as compressed.
                  CppSensitive::Load(std::make_shared<const Bytes>(Bytes{1, 2, 3}), true);
              }),
              "sensitive_read_mem load fail");
    EXPECT_NE(support::ErrorOf([] { CppSensitive::Load(std::shared_ptr<const Bytes>(), false); }), "no error");
    EXPECT_EQ(CppSensitive::instance(), nullptr);
}

TEST_F(CppSensitiveTest, AFilterFromMemoryIsReleasedOnce) {
    CppSensitive::Load(std::make_shared<const Bytes>(Zipped("bad")), true);
    auto filter = CppSensitive::instance();
    EXPECT_EQ(filter->file(), "unknown");
    EXPECT_TRUE(CppSensitive::Find("so bad"));
    // The second Dispose must do nothing. The local pointer keeps the object alive after the first
    // has cleared the instance.
    filter->Dispose();
    filter->Dispose();
    EXPECT_EQ(CppSensitive::instance(), nullptr);
    EXPECT_FALSE(CppSensitive::Find("so bad"));

    // An empty list is no failure: it loads, and nothing matches.
    CppSensitive::Load(std::make_shared<const Bytes>(Bytes{}), false);
    EXPECT_FALSE(CppSensitive::Find("so bad"));
    CppSensitive::Reset();
    EXPECT_EQ(CppSensitive::instance(), nullptr);
}

}  // namespace
}  // namespace keln
