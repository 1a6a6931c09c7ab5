/*
 * Checks a scan that hashes cache files whose names end in an MD5 digest, removes those whose
 * content does not match, and lists the intact ones in ".verified". A test writes files into a
 * temporary folder, scans it, and looks at what is left, at the list and at the warnings. A later
 * scan takes a listed file as intact while its size and modification time agree with the list, so
 * tests that damage a file must control both. Tests of the count of starts run in their own
 * process, because that count belongs to the process.
 */
#include "shell/cache/bundle_integrity.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/core/atomic_file.h"
#include "platform/script/lua_state.h"
#include "shell/register_types.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/script_check.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// Published MD5 vectors.
constexpr std::string_view kAbc = "900150983cd24fb0d6963f7d28e17f72";
// The digest of "message digest", so a file under this name with other content counts as damaged.
constexpr std::string_view kMessageDigest = "f96b697d7cb7938d525a2f31aaf161d0";

/// 2020-01-01 00:00:00.1234567 UTC, and the same in ticks from 0001-01-01.
constexpr timespec kSomeTime{1'577'836'800, 123'456'700};
// A tick is 100 ns, so 123,456,700 ns are 1,234,567 ticks. The larger part is 1,577,836,800 s plus
// the 62,135,596,800 s between the years 1 and 1970, times ten million.
constexpr int64_t kSomeTimeTicks = 637'134'336'000'000'000 + 1'234'567;

// The digits go last, after a dot: "lua.pak" becomes "lua.pak." followed by its 32 digits.
std::string Named(std::string_view path, std::string_view digits) { return fmt::format("{}.{}", path, digits); }

void SetModified(const std::string& path, timespec time) {
    const timespec times[2] = {time, time};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

/// Changes a byte but keeps the size and the modification time, as damage on disk does.
void Damage(const support::TempFolder& cache, const std::string& name) {
    // The facts are taken before the write, which would otherwise replace the modification time
    // that is put back at the end.
    struct stat facts;
    ASSERT_EQ(stat(cache.PathOf(name).c_str(), &facts), 0);
    std::string content = cache.Read(name);
    // Flipping the lowest bit always changes the byte and keeps the length: "abc" becomes "`bc".
    // The file must not be empty.
    content[0] ^= 1;
    cache.Write(name, content);
    SetModified(cache.PathOf(name), facts.st_mtim);
}

std::vector<std::string> Warnings(const support::LogCapture& log) { return log.messages(platform::LogType::Warning); }

TEST(BundleIntegrity, IsHex32TakesExactly32LowerCaseDigitsFromStart) {
    const std::string hex(kAbc);
    struct Case {
        std::string text;
        int start;
        bool expected;
    };
    // The digits must fill the rest of the text. In "x." plus 32 digits, start 2 leaves exactly 32
    // characters, start 1 leaves 33 and begins with the dot, and start 3 leaves 31. Starts that
    // are negative, at the end or beyond it give false rather than read outside the text.
    const Case cases[] = {
        {hex, 0, true},
        {"x." + hex, 2, true},
        {"x." + hex, 1, false},
        {"x." + hex, 3, false},
        {hex.substr(1), 0, false},
        {hex + "0", 0, false},
        {"900150983CD24FB0D6963F7D28E17F72", 0, false},
        {"900150983cd24fb0d6963f7d28e17f7g", 0, false},
        {hex, -1, false},
        {hex, 32, false},
        {hex, 1000, false},
        {"", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BundleIntegrity::IsHex32(c.text, c.start), c.expected) << c.text << " from " << c.start;
}

TEST(BundleIntegrity, RemovesDamagedFilesAndListsIntactOnes) {
    support::TempFolder cache;
    const std::string intact = Named("ui/main.bundle.bak", kAbc);
    const std::string damaged = Named("lua.pak", kMessageDigest);
    const std::string upper = Named("upper.bundle", "900150983CD24FB0D6963F7D28E17F72");
    SetModified(cache.Write(intact, "abc"), kSomeTime);
    cache.Write(damaged, "message digesT");
    cache.Write(upper, "not abc");
    cache.Write("notes.txt", "x");
    // What a download writes while it is under way.
    platform::AtomicFile download(cache.PathOf(Named("big.bundle", kAbc)));
    download.Write(std::string_view("ab"));

    support::LogCapture log;
    BundleIntegrity::Scan(cache.path());

    EXPECT_FALSE(fs::exists(cache.PathOf(damaged)));
    EXPECT_EQ(cache.Read(intact), "abc");
    EXPECT_EQ(cache.Read(upper), "not abc");
    EXPECT_EQ(cache.Read("notes.txt"), "x");
    // A line holds the path from the cache folder with a leading slash, the size, here 3 for
    // "abc", and the time in ticks. The removed file and those without a valid digest are not
    // listed.
    EXPECT_EQ(cache.Read(".verified"), fmt::format("/{}|3|{}\n", intact, kSomeTimeTicks));
    // Two files were hashed, the intact and the damaged one. The upper-case name does not count as
    // a digest, and the unfinished download is not counted either.
    EXPECT_THAT(Warnings(log), ElementsAre("BundleIntegrity: removed corrupted cache file /" + damaged,
                                           "BundleIntegrity: 1 corrupted cache file(s) removed, 2 hashed"));

    // The scan ran between two writes of this download. Had it removed the unfinished file, the
    // commit could not deliver "abc".
    download.Write(std::string_view("c"));
    download.Commit();
    EXPECT_EQ(cache.Read(Named("big.bundle", kAbc)), "abc");
}

TEST(BundleIntegrity, LoneDamagedFileIsReportedAsOneRemovedOfOneHashed) {
    support::TempFolder cache;
    cache.Write(Named("a", kAbc), "abd");
    support::LogCapture log;
    // The trailing slash must not shift the reported path, which still begins with a single slash.
    BundleIntegrity::Scan(cache.path() + "/");
    EXPECT_THAT(Warnings(log), ElementsAre("BundleIntegrity: removed corrupted cache file /" + Named("a", kAbc),
                                           "BundleIntegrity: 1 corrupted cache file(s) removed, 1 hashed"));
    EXPECT_EQ(cache.Read(".verified"), "");
}

TEST(BundleIntegrity, ListedFileIsTrustedUntilItsFactsChange) {
    support::TempFolder cache;
    const std::string name = Named("a/b", kAbc);
    cache.Write(name, "abc");
    BundleIntegrity::Scan(cache.path());
    const std::string list = cache.Read(".verified");

    // The damage keeps the listed size and time, so the next run does not read the file and says nothing.
    Damage(cache, name);
    support::LogCapture log;
    BundleIntegrity::Scan(cache.path());
    EXPECT_THAT(Warnings(log), IsEmpty());
    EXPECT_TRUE(fs::exists(cache.PathOf(name)));
    // The list is unchanged too: the damaged file keeps its entry because its size and time still
    // agree with it.
    EXPECT_EQ(cache.Read(".verified"), list);

    SetModified(cache.PathOf(name), kSomeTime);
    BundleIntegrity::Scan(cache.path());
    EXPECT_FALSE(fs::exists(cache.PathOf(name)));
    // One warning names the file and one sums up the scan.
    EXPECT_EQ(Warnings(log).size(), 2u);
}

TEST(BundleIntegrity, MissingOrUnreadableListMakesEveryFileBeHashed) {
    enum class List { Missing, Garbage, Folder };
    for (const List list : {List::Missing, List::Garbage, List::Folder}) {
        support::TempFolder cache;
        const std::string name = Named("a", kAbc);
        cache.Write(name, "abc");
        BundleIntegrity::Scan(cache.path());
        // The first scan has listed the file and the damage keeps its listed facts, so with the
        // list in place the second scan would pass it over. Its removal shows that it was hashed
        // again.
        Damage(cache, name);

        fs::remove(cache.PathOf(".verified"));
        // Bytes that are not valid text, empty fields, blank lines and facts that are not numbers:
        // the scan has to get through them and treat the file as unlisted.
        if (list == List::Garbage) cache.Write(".verified", "\xff\xfe|||\r\n\n/a|x|y");
        if (list == List::Folder) fs::create_directory(cache.PathOf(".verified"));
        BundleIntegrity::Scan(cache.path());
        EXPECT_FALSE(fs::exists(cache.PathOf(name))) << static_cast<int>(list);
    }
}

TEST(BundleIntegrity, FollowsNoLinks) {
    support::TempFolder cache, elsewhere;
    const std::string damaged = elsewhere.Write(Named("x", kAbc), "abd");
    fs::create_directory_symlink(elsewhere.path(), cache.PathOf("linked"));
    // The link's own name ends in a digest that its target does not match, so following it would
    // lead to a removal.
    fs::create_symlink(damaged, cache.PathOf(Named("y", kAbc)));

    BundleIntegrity::Scan(cache.path());

    EXPECT_TRUE(fs::exists(damaged));
    EXPECT_TRUE(fs::is_symlink(cache.PathOf(Named("y", kAbc))));
    EXPECT_EQ(cache.Read(".verified"), "");

    // Not even when the cache folder itself is the link: nothing under its target is hashed, removed or listed.
    support::TempFolder data;
    fs::create_directory_symlink(elsewhere.path(), data.PathOf("cache"));
    support::LogCapture log;
    BundleIntegrity::Scan(data.PathOf("cache"));
    EXPECT_TRUE(fs::exists(damaged));
    EXPECT_FALSE(fs::exists(elsewhere.PathOf(".verified")));
    // The refusal is the only warning, so the mismatched file behind the link was not reported
    // either.
    EXPECT_THAT(Warnings(log), ElementsAre("BundleIntegrity: the cache folder is a link, and is not scanned"));
}

TEST(BundleIntegrity, MissingCacheFolderEndsTheScanSilently) {
    support::TempFolder parent;
    support::LogCapture log;
    BundleIntegrity::Scan(parent.PathOf("cache"));
    EXPECT_THAT(log.lines(), IsEmpty());
    // The scan does not create the folder, not even to leave an empty list in it.
    EXPECT_FALSE(fs::exists(parent.PathOf("cache")));
}

TEST(BundleIntegrity, BeginWithoutPersistentFolderStartsNothing) {
    // The first call of a process whose paths are not set yet.
    support::InOwnProcess([&] {
        EXPECT_EQ(BundleIntegrity::started(), 0);
        support::LogCapture log;
        BundleIntegrity::Begin();
        BundleIntegrity::Begin();
        // Two calls count as one start, and the first is counted although there was no folder to
        // scan.
        EXPECT_EQ(BundleIntegrity::started(), 1);
        EXPECT_THAT(log.lines(), IsEmpty());
    });
}

TEST(BundleIntegrity, ScriptsReachTheScan) {
    // A process that has not begun the scan.
    support::InOwnProcess([&] {
        support::StartDrivenPlatform();
        RegisterShellTypes();
        support::TempFolder cache;
        cache.Write(Named("a", kAbc), "abd");
        const std::shared_ptr<platform::LuaState> state = platform::LuaState::Create();
        // The path is handed over as a global in a chunk of its own, which leaves the main chunk a
        // plain literal with no formatting.
        state->Run(fmt::format("root = '{}'", cache.path()), "=root");
        // The start index counts from 0 as in C++, not from 1 as Lua strings do: 2 is the first
        // digit after "a.". Scan works here although Begin has not been called.
        support::RunChunk(*state, R"(
            local B = host.keln.BundleIntegrity
            assert(B.started == 0)
            assert(B.IsHex32("a.900150983cd24fb0d6963f7d28e17f72", 2) and not B.IsHex32("a.9", 2))
            B.Scan(root)
        )");
        EXPECT_FALSE(fs::exists(cache.PathOf(Named("a", kAbc))));
    });
}

}  // namespace
}  // namespace keln
