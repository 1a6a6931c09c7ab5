#include "framework/foundation/runtime/file_tools.h"

#include <gmock/gmock.h>

#include <functional>

#include "framework/foundation/runtime/file_hash.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"
#include "platform/crypto/digest.h"
#include "platform/device/device.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class FileToolsTest : public testing::Test {
protected:
    /// Runs `checks` in a launch whose package and data lie at fixed paths, and whose persistent folder is `folder`:
    /// the roots are taken once, when the tools start.
    void InALaunch(const std::function<void()>& checks) {
        support::InOwnProcess({.packed = "/pack/assets", .data = "/app/data", .persistent = folder.path()}, checks);
    }

    const support::TempFolder folder{support::TestProcess::persistentFolder() + "/launch"};
};

TEST_F(FileToolsTest, TheRootsLieBelowThePersistentFolderOnceStarted) {
    InALaunch([&] {
        EXPECT_FALSE(FileTools::started());
        EXPECT_THROW(FileTools::persistentCachePath(), InvalidOperationError);
        EXPECT_EQ(FileTools::dataPath(), "/app/data");

        FileTools::Start();
        FileTools::Start();
        EXPECT_TRUE(FileTools::started());
        EXPECT_EQ(FileTools::streamAssetAssetsPath(), "/pack/assets");
        EXPECT_EQ(FileTools::wwwStreamingAssetsPath(), "/pack/assets");
        EXPECT_EQ(FileTools::persistentPath(), folder.path());
        EXPECT_EQ(FileTools::persistentCachePath(), folder.path() + "/cache");
        EXPECT_EQ(FileTools::persistentRuntimePath(), folder.path() + "/runTime");
        EXPECT_EQ(FileTools::wwwPersistentCachePath(), "file://" + folder.path() + "/cache");
        EXPECT_TRUE(folder.Files().empty());
    });
}

TEST_F(FileToolsTest, PathsAreCutAsTheContentNamesThem) {
    InALaunch([] {
        struct Case {
            std::string_view (*operation)(std::string_view);
            std::string_view path, expected;
        };
        using namespace FileTools;
        for (const Case& c : {
                 Case{GetPath, "\\app\\data\\ui\\a.png", "Assets/ui/a.png"},
                 Case{GetPath, "other\\a.png", "other/a.png"},
                 Case{GetFolder, "res/ui/a.png", "res/ui"},
                 Case{GetFolder, "/app/data\\ui\\a.png", "Assets/ui"},
                 Case{GetFolder, "a.png", ""},
                 Case{GetFolder, "/a.png", ""},
                 Case{GetFolder, "res//a.png", "res"},
                 Case{GetFolder, "", ""},
                 Case{GetFileName, "res/ui/a.b.png", "a.b"},
                 Case{GetFileName, "cache/.verified", ""},
                 Case{GetFileName, "res/ui", "ui"},
                 Case{GetFileName, "", ""},
                 Case{GetExtension, "res/ui/a.b.png", "png"},
                 Case{GetExtension, "cache/.verified", "verified"},
                 Case{GetExtension, "res.d/ui", ""},
                 Case{GetExtension, "res/a.", ""},
             }) {
            EXPECT_EQ(c.operation(c.path), c.expected) << c.path;
        }
        // One text for each distinct path.
        EXPECT_EQ(GetPath("res\\x").data(), GetPath("res/x").data());
    });
}

TEST_F(FileToolsTest, FilesAreWrittenWithTheirFoldersAndReadWhole) {
    const std::string file = folder.PathOf("runTime/error/today.log");
    Bytes buffer = {1, 2};
    EXPECT_FALSE(FileTools::ReadFile(file, buffer));
    EXPECT_TRUE(buffer.empty());

    FileTools::WriteFile(file, "Lỗi một");
    EXPECT_EQ(folder.Read("runTime/error/today.log"), "Lỗi một");
    FileTools::WriteFile(file, Bytes{0, 0xFF});
    ASSERT_TRUE(FileTools::ReadFile(file, buffer));
    EXPECT_THAT(buffer, ElementsAre(0, 0xFF));

    EXPECT_THROW(FileTools::WriteFile(folder.PathOf("runTime/error/today.log/inside"), "x"), IoError);
    EXPECT_THAT(folder.Files(), ElementsAre("runTime/error/today.log"));
}

