#include "framework/assets/startup/assembly_record.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "framework/assets/register_types.h"
#include "platform/core/error.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::Field;

// Prints the compact record for the entries given as id, version, four hash words and size, the hash text being the
// words packed big-endian.
const char* const kRecordWriter = R"py(
import json, struct, sys
args = sys.argv[1:]
out = []
for i in range(0, len(args), 7):
    words = [int(w) for w in args[i + 2:i + 6]]
    out.append({"id": args[i], "hash": struct.pack(">4I", *words).hex(),
                "version": int(args[i + 1]), "fileSize": int(args[i + 6])})
sys.stdout.write(json.dumps(out, separators=(",", ":"), ensure_ascii=False))
)py";

AssemblyCache Entry(std::string id, int64_t version, HashCode hash, int64_t size) {
    return {std::move(id), version, hash, size};
}

std::string PythonRecord(const std::vector<AssemblyCache>& entries) {
    std::vector<std::string> args;
    for (const AssemblyCache& e : entries) {
        args.insert(args.end(), {e.id, std::to_string(e.version), std::to_string(e.hash.m0), std::to_string(e.hash.m1),
                                 std::to_string(e.hash.m2), std::to_string(e.hash.m3), std::to_string(e.fileSize)});
    }
    return support::RunPython(kRecordWriter, {}, args);
}

const std::vector<AssemblyCache> kEntries = {
    Entry("asm/hotfix/hotfix.bytes", 0x0001000200000003, {0xd41d8cd9, 0x8f00b204, 0xe9800998, 0xecf8427e}, 40960),
    Entry("asm/metadata/keln.bytes", -1, {0, 0, 0, 0xab}, 0),
    Entry("asm/métadonnées/ü.bytes", INT64_MAX, {0xffffffff, 1, 2, 3}, INT64_MIN),
};

TEST(AssemblyRecord, WritesCompactJsonInInsertionOrderAsPythonDoes) {
    support::TempFolder folder;
    AssemblyRecord record;
    for (const AssemblyCache& e : kEntries) record.assemblies.Put(e);
    const std::string file = folder.PathOf("cache/deeper/assembly_record.ver");
    record.Write(file);
    EXPECT_EQ(folder.Read("cache/deeper/assembly_record.ver"), PythonRecord(kEntries));

    // Writing again replaces the file whole.
    AssemblyRecord shorter;
    shorter.assemblies.Put(kEntries[1]);
    shorter.Write(file);
    EXPECT_EQ(folder.Read("cache/deeper/assembly_record.ver"), PythonRecord({kEntries[1]}));
    EXPECT_THAT(folder.Files(), ElementsAre("cache/deeper/assembly_record.ver"));
}

TEST(AssemblyRecord, ReadsBackWhatItWroteAndWhatPythonWrote) {
    support::TempFolder folder;
    const std::string file = folder.Write("assembly_record.ver", PythonRecord(kEntries));
    AssemblyRecord record;
    record.Read(file);
    EXPECT_EQ(record.assemblies.entries(), kEntries);

    record.Write(file);
    AssemblyRecord again;
    again.Read(file);
    EXPECT_EQ(again.assemblies.entries(), kEntries);
    EXPECT_EQ(folder.Read("assembly_record.ver"), PythonRecord(kEntries));

    // Spacing, a byte-order mark and the members' order are the reader's business alone.
    folder.Write("spaced.ver",
                 "\xEF\xBB\xBF [ {\"fileSize\": 7, \"version\": 3, \"hash\": \" 0000000a \", \"id\": \"a\"} ]\n");
    again.Read(folder.PathOf("spaced.ver"));
    EXPECT_THAT(again.assemblies.entries(), ElementsAre(Entry("a", 3, {0, 0, 0, 10}, 7)));
}

TEST(AssemblyRecord, MissingFileEmptyArrayAndObjectGiveAnEmptyRecord) {
    support::TempFolder folder;
    folder.Write("assembly_version.ver", std::string(16, '\0'));
    for (const char* content : {"", "[]", "{\"id\":\"a\"}", "17", "\"text\""}) {
        SCOPED_TRACE(content);
        AssemblyRecord record;
        record.assemblies.Put(kEntries[0]);
        const std::string file = folder.PathOf("assembly_record.ver");
        if (*content) {
            folder.Write("assembly_record.ver", content);
        } else {
            std::filesystem::remove(file);
        }
        record.Read(file);
        EXPECT_TRUE(record.assemblies.empty());
        EXPECT_FALSE(record.assemblies.Contains(kEntries[0].id));
    }
    // None of these is damage: the version file stays.
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("assembly_version.ver")));
}

