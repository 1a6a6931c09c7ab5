/*
 * Checks the key-value store LocalData, then two users of the Lua host: DataManager's look-ups and
 * the protocol asset. LocalData loads its file on first use, holds every value as text and marks a
 * write as pending when something changes; the next frame, or engine shutdown, writes the records
 * out. Python scripts write and read the file independently of the store, so its byte form is
 * checked as well as its round trip. In most store tests the file must be planted before the first
 * LocalData call, because later changes on disk are not read.
 */
#include "framework/assets/lua/local_data.h"

#include <filesystem>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/lua/data_manager.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/device/device.h"
#include "platform/reflect/registration.h"
#include "platform/scene/engine.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/framework/assets/lua/lua_fixture.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using support::ErrorOf;
using testing::HasSubstr;

/// The store's file as Python reads it: "key=value" lines in file order.
const char* const kReadRecords = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = 0
def text():
    global at
    (n,) = struct.unpack_from('<i', data, at); at += 4
    if n <= 0: return ''
    s = data[at:at + n].decode('utf-8'); at += n
    return s
while at < len(data):
    key = text(); print(key + '=' + text())
)";

/// Records in the file's form, written by Python.
const char* const kWriteRecords = R"(
import struct, sys
out = b''
for field in sys.argv[2:]:
    b = field.encode('utf-8'); out += struct.pack('<i', len(b)) + b
open(sys.argv[1], 'wb').write(out)
)";

/// The store reads its file once, on its first use in the process: each test runs in a process of its own.
class Store : public LuaHost {
protected:
    // The paths that File and Plant ask FileTools for are used right away in the tests, so it is
    // started here.
    Store() { FileTools::Start(); }

    std::string File() const { return LocalData::LocalDataFile(); }
    std::string Records() const { return support::RunPython(kReadRecords, {}, {File()}); }
    // Fields alternate between key and value. The path goes in front because the script takes it
    // as its first argument, and the folder is made here because the store has not written
    // anything yet.
    void Plant(std::vector<std::string> fields) const {
        fields.insert(fields.begin(), File());
        std::filesystem::create_directories(FileTools::persistentRuntimePath());
        support::RunPython(kWriteRecords, {}, fields);
    }
    // Stands in for one frame: the pending write runs inside this update, so an error in it comes
    // out of this call.
    static void NextFrame() { CoroutineTask::Update(); }
};

TEST_F(Store, ChangesOfOneFrameGoOutInOneWriteTheNextFrame) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        for (int i = 0; i < 10; ++i) LocalData::WriteInt("k" + std::to_string(i), i - 5);
        EXPECT_TRUE(LocalData::writePending());
        // Ten changes have been made and the file still does not exist; they are held in memory
        // until the frame step.
        EXPECT_FALSE(std::filesystem::exists(File()));
        NextFrame();
        EXPECT_FALSE(LocalData::writePending());
        EXPECT_EQ(Records(), "k0=-5\nk1=-4\nk2=-3\nk3=-2\nk4=-1\nk5=0\nk6=1\nk7=2\nk8=3\nk9=4\n");

        // Writing the value that is already held is not a change. Values are compared as text, so
        // the string "-4" equals the integer -4 written to "k1" above.
        LocalData::WriteInt("k0", -5);
        LocalData::WriteString("k1", "-4");
        EXPECT_FALSE(LocalData::writePending());
        // A new key with an empty value is a change and gets a record. Reading it gives the stored
        // empty string, not the default "x".
        LocalData::WriteString("tên", "");
        LocalData::WriteString("tên", "");
        NextFrame();
        EXPECT_THAT(Records(), HasSubstr("tên=\n"));
        EXPECT_EQ(LocalData::ReadString("tên", "x"), "");
    });
}

TEST_F(Store, HalfWrittenCopiesThatKilledRunsLeftGoOnFirstUse) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Plant({"kept", "1"});
        const std::string runtime = FileTools::persistentRuntimePath();
        // The name has the form of a temporary copy left in the store's folder; the first read
        // removes it and leaves the real file in place.
        const std::string left = runtime + "/.writing-00112233445566ff.tmp";
        support::RunPython("open(__import__('sys').argv[1], 'wb').write(b'half')", {}, {left});
        EXPECT_EQ(LocalData::ReadString("kept"), "1");
        EXPECT_FALSE(std::filesystem::exists(left));
        EXPECT_TRUE(std::filesystem::exists(File()));
    });
}

