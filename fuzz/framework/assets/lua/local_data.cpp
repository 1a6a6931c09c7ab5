// What start-up keeps between runs in the persistent folder, as a damaged disk or another program may leave it. The
// first byte picks the road:
//   0  the bytes as "LocalData.dat", read into records;
//   1  the bytes as one stored text, read back as every kind the store offers;
//   2  the bytes as "assembly_record.ver", the record of downloaded code modules.

#include "framework/assets/lua/local_data.h"

#include "framework/assets/startup/assembly_record.h"
#include "fuzz/framework/framework_start.h"
#include "platform/core/error.h"

namespace {

using namespace keln;

void ReadBackAsEveryKind(ByteSpan text) {
    const std::string_view key = "fuzzed";
    LocalData::WriteString(key, AsText(text));
    (void)LocalData::ReadString(key);
    (void)LocalData::ReadInt(key);
    (void)LocalData::ReadLong(key);
    (void)LocalData::ReadFloat(key);
    (void)LocalData::ReadDouble(key);
    (void)LocalData::ReadBuffer(key);
    try {
        (void)LocalData::ReadBool(key);
    } catch (const Error&) {
    }
}

void Run(uint8_t road, ByteSpan rest) {
    switch (road % 3) {
        case 0: {
            LocalData::Records records;
            LocalData::ReadRecords(rest, records);
            break;
        }
        case 1:
            ReadBackAsEveryKind(rest);
            break;
        default: {
            const std::string file = FileTools::persistentCachePath() + "/assembly_record.ver";
            FileTools::WriteFile(file, rest);
            AssemblyRecord record;
            record.Read(file);
            record.Write(file);
            AssemblyRecord again;
            again.Read(file);
            if (again.assemblies.entries() != record.assemblies.entries()) abort();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    return fuzz::Feed([&] { Run(data[0], ByteSpan(data + 1, size - 1)); });
}