TEST(AssemblyRecord, ARepeatedIdTakesTheLaterValuesAtTheFirstPlace) {
    support::TempFolder folder;
    const std::string file = folder.Write(
        "assembly_record.ver", PythonRecord({kEntries[0], kEntries[1], Entry(kEntries[0].id, 9, {1, 2, 3, 4}, 5)}));
    AssemblyRecord record;
    record.Read(file);
    EXPECT_THAT(record.assemblies.entries(), ElementsAre(Entry(kEntries[0].id, 9, {1, 2, 3, 4}, 5), kEntries[1]));
    ASSERT_NE(record.assemblies.Find(kEntries[0].id), nullptr);
    EXPECT_EQ(record.assemblies.Find(kEntries[0].id)->version, 9);
    EXPECT_EQ(record.assemblies.Find("asm/other.bytes"), nullptr);

    record.assemblies.Put(Entry(kEntries[1].id, 2, {}, 1));
    record.assemblies.Put(Entry("asm/new.bytes", 1, {}, 1));
    EXPECT_THAT(record.assemblies.entries(),
                ElementsAre(Field(&AssemblyCache::id, kEntries[0].id), Entry(kEntries[1].id, 2, {}, 1),
                            Field(&AssemblyCache::id, "asm/new.bytes")));
}

TEST(AssemblyRecord, ADamagedRecordFailsAndDiscardsBothRecordFiles) {
    const std::string good =
        R"({"id":"asm/a.bytes","hash":"0000000000000000000000000000000a","version":1,"fileSize":2})";
    const std::string longHash = std::string(33, 'f');
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"[" + good + R"(,{"id":"asm/b.bytes","hash":")" + longHash + R"(","version":1,"fileSize":2}])",
         longHash + " is too long for hash code"},
        {"[" + good + R"(,{"id":"b","hash":"xyz","version":1,"fileSize":2}])", ""},
        {"[" + good + R"(,{"id":"b","hash":"0a","version":1}])", "assembly record entry lacks \"fileSize\""},
        {"[" + good + R"(,{"id":"b","hash":"0a","version":"1","fileSize":2}])",
         "assembly record entry lacks \"version\""},
        {"[" + good + R"(,{"hash":"0a","version":1,"fileSize":2}])", "assembly record entry lacks \"id\""},
        {"[" + good + ",[1,2]]", "assembly record entry is no object"},
        {"[" + good + ",", ""},
        {"\x01\x02garbage", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        support::TempFolder folder;
        const std::string file = folder.Write("cache/assembly_record.ver", c.text);
        folder.Write("cache/assembly_version.ver", std::string(16, '\1'));
        folder.Write("cache/asm/a.bytes.0000000000000000000000000000000a", "module");
        AssemblyRecord record;
        try {
            record.Read(file);
            ADD_FAILURE() << "read a damaged record";
        } catch (const Error& error) {
            if (!c.error.empty()) {
                EXPECT_EQ(std::string(error.what()), c.error);
            }
        }
        // Entries put before the damage stay in memory; both record files go, and nothing else.
        if (c.text.ends_with("]")) {
            EXPECT_EQ(record.assemblies.size(), 1u);
        }
        EXPECT_THAT(folder.Files(), ElementsAre("cache/asm/a.bytes.0000000000000000000000000000000a"));
    }
}

TEST(AssemblyRecord, ScriptsReadPutAndSaveTheRecord) {
    support::TempFolder folder;
    RegisterAssetTypes();
    const std::string file = folder.Write("assembly_record.ver", PythonRecord({kEntries[0]}));
    const std::shared_ptr<LuaState> state = LuaState::Create();
    try {
        state->Run("local file = [[" + file + R"(]]
            local record = host.keln.AssemblyRecord()
            record:Read(file)
            assert(record.Count == 1)
            local entry = record:Get("asm/hotfix/hotfix.bytes")
            assert(entry.fileSize == 40960)
            assert(entry.hash:ToString() == "d41d8cd98f00b204e9800998ecf8427e", entry.hash:ToString())
            local added = host.keln.AssemblyCache()
            added.id = "asm/metadata/keln.bytes"
            added.version = 5
            added.fileSize = 12
            record:Put(added)
            assert(record:ContainsKey(added.id) and not record:ContainsKey("other"))
            assert(record.assemblies[2].version == 5)
            assert(not pcall(record.Get, record, "other"))
            record:Write(file)
        )",
                   "=test");
    } catch (const LuaError& error) {
        FAIL() << error.what();
    }
    AssemblyRecord record;
    record.Read(file);
    EXPECT_THAT(record.assemblies.entries(), ElementsAre(kEntries[0], Entry("asm/metadata/keln.bytes", 5, {}, 12)));
}

}  // namespace
}  // namespace keln
