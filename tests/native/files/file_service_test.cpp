/*
 * Checks joining of paths, whole and paged reads, and copies into a persistent folder, against
 * real files in temporary folders. A page must behave the same in a plain file, a stored entry and
 * a deflated one, so the page tests loop over one path of each kind. The captured log is shared by
 * the calls of a test and emptied by each look at it, so an expectation covers the lines since the
 * previous one.
 */
#include "native/files/file_service.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "tests/native/files/service_probe.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_package.h"

namespace {

using namespace probe;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The log is declared after the folders and so destroyed first, which removes the logger before
// the folders go.
class FileService : public testing::Test {
protected:
    int32_t Copy(const std::string& root, const char* name) const {
        return cpp_copy_stream_persistent(root.c_str(), persist.path().c_str(), name);
    }

    // The text after the colon is left open; the match still demands that this was the single line
    // since the last look.
    void ExpectCannotWriteLogged(const std::string& destination) const {
        EXPECT_THAT(log.Take(), ElementsAre(StartsWith("[GlobalLog][ERROR]error open dst " + destination + ": ")));
    }

    /// The same content as a plain file, a stored entry and a deflated one.
    std::vector<std::string> EveryKindOfPath(const std::string& content) const {
        const std::string package =
            folder.Write("base.apk", support::ZipPackage({{"s", content}, {"d", content, support::kZipDeflated}}));
        return {folder.Write("plain", content), package + "!/s", package + "!/d"};
    }

    const support::TempFolder folder;
    const support::TempFolder persist;
    const ServiceLog log;
};

TEST_F(FileService, JoinsWithOneSeparator) {
    // A separator is added when both parts have text and the root does not end in a slash or
    // backslash. A leading slash of the name does not count, hence "dir//a".
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"dir/", "a", "dir/a"}, {"dir", "a", "dir/a"}, {"dir\\", "a", "dir\\a"},
        {"", "a", "a"},         {"dir", "", "dir"},    {"dir", "/a", "dir//a"}};
    for (const auto& [root, name, path] : cases) EXPECT_EQ(tarnvek::GameCpp::JoinPath(root, name), path);

    const std::string path = folder.Write("sub/a", "abc");
    // The backslash in the name must still find sub/a, and a null root must work like an empty
    // one.
    EXPECT_EQ(Call(cpp_read_asset, folder.path().c_str(), "sub\\a", 0), Ok("abc"));
    EXPECT_EQ(Call(cpp_read_asset, nullptr, path.c_str(), 0), Ok("abc"));
    EXPECT_EQ(Call(cpp_read_asset_block, folder.path().c_str(), "sub/a", PageInfo{1, 2, {}, 0}), Ok("bc"));
}

TEST_F(FileService, WholeReadsFollowTheModeAndOnlyReadFileLogsABadStream) {
    const std::string stream = support::ZlibStream("content");
    const std::string packed = folder.Write("packed", stream);
    for (const int32_t mode : {0, 1, 2, 3}) {
        // For whole reads the lowest bit of the mode decides: 1 and 3 inflate, 0 and 2 give the
        // bytes as they lie in the file.
        const Outcome expected = Ok(mode % 2 == 1 ? "content" : stream);
        EXPECT_EQ(Read(packed, mode), expected);
        EXPECT_EQ(Call(cpp_read_asset, folder.path().c_str(), "packed", mode), expected);
    }

    const std::string empty = folder.Write("empty", "");
    EXPECT_EQ(Read(empty), Ok(""));
    EXPECT_EQ(Call(cpp_read_asset, folder.path().c_str(), "empty", 1), Failed(-520));
    EXPECT_EQ(Read(empty, 1), Failed(-520));
    // Two calls failed on the empty file but one line was logged: the asset call reports its
    // failure by status alone.
    EXPECT_EQ(log.Take(), Errors({"unzip " + empty + " fail, errno:-520"}));
}