TEST_F(Store, TypedValuesReadBackAsTheyWereWritten) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        LocalData::WriteDouble("d", 0.1);
        LocalData::WriteFloat("f", 0.1f);
        LocalData::WriteLong("l", INT64_MIN);
        LocalData::WriteBool("b", true);
        LocalData::WriteString("text", "chữ");
        // The length is given because the data starts with a zero byte. The bytes 00 ff are stored
        // in Base64 as "AP8=".
        LocalData::WriteBuffer("buf", AsBytes(std::string_view("\0\xff", 2)));
        NextFrame();
        // The records come out in key order, not in the order of the writes: "b" was written
        // fourth and stands first. The float 0.1f is stored in its short form "0.1", not with the
        // digits of its double value.
        EXPECT_EQ(Records(), "b=True\nbuf=AP8=\nd=0.1\nf=0.1\nl=-9223372036854775808\ntext=chữ\n");
        EXPECT_EQ(LocalData::ReadDouble("d"), 0.1);
        EXPECT_EQ(LocalData::ReadFloat("f"), 0.1f);
        EXPECT_EQ(LocalData::ReadLong("l"), INT64_MIN);
        EXPECT_TRUE(LocalData::ReadBool("b"));
        EXPECT_EQ(LocalData::ReadBuffer("buf"), Bytes({0, 0xff}));

        EXPECT_EQ(LocalData::ReadInt("absent"), 0);
        EXPECT_EQ(LocalData::ReadString("absent"), "");
        EXPECT_TRUE(LocalData::ReadBool("absent", true));
        // A number that cannot be read falls back to the default. This holds for text and also for
        // a number out of range: "l" holds INT64_MIN, which does not fit an int, so 7 comes back.
        EXPECT_EQ(LocalData::ReadInt("text", 7), 7);
        EXPECT_EQ(LocalData::ReadInt("l", 7), 7);
        // Booleans differ from numbers here: text that is neither true nor false throws instead of
        // giving the default. Invalid Base64 gives no buffer and no error.
        EXPECT_THROW(LocalData::ReadBool("text"), FormatError);
        EXPECT_EQ(LocalData::ReadBuffer("text"), std::nullopt);
    });
}

TEST_F(Store, BooleansAreReadInAnyCaseWithWhiteSpace) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Plant({"a", " false ", "b", "TRUE"});
        // The default is true, so false can come only from the file, with the spaces around it
        // ignored.
        EXPECT_FALSE(LocalData::ReadBool("a", true));
        EXPECT_TRUE(LocalData::ReadBool("b"));
    });
}

TEST_F(Store, ADamagedFileKeepsTheRecordsBeforeTheDamageAndIsRewrittenWithThem) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Plant({"a", "1", "b", "2"});
        const std::string whole = PersistentFolder().Read("runTime/LocalData.dat");
        // Four one-character fields take 5 bytes each. Cutting the last of the 20 bytes leaves the
        // value of "b" announced but absent, so the pair "b" is lost and "a" is whole.
        PersistentFolder().Write("runTime/LocalData.dat", whole.substr(0, whole.size() - 1));
        // The first use reports the damage. The second call does not load again but works on the
        // records that were read before the damage.
        EXPECT_THROW(LocalData::ReadInt("a"), OutOfRangeError);
        EXPECT_EQ(LocalData::ReadInt("a"), 1);
        EXPECT_EQ(LocalData::ReadInt("b", -1), -1);
        // The next launch reads whole records instead of failing again.
        NextFrame();
        // No value was changed by the test, yet the file is rewritten: the failed load leaves a
        // write pending.
        EXPECT_EQ(Records(), "a=1\n");
    });
}