TEST(FileTools, RemoveBomDropsOnlyALeadingMark) {
    struct Case {
        Bytes given, expected;
    };
    for (const Case& c : {
             Case{{0xEF, 0xBB, 0xBF, 'a'}, {'a'}},
             Case{{0xEF, 0xBB, 0xBF}, {}},
             Case{{0xEF, 0xBB}, {0xEF, 0xBB}},
             Case{{}, {}},
             Case{{'a', 0xEF, 0xBB, 0xBF}, {'a', 0xEF, 0xBB, 0xBF}},
         }) {
        EXPECT_EQ(FileTools::RemoveBom(c.given), c.expected);
    }
}

TEST(FileTools, FileSizeReadsInBytesKilobytesOrMegabytes) {
    struct Case {
        int64_t size;
        std::string_view expected;
    };
    for (const Case& c : {
             Case{-5, "-5 B"},
             Case{0, "0 B"},
             Case{1023, "1023 B"},
             Case{1024, "1.000K"},
             Case{1536, "1.500K"},
             Case{512 * 1024 + 1, "512.001K"},
             Case{10'485'759, "10239.999K"},
             Case{10'485'760, "10.000M"},
             Case{int64_t{3} << 40, "3145728.000M"},
         }) {
        EXPECT_EQ(FileTools::FileSize(c.size), c.expected) << c.size;
    }
}

TEST(FileHash, DigestsArePlainMd5InLowerCaseHex) {
    EXPECT_EQ(FileHash::ComputeMD5(std::string_view()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(FileHash::ComputeMD5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Encruption::Md5("The quick brown fox jumps over the lazy dog."), "e4d909c290d0fb1ca068ffaddf22cbd0");
    EXPECT_EQ(Encruption::Md5Bytes(Bytes{'a'}), "0cc175b9c0f1b6a831c399e269772661");

    std::string builder = "left over";
    EXPECT_EQ(FileHash::hash_to_string(Bytes{0x00, 0x0F, 0xA0, 0xFF}, &builder), "000fa0ff");
    EXPECT_EQ(builder, "000fa0ff");
    EXPECT_EQ(FileHash::hash_to_string({}), "");
}

TEST(FileMD5, HashesAFileInBlocksAndCountsTheBytes) {
    const support::TempFolder folder;
    std::string content;
    for (int at = 0; content.size() < 10'000; ++at) content += static_cast<char>(at * 7);
    FileMD5 hash(folder.Write("bundle.ab", content));
    const HashCode expected = HashCode::FromBytes(Md5(AsBytes(content)));
    EXPECT_EQ(hash.CalcHash(), expected);
    EXPECT_EQ(hash.done(), 10'000);
    EXPECT_EQ(hash.CalcHash(), expected);
    EXPECT_EQ(hash.done(), 20'000);

    EXPECT_EQ(FileMD5(folder.Write("empty", "")).CalcHash().ToString(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(FileMD5, AMissingFileGivesZeroAndOneErrorLine) {
    const support::LogCapture log;
    FileMD5 hash("/no/such/bundle.ab");
    EXPECT_EQ(hash.CalcHash(), HashCode::Zero);
    EXPECT_EQ(hash.done(), 0);
    GlobalLogger::Release();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Error);
    EXPECT_THAT(log.lines()[0].message,
                StartsWith("[GlobalLog]/no/such/bundle.ab not exit\r\nkeln::FileMD5:CalcHash() (at :0)\n"));
}

}  // namespace
}  // namespace keln
