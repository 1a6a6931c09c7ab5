/*
 * Reads entries out of zip packages and compares contents, status codes and logged errors, for
 * sound archives as well as for patched, truncated and randomly damaged ones. Each test builds the
 * bytes of a package, installs them under a fresh file name and reads through a path of the form
 * archive!/entry, either whole or as a page. The fresh name matters because the outcome of opening
 * an archive is remembered by its path. Several tests also bound the memory allocated, so that a
 * false size in a package cannot lead to a huge buffer.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <tuple>

#include "native/files/apk_assets.h"
#include "tests/native/files/service_probe.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_package.h"

namespace {

using namespace probe;
using support::kZipDeflated;
using support::kZipStored;
using support::ZipPackage;
using testing::AnyOf;

class PackageArchive : public testing::Test {
protected:
    /// Each under a name of its own, since an archive is only ever opened once.
    std::string Install(const std::string& bytes) { return folder.Write(std::to_string(count_++) + ".apk", bytes); }

    /// With a little-endian field overwritten.
    static std::string Patched(std::string bytes, size_t at, size_t width, uint32_t value) {
        // The lowest byte goes first: 999 is 0x03E7 and is written as E7 03 00 00. The width may
        // be at most 4, as a shift by 32 bits is undefined.
        for (size_t index = 0; index < width; ++index) bytes[at + index] = static_cast<char>(value >> 8 * index);
        return bytes;
    }

    const support::TempFolder folder;
    const ServiceLog log;

private:
    int count_ = 0;
};

TEST_F(PackageArchive, SplitsAPathAtItsFirstMark) {
    const std::pair<const char*, const char*> cases[] = {
        {"jar:file:///data/app/base.apk!/assets//lang///a.bytes", "/data/app/base.apk | assets/lang/a.bytes"},
        {"file://a\\b.apk!\\c\\\\d", "a/b.apk | c/d"},
        {"file://jar:a!/b!/c", "jar:a | b!/c"},
        {"JAR:a//b!///c", "JAR:a//b | /c"},
        {"x.apk!/", "plain"},
        {"jar:file://!/a", "plain"},
        {"x.apk!a", "plain"}};
    for (const auto& [path, expected] : cases) {
        const auto parts = tarnvek::ApkAssets::Split(path);
        EXPECT_EQ(parts ? parts->archive + " | " + parts->entry : "plain", expected);
    }
}

TEST_F(PackageArchive, ReadsWhatPythonWrites) {
    // When it cannot seek, Python puts the sizes after the data and leaves zeros in the local headers.
    const std::string script = R"(
import sys, types, zipfile
data, out = sys.stdin.buffer.read(), sys.stdout.buffer
if sys.argv[1] == 'streamed': out = types.SimpleNamespace(write=out.write, flush=out.flush)
with zipfile.ZipFile(out, 'w') as z:
    z.comment = b'c' * 65535
    for method in (0, 8):
        for name, content in (('text', data), ('ti\u1ebfng', b'vi'), ('empty', b''), ('zeros', bytes(3000000))):
            info = zipfile.ZipInfo(f'assets/{method}/{name}')
            info.comment, info.extra = b'remark', b'\xfe\xca\x02\x00ab'
            z.writestr(info, content, method)
)";
    const std::string text = SampleText(150'000);
    // The streamed style hands zipfile an object that can only write and flush, so it cannot go
    // back to fill in the local headers. In both styles the comment has the greatest length the
    // format allows, which puts the end record as far from the end of the file as it can be.
    for (const char* style : {"seekable", "streamed"}) {
        const std::string package = Install(support::RunPython(script, text, {style}));
        for (const char* method : {"0", "8"}) {
            const std::string root = "jar:file://" + package + "!/assets//" + method + "/";
            EXPECT_EQ(ReadPage(root + "text", 70'000, 500), Ok(text.substr(70'000, 500)));
            EXPECT_EQ(Read(root + "text"), Ok(text));
            EXPECT_EQ(Read(root + "tiếng"), Ok("vi"));
            EXPECT_EQ(Read(root + "empty"), Ok(""));
            EXPECT_EQ(Read(root + "zeros"), Ok(std::string(3'000'000, '\0')));
            // Entry names are matched with their case. The log then holds just this failure, so
            // the successful reads before it logged nothing.
            EXPECT_EQ(Read(root + "Text"), Failed(-511));
            EXPECT_EQ(log.Take(), Errors({"read file " + root + "Text fail"}));
        }
    }
}

TEST_F(PackageArchive, AgreesWithPythonOnAlignedEntriesAndRepeatedNames) {
    const std::string package = Install(ZipPackage(
        {{"a", "replaced"}, {"b", SampleText(900), kZipDeflated, 7}, {"a", "the later one", kZipStored, 4}}, "note"));
    for (const std::string name : {"a", "b"}) {
        const std::string script =
            "import sys, zipfile\n"
            "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))";
        // Of two entries with the same name the later one in the directory counts, in Python as
        // well as here.
        EXPECT_EQ(Read(package + "!/" + name), Ok(support::RunPython(script, "", {package, name})));
    }
}

TEST_F(PackageArchive, BadDirectoryIsLoggedOnceAndTheArchiveStaysFailed) {
    const std::string good = ZipPackage({{"a", "content"}});
    // Without a comment the end record is exactly the last 22 bytes.
    const size_t end = good.size() - 22;
    const size_t record = good.find("PK\1\2");
    // 65536 trailing bytes are one more than a comment can have, so the end record is out of
    // reach. Offsets 12 and 16 in the end record hold the directory's size and position. Offset 28
    // in an entry's record holds the name's length; raising it from 1 to 2 makes the record run
    // one byte past the directory. The last package has a signature inside its comment, which a
    // search from the back meets first.
    const std::pair<std::string, std::string> cases[] = {
        {folder.PathOf("later.apk"), "No such file or directory"},
        {Install(""), "no end of central directory"},
        {Install(good + std::string(65536, ' ')), "no end of central directory"},
        {Install(Patched(good, end + 12, 4, UINT32_MAX)), "short central directory"},
        {Install(Patched(Patched(good, end + 12, 4, 0), end + 16, 4, 999)), "short central directory"},
        {Install(Patched(good, record + 28, 2, 2)), "short central directory"},
        {Install(ZipPackage({{"a", "content"}}, "PK\5\6 in the comment wins")), "short central directory"}};
    for (const auto& [package, reason] : cases) {
        EXPECT_EQ(ReadPage(package + "!/a", 0, 1), Failed(-511));
        // A good package now lies at the same path, yet the reads keep failing and the open error
        // appears once. The failed ReadPage adds no line of its own.
        folder.Write(std::filesystem::path(package).filename().string(), good);
        EXPECT_EQ(Read(package + "!/a"), Failed(-511));
        EXPECT_EQ(log.Take(),
                  Errors({"open apk " + package + " fail: " + reason, "read file " + package + "!/a fail"}));
    }
}

TEST_F(PackageArchive, DirectoryWalkEndsAtTheCountOrAtAForeignRecord) {
    const std::string good = ZipPackage({{"a", "first"}, {"b", "second"}});
    const size_t count = good.size() - 12;
    // A count of 1 hides the second entry, while one that is too high does no harm because the
    // walk also stops where the directory ends. The third case breaks the second entry's directory
    // record, the fourth its local header; the first entry stays readable in all of them.
    const std::pair<std::string, Outcome> cases[] = {{Patched(good, count, 2, 1), Failed(-511)},
                                                     {Patched(good, count, 2, 0xFFFF), Ok("second")},
                                                     {Patched(good, good.rfind("PK\1\2"), 1, 0), Failed(-511)},
                                                     {Patched(good, good.rfind("PK\3\4"), 1, 0), Failed(-511)}};
    for (const auto& [bytes, second] : cases) {
        const std::string package = Install(bytes);
        EXPECT_EQ(Read(package + "!/a"), Ok("first"));
        EXPECT_EQ(Read(package + "!/b"), second);
    }
}

TEST_F(PackageArchive, ClaimedSizesAreCheckedBeforeAnythingIsAllocated) {
    const std::string text = SampleText(2000);
    const Outcome page = Ok(text.substr(5, 5));
    const Outcome unreadable = Failed(-511);
    // The entry, a whole read, a page of it.
    const std::tuple<support::ZipEntry, Outcome, Outcome> cases[] = {
        {{"a", text, kZipDeflated, 0, 100}, Ok(text.substr(0, 100)), page},
        {{"a", text, kZipDeflated, 0, 100, 500}, Ok(text.substr(0, 100)), page},
        {{"a", text, kZipDeflated, 0, 0, 0}, Ok(""), Failed(-503)},
        {{"a", text, kZipDeflated, 0, 2001}, unreadable, unreadable},
        {{"a", text, kZipDeflated, 0, {}, 500}, unreadable, unreadable},
        {{"a", text, kZipDeflated, 0, {}, 0}, unreadable, unreadable},
        {{"a", text, kZipDeflated, 0, INT32_MAX}, unreadable, unreadable},
        {{"a", text, kZipDeflated, 0, UINT32_MAX}, unreadable, unreadable},
        {{"a", text, kZipDeflated, 0, {}, INT32_MAX}, unreadable, unreadable},
        {{"a", text, kZipStored, 0, {}, UINT32_MAX}, Ok(text), page},
        {{"a", text, kZipStored, 0, INT32_MAX}, unreadable, page},
        {{"a", text, 12}, unreadable, unreadable}};
    for (const auto& [entry, whole, part] : cases) {
        const std::string path = Install(ZipPackage({entry})) + "!/a";
        // Created after Install, so that building and writing the package is not counted.
        const support::AllocationCounter allocations;
        EXPECT_EQ(Read(path), whole) << path;
        EXPECT_EQ(ReadPage(path, 5, 5), part) << path;
        EXPECT_LT(allocations.bytes(), 1u << 20) << path;
    }

    const std::string path = Install(ZipPackage({{"a", text, kZipStored, 0, UINT32_MAX}})) + "!/a";
    const support::AllocationCounter allocations;
    // The page fits the claimed size but not the file, and must fail without first allocating its
    // 2 GiB.
    EXPECT_EQ(ReadPage(path, 0, INT32_MAX), Failed(-504));
    EXPECT_LT(allocations.bytes(), 1u << 20);
}

TEST_F(PackageArchive, KeepsOnlyTheLastInflatedEntry) {
    const std::string package =
        Install(ZipPackage({{"a", "first", kZipDeflated}, {"b", "second", kZipDeflated}, {"stored", "third"}}));
    EXPECT_EQ(Read(package + "!/a"), Ok("first"));
    // The page comes back changed, but the last read of this entry still gives "second", so the
    // change must not touch the inflated bytes that are kept.
    EXPECT_EQ(ReadPage(package + "!/b", 0, 6, 2, 0x010020), Ok("SEcOnd"));
    EXPECT_EQ(Read(package + "!/stored"), Ok("third"));

    // The archive stays open, so from here on only what is already in memory can be read. The
    // first entry was displaced by the second and fails; the second survives both the stored read
    // and that failure.
    std::filesystem::resize_file(package, 0);
    EXPECT_EQ(Read(package + "!/a"), Failed(-511));
    EXPECT_EQ(ReadPage(package + "!/stored", 0, 1), Failed(-504));
    EXPECT_EQ(Read(package + "!/b"), Ok("second"));
}

TEST_F(PackageArchive, SurvivesEveryTruncationAndRandomDamage) {
    const std::string good = ZipPackage({{"a", SampleText(20)}, {"b", SampleText(60), kZipDeflated}});
    for (size_t size = 0; size < good.size(); ++size) {
        ASSERT_EQ(Read(Install(good.substr(0, size)) + "!/a"), Failed(-511));
    }

    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(1);
    // Each archive that opens keeps a descriptor, and a process may have as few as 1024.
    for (int round = 0; round < 900; ++round) {
        const std::string package = Install(Mutated(good, random));
        const support::AllocationCounter allocations;
        for (const std::string name : {"!/a", "!/b"}) {
            // Damage may miss an entry or change only its content, so success is allowed and the
            // content is not compared.
            ASSERT_THAT(Read(package + name).status, AnyOf(0, -511));
            ASSERT_THAT(ReadPage(package + name, 10, 10).status, AnyOf(0, -503, -504, -511));
        }
        ASSERT_LT(allocations.bytes(), 1u << 20);
    }
}

}  // namespace