TEST_F(Store, AHugeCountInTheFileAllocatesNothing) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Plant({"a", "1"});
        // The four added bytes are the little-endian integer 2147483647, taken as the length of
        // the next key with no data behind it. The length has to be checked against the bytes left
        // before memory is reserved, so that a range error comes out.
        PersistentFolder().Write("runTime/LocalData.dat",
                                 PersistentFolder().Read("runTime/LocalData.dat") + "\xff\xff\xff\x7f");
        EXPECT_THROW(LocalData::ReadInt("a"), OutOfRangeError);
        EXPECT_EQ(LocalData::ReadInt("a"), 1);
    });
}

TEST_F(Store, AKeyTwiceInTheFileIsAnError) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Plant({"a", "1", "a", "2"});
        EXPECT_EQ(ErrorOf([] { LocalData::ReadInt("a"); }), "LocalData.dat holds the key \"a\" twice");
        // The first of the two values is the one kept.
        EXPECT_EQ(LocalData::ReadInt("a"), 1);
    });
}

TEST_F(Store, DeletingAllWritesAnEmptyFileOnlyWhenThereWasSomething) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // Deleting from an empty store changes nothing and schedules no write.
        LocalData::DeleteAll();
        EXPECT_FALSE(LocalData::writePending());
        LocalData::WriteInt("a", 1);
        LocalData::DeleteKey("absent");
        NextFrame();
        // Removing the last key still writes, and leaves a file of zero bytes rather than no file.
        LocalData::DeleteKey("a");
        NextFrame();
        EXPECT_EQ(PersistentFolder().Read("runTime/LocalData.dat"), "");
        // The value and its deletion fall in one frame, so only the final, empty state reaches the
        // file.
        LocalData::WriteInt("a", 1);
        LocalData::DeleteAll();
        NextFrame();
        EXPECT_EQ(PersistentFolder().Read("runTime/LocalData.dat"), "");
    });
}

TEST_F(Store, AFailedWriteIsTriedAgainAndTheLastChangesAreWrittenAtQuit) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // A plain file takes the name of the store's folder, so the write has to fail.
        PersistentFolder().Write("runTime", "a file where the folder should be");
        LocalData::WriteInt("a", 1);
        EXPECT_THROW(NextFrame(), IoError);
        std::filesystem::remove(PersistentFolder().PathOf("runTime"));
        // The change to "a" survived the failed write in memory and goes out together with "b".
        LocalData::WriteInt("b", 2);
        NextFrame();
        EXPECT_EQ(Records(), "a=1\nb=2\n");

        LocalData::WriteInt("c", 3);
        // No frame runs between the change and the shutdown, so the shutdown itself must write
        // "c".
        Engine::Shutdown();
        EXPECT_EQ(Records(), "a=1\nb=2\nc=3\n");
    });
}

TEST_F(Store, TablesAreKeptAsJson) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // Tables are turned into JSON by a script module, so a state and the "json" module must
        // exist before the first WriteLua.
        LuaManager::Init();
        AddJson();
        LocalData::WriteLua("hero", LuaManager::luaState()->Run<LuaTable>("return { name = 'Lan', level = 3 }"));
        LocalData::WriteLua("list", LuaManager::luaState()->Run<LuaTable>("return { 1, 2 }"));
        LocalData::WriteLua("none", LuaTable());
        EXPECT_EQ(LocalData::ReadLua("hero").Get<std::string>("name"), "Lan");
        // Only a JSON object comes back as a table; a sequence such as { 1, 2 } reads back as an
        // empty one.
        EXPECT_FALSE(LocalData::ReadLua("list"));
        const support::LogCapture log;
        // Text that is not valid JSON gives an empty table, not an exception.
        LocalData::WriteString("broken", "{");
        EXPECT_FALSE(LocalData::ReadLua("broken"));
    });
}

