#include <gmock/gmock.h>

#include "framework/foundation/bindings/cpp_file_tools.h"
#include "framework/foundation/bindings/cpp_zipper.h"
#include "framework/foundation/bindings/game_cpp_dll.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/json/json.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"
#include "tests/support/sample_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"
#include "tests/support/zip_package.h"

namespace keln {
namespace {

using support::ErrorOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr CppFileReadMode kPlain{};

std::string Text(const std::optional<Bytes>& bytes) { return bytes ? std::string(AsText(*bytes)) : "null"; }

class NativeFiles : public testing::Test {
protected:
    NativeFiles() { support::StartDrivenPlatform(); }

    std::vector<std::string> Released(LogType type) {
        GlobalLogger::Release();
        return log.messages(type);
    }

    support::TempFolder folder;
    support::LogCapture log;
};

TEST_F(NativeFiles, AssetsAreReadFromFoldersAndPackagesWithOrWithoutATrailingSlash) {
    folder.Write("assets/a.txt", "plain");
    folder.Write("assets/z.bin", support::ZlibStream("inflated"));
    folder.Write("game.apk", support::ZipPackage({{"assets/a.txt", "packed", support::kZipDeflated}}));
    std::optional<Bytes> bytes;
    for (const std::string& root : {folder.PathOf("assets"), folder.PathOf("assets/")}) {
        ASSERT_TRUE(CppFileTools::ReadAsset(root, "a.txt", bytes));
        EXPECT_EQ(Text(bytes), "plain");
        ASSERT_TRUE(CppFileTools::ReadAsset(root, "z.bin", CppFileReadMode::Decompress, bytes));
        EXPECT_EQ(Text(bytes), "inflated");
    }
    ASSERT_TRUE(CppFileTools::ReadAsset(folder.PathOf("game.apk!/assets/"), "a.txt", bytes));
    EXPECT_EQ(Text(bytes), "packed");
    ASSERT_TRUE(CppFileTools::read_file(folder.PathOf("assets/z.bin"), CppFileReadMode::Decompress, bytes));
    EXPECT_EQ(Text(bytes), "inflated");

    CppBufferGuard guard;
    EXPECT_EQ(CppFileTools::ReadFile(folder.PathOf("assets/a.txt"), kPlain, guard.result), 0);
    EXPECT_EQ(AsText(guard.bytes()), "plain");
    EXPECT_THAT(Released(LogType::Error), IsEmpty());
}

TEST_F(NativeFiles, FailedReadsLogTheirTextAndGiveNoBytes) {
    std::optional<Bytes> bytes = Bytes{1};
    EXPECT_FALSE(CppFileTools::ReadAsset("a/", "b", CppFileReadMode::Decompress | CppFileReadMode::Exor, bytes));
    EXPECT_EQ(bytes, std::nullopt);
    bytes = Bytes{};
    EXPECT_FALSE(CppFileTools::ReadFile(folder.PathOf("absent"), kPlain, bytes));
    EXPECT_EQ(bytes, std::nullopt);
    CppBuffer buffer{};
    EXPECT_EQ(CppFileTools::ReadAsset("a", "b", kPlain, buffer), CppStatus::kUnreadable);
    EXPECT_THAT(Released(LogType::Error),
                ElementsAre(HasSubstr("read asset ab, mode:Decompress, Exor], err: -511"),
                            HasSubstr("read file " + folder.PathOf("absent") + " fail, errno:-511")));
    EXPECT_EQ(CppFileTools::ToString(kPlain), "0");
    EXPECT_EQ(CppFileTools::ToString(CppFileReadMode::Exor), "Exor");
}

TEST_F(NativeFiles, PagesAreReadIntoAGuardOrThrow) {
    folder.Write("pack", "0123456789");
    CppBufferGuard guard;
    CppFileTools::ReadAssetBlock(folder.path() + "/", "pack", {2, 3, kPlain, 0}, guard.result);
    EXPECT_EQ(AsText(guard.bytes()), "234");
    guard.Dispose();
    EXPECT_EQ(CppFileTools::ReadFileBlock(folder.PathOf("pack"), {8, 1, kPlain, 0}, guard.result), 0);
    EXPECT_EQ(AsText(guard.bytes()), "8");
    EXPECT_EQ(ErrorOf([&] {
                  CppFileTools::ReadAssetBlock(folder.path(), "pack", {8, 5, kPlain, 0}, guard.result);
              }),
              "ReadAssetBlock pack fail, errno: -503");
    EXPECT_EQ(CppFileTools::ReadFileBlock(folder.PathOf("absent"), {0, 1, kPlain, 0}, guard.result), -511);
}

TEST_F(NativeFiles, GuardReleasesItsBufferOnceHoweverOftenItIsDisposed) {
    folder.Write("a", "abc");
    CppBufferGuard guard;
    ASSERT_EQ(CppFileTools::ReadFile(folder.PathOf("a"), kPlain, guard.result), 0);
    CppBufferGuard moved = std::move(guard);
    EXPECT_EQ(guard.result.ptr, nullptr);
    EXPECT_EQ(AsText(moved.bytes()), "abc");
    moved.Dispose();
    moved.Dispose();
    EXPECT_EQ(moved.result.ptr, nullptr);
    // The sanitizer would report a second release when the guards go.
}

TEST_F(NativeFiles, CopyFailureGoesStraightToThePlatformLog) {
    folder.Write("src/v.mp4", "video");
    EXPECT_TRUE(CppFileTools::CopyStreamToPersistent(folder.PathOf("src"), folder.PathOf("dst"), "v.mp4"));
    EXPECT_EQ(folder.Read("dst/v.mp4"), "video");
    EXPECT_FALSE(CppFileTools::CopyStreamToPersistent(folder.PathOf("src"), folder.PathOf("dst"), "none"));
    const std::string expected = "CopyStreamToPersistent : " + folder.PathOf("src") + " => " + folder.PathOf("dst") +
                                 " file:none Fail, errno:-513";
    EXPECT_THAT(log.messages(LogType::Error), ElementsAre(expected)) << "before any release";
}

TEST(CppZipper, ZipsAndUnzipsZlibStreams) {
    EXPECT_EQ(CppZipper::Zip({}, -1), support::HexBytes("789c030000000001"));
    EXPECT_EQ(CppZipper::Unzip(support::HexBytes("789c030000000001")), Bytes());
    const Bytes text(AsBytes("Tiếng Việt, Tiếng Việt, Tiếng Việt").begin(),
                     AsBytes("Tiếng Việt, Tiếng Việt, Tiếng Việt").end());
    const Bytes stream = CppZipper::Zip(text, 9);
    EXPECT_EQ(support::RunPython("import sys, zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read()))",
                                 AsText(stream)),
              AsText(text));
    EXPECT_EQ(CppZipper::Unzip(AsBytes(support::ZlibStream("from python"))),
              Bytes(AsBytes("from python").begin(), AsBytes("from python").end()));
    EXPECT_EQ(ErrorOf([] { CppZipper::Zip(AsBytes("x"), 12); }), "zip fail err: 1");
    EXPECT_EQ(ErrorOf([] { CppZipper::Unzip(AsBytes("not zlib")); }), "zip fail err: -520");
}

TEST(GameCppDll, StartSendsEveryServiceLineToTheFrameworkLog) {
    // The library keeps the logger that the first start installs for the rest of the process.
    support::InOwnProcess([&] {
        support::StartDrivenPlatform();
        const support::LogCapture log;
        GameCppDll::Start();
        std::optional<Bytes> bytes;
        CppFileTools::read_file("/nonexistent/file", kPlain, bytes);
        GlobalLogger::Release();
        EXPECT_THAT(log.messages(LogType::Log), ElementsAre(HasSubstr("game cpp started")));
        EXPECT_THAT(log.messages(LogType::Error),
                    ElementsAre(HasSubstr("[GlobalLog][ERROR]read file /nonexistent/file"),
                                HasSubstr("read file /nonexistent/file fail, errno:-511")));
    });
}

TEST(GameCppDll, PackageNameBecomesAPathAndMessagesAreMarked) {
    EXPECT_EQ(GameCppDll::PackagePath("a.b.c"), "a/b/c/");
    EXPECT_EQ(GameCppDll::PackagePath("a/b/"), "a/b/");
    EXPECT_EQ(GameCppDll::PackagePath(""), "/");
    GameCppDll::SetPackageName("com.wexo.zu");
    Json node = Json::Object({{"method", "ping"}});
    GameCppDll::SendMessageObjToNative(node, true);
    EXPECT_EQ(node["cpp"].AsBool(), true);
    EXPECT_NEAR(static_cast<double>(GameCppDll::GetCpuTick()), static_cast<double>(::cpp_get_cpu_tick()), 1e5);
}

}  // namespace
}  // namespace keln
