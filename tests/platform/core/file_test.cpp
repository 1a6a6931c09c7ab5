/*
 * Checks reading, file information, atomic writing and path joining against a real temporary
 * folder. Atomic writes go to a temporary that takes the target's place on Commit, so most of
 * those tests look at the folder between the steps to see what a reader would find. Failures are
 * produced for real, with file size limits, a killed process and impossible paths.
 */
#include "platform/core/file.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "platform/core/atomic_file.h"
#include "platform/core/error.h"
#include "platform/core/safe_path.h"
#include "platform/core/scope_exit.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using testing::Truly;

/// Until the result goes, no file can grow past `size`.
auto FillDiskAt(rlim_t size) {
    // By default this signal kills the process; ignored, it lets the write fail with an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    // Lowering just the soft limit allows it to be raised again afterwards.
    const rlimit full{size, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    return ScopeExit([before] { setrlimit(RLIMIT_FSIZE, &before); });
}

TEST(File, IsReadWholeWhateverSizeItClaims) {
    const support::TempFolder folder;
    for (const std::string& content : {""s, "a\0b"s, std::string(100'000, 'x')}) {
        EXPECT_EQ(AsText(ReadFile(folder.Write("file", content))), content);
    }
    // Files in /proc claim a size of 0, so a reader that trusted the size would return nothing.
    EXPECT_EQ(AsText(ReadFile("/proc/version")), support::RunPeer({"cat", "/proc/version"}));
}

TEST(File, MissingDiffersFromUnreadable) {
    const support::TempFolder folder;
    const std::string file = folder.Write("file", "x");
    // Opening a pipe that has no writer normally blocks, so it must be told from a regular file
    // without waiting on it.
    mkfifo(folder.PathOf("pipe").c_str(), 0600);
    for (const std::string& path : {folder.PathOf("none"), folder.path(), file + "/below", folder.PathOf("pipe")}) {
        EXPECT_FALSE(FileExists(path)) << path;
        EXPECT_FALSE(ReadFileIfExists(path)) << path;
        EXPECT_THAT([&] { ReadFile(path); }, ThrowsMessage<IoError>(HasSubstr(path)));
    }
    // This file exists and opens, but reading from its start fails. That has to be an error, not a
    // missing file.
    EXPECT_THROW(ReadFileIfExists("/proc/self/mem"), IoError);
    // System calls end a path at the zero byte and would open the existing "file" instead, so such
    // a path must be refused.
    EXPECT_THROW(ReadFile(file + "\0.png"s), IoError);
    EXPECT_FALSE(FileExists(file + "\0.png"s));
}

TEST(File, InfoHasTheSizeAndTheTimeOfTheLastWrite) {
    const support::TempFolder folder;
    const std::string path = folder.Write("file", "12345");
    support::RunPeer({"touch", "-d", "1970-01-02 00:00:00.1234567 UTC", path});
    const FileInfo info = GetFileInfo(path).value();
    EXPECT_EQ(info.size, 5);
    // A tick is 100 nanoseconds, so the fraction .1234567 gives the last seven digits, 1,234,567.
    EXPECT_EQ(info.modified.ticks(), 621'356'832'001'234'567);
}

TEST(AtomicFile, TheOldContentStaysUntilTheCommit) {
    const support::TempFolder folder;
    // 255 bytes is the longest name that common Linux file systems take, so a temporary named by
    // adding to the target's name would fail. The folders don't exist yet and have to be created.
    const std::string name = "new/folders/" + std::string(255, 'n');
    WriteFileAtomically(folder.PathOf(name), "old");
    // Destroyed without a Commit, which has to remove the temporary and leave "old" in place.
    AtomicFile(folder.PathOf(name)).Write("abandoned");
    EXPECT_THAT(folder.Files(), ElementsAre(name));

    AtomicFile file(folder.PathOf(name));
    file.Write("one ");
    file.Write("two");
    EXPECT_EQ(folder.Read(name), "old");
    file.Commit();
    EXPECT_THROW(file.Write("late"), IoError);
    EXPECT_EQ(folder.Read(name), "one two");
    EXPECT_THAT(folder.Files(), ElementsAre(name));
}

TEST(AtomicFile, OwnerOnlyHoldsFromTheFirstByte) {
    const support::TempFolder folder;
    // With no mask, nothing but the mode requested by the code itself can narrow the permissions.
    umask(0);
    AtomicFile file(folder.PathOf("secret"), FileAccess::OwnerOnly);
    // Before the commit the one file in the folder is the temporary, which must already be
    // private.
    EXPECT_EQ(fs::status(folder.PathOf(folder.Files().at(0))).permissions(), fs::perms(0600));
    file.Commit();
    EXPECT_EQ(fs::status(folder.PathOf("secret")).permissions(), fs::perms(0600));
}

TEST(AtomicFile, AFailureLeavesTheOldFileAndNoTemporary) {
    const support::TempFolder folder;
    const std::string path = folder.Write("data/file", "old");
    for (const std::string& impossible : {folder.PathOf("data"), path + "/below", path + "\0x"s, path + "2/", ""s}) {
        EXPECT_THROW(WriteFileAtomically(impossible, "new"), IoError) << impossible;
    }

    AtomicFile file(path);
    {
        // The limit is lifted at the end of this block, yet Commit must still fail: the file
        // remembers the failed write, as otherwise a cut file would replace the old one.
        const auto full = FillDiskAt(1000);
        EXPECT_THROW(file.Write(std::string(2000, 'x')), IoError);
    }
    EXPECT_THROW(file.Commit(), IoError);
    EXPECT_THAT(folder.Files(), ElementsAre("data/file"));
    EXPECT_EQ(folder.Read("data/file"), "old");
}

TEST(AtomicFile, ASweepTakesOnlyWhatAKilledRunLeft) {
    // The killed run is a copy of this process as it stands, so that it writes into this folder.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    const ScopeExit restore([&] { GTEST_FLAG_SET(death_test_style, style); });
    const support::TempFolder folder;
    const auto dieWhileWriting = [&] {
        AtomicFile file(folder.PathOf("deep/down/lost"));
        file.Write("half");
        // SIGKILL runs no destructors, so the temporary stays behind.
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(dieWhileWriting(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_THAT(folder.Files(), ElementsAre(Truly(AtomicFile::IsTemporary)));
    folder.Write("notes.tmp", "");
    // This temporary belongs to a running process. The sweep has to count 1, the killed run's, and
    // leave this one so that it can be committed.
    AtomicFile live(folder.PathOf("deep/live"));

    EXPECT_EQ(AtomicFile::SweepTemporaries(folder.PathOf("missing")), 0);
    EXPECT_EQ(AtomicFile::SweepTemporaries(folder.path()), 1);
    live.Commit();
    EXPECT_THAT(folder.Files(), ElementsAre("deep/live", "notes.tmp"));
}

TEST(SafeJoin, KeepsPathsThatStayInside) {
    // Dots are harmless unless a whole part is "..", and "!" is allowed as long as no separator
    // follows it.
    for (const std::string path : {"a", "ui/a.b", "..a/b../...", "./a//b", "a!b/c!", "a\\b"}) {
        EXPECT_EQ(SafeJoin("/root", path), "/root/" + path);
    }
    // The root may itself lie inside an archive, and its closing slash isn't doubled.
    EXPECT_EQ(SafeJoin("game.apk!/assets/", "a"), "game.apk!/assets/a");
}

TEST(SafeJoin, RefusesEveryWayOut) {
    // Both kinds of slash count as separators. "a/../b" is refused although it would stay inside,
    // so the rule looks at the parts and not at where they lead. A "!" before a separator would
    // step into an archive.
    for (const std::string& path : {"/etc"s, "\\etc"s, ".."s, "../a"s, "a/.."s, "a/../b"s, "a\\..\\b"s, "a/..\\b"s,
                                    "a\0b"s, "a.zip!/b"s, "a.zip!\\b"s, "!/b"s}) {
        EXPECT_THROW(SafeJoin("/root", path), ArgumentError) << path;
    }
    // "a.zip!" passes by itself, but joining "b" to it would form "a.zip!/b" across two calls.
    EXPECT_THROW(SafeJoin(SafeJoin("/root", "a.zip!"), "b"), ArgumentError);
    EXPECT_THROW(SafeJoin("", "etc"), ArgumentError);
}

}  // namespace
}  // namespace platform