TEST_F(LuaHost, DataLookUpsWaitForTheHostAndBindAgainAfterAReload) {
    // Before the host has been started the look-up gives the default value instead of failing.
    EXPECT_EQ(DataManager::SelectOne<int64_t>("items", 1), 0);
    // VERSION is a global read at call time, which makes the result show the state that ran it: id
    // 5 gives 5 with VERSION 1 and 10 with VERSION 2.
    const std::map<std::string, std::string> modules = {{"BridgeDataManager", ProtectedPage(R"(
        local M = {}
        function M.readTypeData(table, id, param) return table .. id .. param end
        function M.findDataByTypeId(table, id) return id * VERSION end
        return M)")}};
    Serve(modules);
    StartHost();
    LuaManager::luaState()->Run("VERSION = 1");
    EXPECT_EQ((DataManager::ReadTypeData<std::string>("items", 4, "name")), "items4name");
    EXPECT_EQ(DataManager::SelectOne<int64_t>("items", 5), 5);
    // The module defines neither of these checks. An id then counts as not contained, while a
    // sheet counts as contained whatever its name.
    EXPECT_FALSE(DataManager::ContainsByTypeId("items", 5));
    EXPECT_TRUE(DataManager::ContainsSheet("anything"));

    Serve(modules);
    // The reload replaces the state, so functions bound from the old one must be dropped and
    // looked up again; the 10 below comes from the new state.
    RunToEnd(LuaManager::Reload());
    LuaManager::luaState()->Run("VERSION = 2");
    EXPECT_EQ(DataManager::SelectOne<int64_t>("items", 5), 10);

    // With the module gone from the index, the look-up after a reload reports it by name instead
    // of using what was bound before.
    Serve({});
    RunToEnd(LuaManager::Reload());
    EXPECT_EQ(ErrorOf([] { DataManager::SelectOne<int64_t>("items", 5); }), "BridgeDataManager.lua lost");
}

}  // namespace
}  // namespace keln

namespace keln {
namespace {

// Adds nothing to its base; it gives the test a concrete type of its own to register and create.
struct GameProto final : ProtoVerion_Dll {};

TEST_F(LuaHost, TheProtocolAssetReadsItsBuffersAndHandsItselfToItsModule) {
    // The current catalogue's Buffer records: one packed file not read yet, and one already in memory.
    const CatalogueFolders folders;
    // The zero in the middle shows that the buffer is carried by length and not cut at the first
    // zero byte.
    const Bytes zipped = ByteArrayTools::Zip(Bytes{7, 0, 7});
    folders.packed.Write("config/proto_ver_7.bytes", std::string(zipped.begin(), zipped.end()));
    auto db = std::make_shared<AssetDB>();
    auto packed = std::make_shared<Asset_Buffer>();
    packed->file = "config/proto_ver_7.bytes";
    packed->setStorge(AssetStorge::Stream);
    db->Add(AssetType::Buffer, packed);
    // No file is written for version 8, so its buffer can be read only from memory.
    auto held = std::make_shared<Asset_Buffer>();
    held->file = "config/proto_ver_8.bytes";
    held->buffer = Bytes{8};
    held->isDone = true;
    db->Add(AssetType::Buffer, held);
    db->MakeCurrent();

    // Registered types last for the process, so a repeated run in the same process must not
    // register the class twice.
    if (!Module::Find("proto_tests")) {
        RegisterClass<GameProto, ProtoVerion_Dll>(Module::Create("proto_tests"), "proto_tests.GameProto");
    }
    const Ref<GameProto> proto = Create<GameProto>();
    EXPECT_EQ(proto->ReadVersionFile(7), (Bytes{7, 0, 7}));
    // Reading version 7 also loaded the record itself, which now counts as available.
    EXPECT_TRUE(packed->available());
    EXPECT_EQ(proto->ReadVersionFile(8), Bytes{8});
    EXPECT_EQ(proto->ReadNoneVersionFile(), std::nullopt);

    // The page is named "protov" and the asset's lua field is "scripts/protov.lua": Init reduces
    // the path to the module name and passes the asset to the module's init, which joins path and
    // version into "scripts/protov.lua3".
    Serve({{"protov", ProtectedPage("return { init = function(asset) seen = asset.lua .. asset.version end }")}});
    StartHost();
    proto->version = 3;
    proto->lua = "scripts/protov.lua";
    proto->Init();
    EXPECT_EQ(LuaManager::luaState()->Run<std::string>("return seen"), "scripts/protov.lua3");
    proto->history.push_back({});
    proto->Clear();
    EXPECT_TRUE(proto->history.empty());
    EXPECT_EQ(proto->version, 0);
    proto->lua = "absent";
    EXPECT_EQ(ErrorOf([&] { proto->Init(); }), "absent.lua lost");
}

}  // namespace
}  // namespace keln
