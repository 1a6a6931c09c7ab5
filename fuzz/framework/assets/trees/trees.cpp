// Tree files and the packages of named trees that a tree asset holds, as the download cache hands them over. The
// first byte picks the road:
//   0  the bytes as one tree file, of either layout;
//   1  the bytes as an older package: a string pool and a block of tree blocks;
//   2  the bytes as a current package's index and, after it, the pack of pages that it points into.
// Trees that were read are walked to the last leaf and disposed. Three node kinds are registered as game code would:
// one with an integer and a pooled text, one with a number, and one whose factory gives none.

#include <cstring>

#include "framework/assets/trees/bin2tree.h"
#include "framework/assets/trees/tree_core.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/assets/trees/tree_package.h"
#include "fuzz/framework/framework_start.h"
#include "platform/core/error.h"

namespace {

using namespace keln;

class Labelled : public RuntimeTreeArray<Labelled> {
public:
    int32_t value = 0;
    std::string label;
};

class Weighted : public GenericTreeArray<Weighted> {
public:
    float weight = 0;
};

/// The index record and its pack record, both in the download cache.
class PackageRecord final : public ITreePackageAsset {
public:
    PackageRecord(std::string file, HashCode hash, PackageRecord* pack)
        : file_(std::move(file)), hash_(hash), pack_(pack) {}

    std::string name() const override { return "fuzzed"; }
    std::string file() const override { return file_; }
    HashCode hashCode() const override { return hash_; }
    int32_t storge() const override { return kPersist; }
    std::shared_ptr<ITreePackageAsset> GetPackAsset() override {
        return pack_ ? std::shared_ptr<ITreePackageAsset>(std::shared_ptr<void>(), pack_) : nullptr;
    }

private:
    std::string file_;
    HashCode hash_;
    PackageRecord* pack_;
};

PackageRecord& PackRecord() {
    static PackageRecord record("Assets/Res/Data/Output/Tree/fuzzed_packed.bytes", {5, 6, 7, 8}, nullptr);
    return record;
}

PackageRecord& IndexRecord() {
    static PackageRecord record("Assets/Res/Data/Output/Tree/fuzzed.bytes", {1, 2, 3, 4}, &PackRecord());
    return record;
}

void Walk(const std::shared_ptr<TreeCore>& node, int32_t& visited) {
    if (!node) return;
    ++visited;
    for (int32_t at = 0; at < node->numChildren(); ++at) Walk(node->GetChildAt(at), visited);
}

void Finish(const std::shared_ptr<TreeCore>& root) {
    int32_t visited = 0;
    Walk(root, visited);
    if (root) root->Dispose();
}

int32_t Int32At(ByteSpan bytes, size_t at) {
    int32_t value = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

/// Magic, version, mask, the unused string and the block of entries; whatever follows is the pack.
size_t IndexLength(ByteSpan input) {
    size_t at = 12;
    for (int block = 0; block < 2; ++block) {
        const int32_t length = Int32At(input, at);
        if (at + 4 > input.size() || length < 0 || static_cast<size_t>(length) > input.size() - at - 4)
            return input.size();
        at += 4 + static_cast<size_t>(length);
    }
    return at;
}

void CurrentPackage(ByteSpan input) {
    const size_t indexLength = IndexLength(input);
    const PackageRecord& pack = PackRecord();
    FileTools::WriteFile(FileTools::persistentCachePath() + "/" + pack.file() + "." + pack.hashCode().ToString(),
                         input.subspan(indexLength));
    TreePackageV1 package(&IndexRecord());
    package.Parse(std::make_shared<const Bytes>(input.begin(), input.begin() + static_cast<ptrdiff_t>(indexLength)));
    (void)package.Contains("fuzzed");
    std::shared_ptr<TreeCore> tree;
    try {
        package.TryGet("fuzzed", tree);
    } catch (const Error&) {
    }
    for (const std::shared_ptr<TreeCore>& each : package.GetTrees()) Finish(each);
}

void Run(uint8_t road, ByteSpan rest) {
    switch (road % 3) {
        case 0:
            Finish(Bin2Tree::Read(Bytes(rest.begin(), rest.end()), "fuzzed"));
            break;
        case 1: {
            TreePackageExpired package(&IndexRecord());
            package.Parse(std::make_shared<const Bytes>(rest.begin(), rest.end()));
            for (const std::shared_ptr<TreeCore>& tree : package.GetTrees()) Finish(tree);
            break;
        }
        default:
            CurrentPackage(rest);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartFramework();
    TreeFactory::Register<Labelled>(1, [](IByteReader& reader, StringTable pool, TreeCore& node) {
        auto& labelled = static_cast<Labelled&>(node);
        labelled.value = reader.ReadInt();
        const int32_t text = reader.ReadInt();
        if (text >= 0 && static_cast<size_t>(text) < pool.size()) labelled.label = pool[static_cast<size_t>(text)];
    });
    TreeFactory::Register<Weighted>(2, [](IByteReader& reader, StringTable, TreeCore& node) {
        static_cast<Weighted&>(node).weight = reader.ReadFloat();
    });
    TreeFactory::Register(3, TreeFactory::NewInstance([] { return std::shared_ptr<TreeCore>(); }));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    return fuzz::Feed([&] { Run(data[0], ByteSpan(data + 1, size - 1)); });
}