TEST_F(FileService, WhatIsNoRegularFileIsUnreadable) {
    // Opening a pipe that has no writer normally blocks, and /dev/zero has no end, so either would
    // hang a reader that did not look at the file's type first.
    ASSERT_EQ(mkfifo(folder.PathOf("pipe").c_str(), 0600), 0);
    for (const std::string& path : {folder.PathOf("a\\missing"), folder.path(), folder.PathOf("pipe"),
                                    folder.PathOf("x.apk!/"), std::string("/dev/zero"), std::string()}) {
        EXPECT_EQ(Read(path), Failed(-511));
        // The range is bad too, yet the answer is -511 and not -503: the missing file is reported
        // before the range.
        EXPECT_EQ(ReadPage(path, -1, 0), Failed(-511));
        EXPECT_EQ(log.Take(), Errors({"read file " + path + " fail"}));
    }
    EXPECT_EQ(Call(cpp_read_file, nullptr, 0), Failed(-511));
}

TEST_F(FileService, FileOf2GiBIsOnlyReadInPages) {
    const std::string path = folder.Write("sparse", "");
    // Resizing leaves a hole, so the file takes hardly any disk space. Its size no longer fits an
    // int32_t, while the page below starts at 2^31 - 1 and its 9 bytes end exactly at the end of
    // the file.
    std::filesystem::resize_file(path, (int64_t{1} << 31) + 8);
    EXPECT_EQ(Read(path), Failed(-511));
    EXPECT_EQ(ReadPage(path, INT32_MAX, 9), Ok(std::string(9, '\0')));
}

TEST_F(FileService, PageMustLieWithinItsFileOrEntry) {
    // An empty page may start at the end, 10, but not past it at 11. Offset 7 with size 4 would
    // end at 11. The last case would overflow if offset and size were added as int32_t.
    const std::tuple<int32_t, int32_t, Outcome> cases[] = {
        {0, 10, Ok("0123456789")}, {3, 4, Ok("3456")},    {10, 0, Ok("")},       {11, 0, Failed(-503)},
        {7, 4, Failed(-503)},      {-1, 2, Failed(-503)}, {2, -1, Failed(-503)}, {INT32_MAX, INT32_MAX, Failed(-503)}};
    for (const std::string& path : EveryKindOfPath("0123456789")) {
        for (const auto& [offset, size, expected] : cases) EXPECT_EQ(ReadPage(path, offset, size), expected) << path;
        // The digits are no zlib stream, so inflating fails; the empty log below shows that a
        // page, unlike a whole file, fails this way without a line.
        EXPECT_EQ(ReadPage(path, 0, 10, 1), Failed(-520));
    }
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_EQ((PageInfo{3, 4, {}, 0}).ToString(), "fpage o:3, s:4");
}

TEST_F(FileService, PageIsInflatedAndThenUnscrambled) {
    const std::string plain(16, 'a');
    const std::string stream = support::ZlibStream(plain);
    const auto size = static_cast<int32_t>(stream.size());
    // A value of 0x20 turns the letters that are visited into capitals.
    const std::pair<uint32_t, const char*> masks[] = {{0x00'02'01'20, "aAaAaaAaaaAaaaaA"},
                                                      {0xFF'02'01'20, "aAaAaaAaaaAaaaaA"},
                                                      {0x00'00'02'20, "aaaAaAaaAaaaAaaa"},
                                                      {0x00'02'01'00, "aaaaaaaaaaaaaaaa"},
                                                      {0x00'01'90'20, "aaaaaaaaaaaaaaaa"}};
    // The stream lies between other bytes, so inflating has to begin and stop at the page's
    // limits.
    for (const std::string& path : EveryKindOfPath(plain + stream + "next page")) {
        for (const auto& [mask, expected] : masks) {
            // Unscrambling first would damage the stream, so this result depends on the order.
            // Without bit 2 in the mode the mask is ignored.
            EXPECT_EQ(ReadPage(path, 16, size, 3, mask), Ok(expected));
            EXPECT_EQ(ReadPage(path, 16, size, 1, mask), Ok(plain));
            EXPECT_EQ(ReadPage(path, 0, 16, 2, mask), Ok(expected));
            EXPECT_EQ(ReadPage(path, 0, 16, 0, mask), Ok(plain));
        }
    }
}

TEST_F(FileService, CopyCreatesFoldersAndReplacesTheFileInOneStep) {
    const std::string video = SampleText(600'000);
    folder.Write("video/..a..", video);
    EXPECT_EQ(Copy(folder.path(), "video\\..a.."), 0);
    // Opened before the file is replaced. The old content must stay readable through it, which
    // holds if a new file takes over the name but not if the old one is overwritten. The text is
    // long enough not to fit in the stream's buffer.
    std::ifstream playing(persist.PathOf("video/..a.."));

    const std::string package =
        folder.Write("base.apk", support::ZipPackage({{"assets/video/..a..", "new", support::kZipDeflated}}));
    EXPECT_EQ(Copy("jar:file://" + package + "!/assets", "video/..a.."), 0);
    EXPECT_EQ(Copy(persist.path(), "video/..a.."), 0);  // Onto itself.

    EXPECT_EQ(persist.Read("video/..a.."), "new");
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(playing), {}) == video);
    // A temporary file left behind by a copy would show up here.
    EXPECT_THAT(persist.Files(), ElementsAre("video/..a.."));
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(FileService, CopyWithoutSourceWritesNothing) {
    // The 12 is the entry's compression method, neither stored nor deflated, so the entry is found
    // but cannot be read.
    const std::string root = folder.Write("base.apk", support::ZipPackage({{"damaged", "x", 12}})) + "!/";
    folder.Write("folder/file", "");
    EXPECT_EQ(Copy(folder.path(), "a/missing"), -513);
    EXPECT_EQ(Copy(folder.path(), "folder"), -513);
    EXPECT_EQ(Copy(root, "b/missing"), -513);
    EXPECT_EQ(Copy(root, "damaged"), -513);
    EXPECT_EQ(log.Take(), Errors({"error open src a/missing", "error open src folder", "error open src b/missing",
                                  "error open src damaged"}));
    // Not even the folders a and b may be created before the source is known to be readable.
    EXPECT_TRUE(std::filesystem::is_empty(persist.path()));
}

TEST_F(FileService, CopyRefusesToClimbOutOfThePersistentFolder) {
    // The sources exist, so a refusal cannot come from a missing file. The destination root is a
    // folder inside the temporary one, so a copy that climbed out would land where the last check
    // looks.
    folder.Write("escaped", "x");
    folder.Write("root/a/file", "x");
    const std::string inner = persist.PathOf("inner");
    // The name "a/.." leads to a folder, which as a source would give -513; the -512 shows that
    // the destination is judged first.
    for (const std::string name : {"../escaped", "..\\escaped", "a/../../escaped", "a/.."}) {
        EXPECT_EQ(cpp_copy_stream_persistent(folder.PathOf("root").c_str(), inner.c_str(), name.c_str()), -512);
        ExpectCannotWriteLogged(inner + "/" + name);
    }
    EXPECT_TRUE(std::filesystem::is_empty(persist.path()));
}

TEST_F(FileService, FailedCopyLeavesTheOldFileAndNothingElse) {
    folder.Write("a/b", SampleText(5000));
    persist.Write("a", "a file in the folder's place");
    EXPECT_EQ(Copy(folder.path(), "a/b"), -512);
    ExpectCannotWriteLogged(persist.PathOf("a/b"));

    // As on a full disk, writing fails part of the way.
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit small{1000, usual.rlim_max};
    persist.Write("b", "old");
    // Exceeding the limit raises this signal, which ends the process by default; ignored, it lets
    // the write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int32_t status = Copy(folder.PathOf("a"), "b");
    // The limit holds for the whole process, so it is lifted before the expectations, whose
    // reports may go to a file.
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_EQ(status, -512);
    EXPECT_EQ(persist.Read("b"), "old");
    EXPECT_THAT(persist.Files(), ElementsAre("a", "b"));
}

}  // namespace
