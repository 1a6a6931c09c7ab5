#include <benchmark/benchmark.h>

#include "bench/support/allocation_report.h"
#include "framework/assets/trees/bin2tree.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/assets/trees/tree_package.h"
#include "framework/foundation/math/guid.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "platform/device/device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tree_file_builder.h"

namespace keln {
namespace {

class Node : public RuntimeTreeArray<Node> {
public:
    int32_t value = 0;
};

constexpr int32_t kNode = 1;

void RegisterNode() {
    if (TreeFactory::isInited()) return;
    TreeFactory::Register<Node>(kNode, [](IByteReader& reader, StringTable, TreeCore& node) {
        static_cast<Node&>(node).value = reader.ReadInt();
    });
}

/// A full binary tree below a root, `levels` deep: 2^levels - 2 nodes besides the root.
std::vector<support::TreeNodeSpec> Children(int levels) {
    if (levels <= 1) return {};
    std::vector<support::TreeNodeSpec> children(2);
    for (support::TreeNodeSpec& child : children) {
        child.code = kNode;
        child.fields.Put(int32_t{7});
        child.children = Children(levels - 1);
    }
    return children;
}

Bytes TreeOfLevels(int levels) { return support::TreeFile({"tree"}, kNode, Children(levels)); }

/// What reading is measured against: making the same number of nodes and linking them, with no bytes read.
void MakeNodesOnly(benchmark::State& state) {
    const auto count = static_cast<size_t>((1 << state.range()) - 1);
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        std::vector<std::shared_ptr<TreeCore>> nodes(count);
        for (auto& node : nodes) node = TreeCore::New<Node>();
        for (size_t i = 1; i < count; i += 2) nodes[(i - 1) / 2]->SetChildren({&nodes[i], 2});
        benchmark::DoNotOptimize(nodes.front());
    }
}
BENCHMARK(MakeNodesOnly)->Arg(10);

void ReadTree(benchmark::State& state) {
    RegisterNode();
    const auto file = std::make_shared<const Bytes>(TreeOfLevels(static_cast<int>(state.range())));
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(Bin2Tree::Read(file, "bench"));
}
BENCHMARK(ReadTree)->Arg(10);

/// A cached package of 64 trees of 63 nodes each.
class CachedPackage : public ITreePackageAsset {
public:
    CachedPackage() {
        Device::SetPaths({.packed = folder.PathOf("packed"), .data = "/app/data", .persistent = folder.path()});
        FileTools::Start();
        RegisterNode();
        ByteWriter entries, pack;
        for (int i = 0; i < 64; ++i) {
            ByteWriter page;
            page.WriteBytes(TreeOfLevels(6));
            const Bytes stored = page.Compress().ToBuffer();
            entries.WriteInt(GUID::GetHashCode(fmt::format("tree{}", i)));
            entries.WriteInt(pack.position());
            entries.WriteInt(static_cast<int32_t>(stored.size()));
            entries.WriteInt(0);
            pack.WriteBytes(stored);
        }
        folder.Write("cache/tree/pack_packed.bytes." + hashCode().ToString(), AsText(pack.ToBuffer()));
        ByteWriter index;
        index.WriteUint(TreeCore::MAGIC_CODE);
        index.WriteInt(1);
        index.WriteInt(0);
        index.WriteString("");
        index.WriteChild(entries);
        this->index = std::make_shared<const Bytes>(index.ToBuffer());
    }

    std::string name() const override { return "pack"; }
    std::string file() const override { return "tree/pack_packed.bytes"; }
    HashCode hashCode() const override { return HashCode::Parse("abcdef"); }
    int32_t storge() const override { return kPersist; }
    std::shared_ptr<ITreePackageAsset> GetPackAsset() override {
        return std::shared_ptr<ITreePackageAsset>(std::shared_ptr<void>(), this);
    }

    support::TempFolder folder;
    std::shared_ptr<const Bytes> index;
};

/// One for the process: the storage roots are fixed once.
CachedPackage& Cached() {
    static CachedPackage asset;
    return asset;
}

void TryGetFirstRead(benchmark::State& state) {
    CachedPackage& asset = Cached();
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        TreePackageV1 package(&asset);
        package.Parse(asset.index);
        std::shared_ptr<TreeCore> tree;
        benchmark::DoNotOptimize(package.TryGet("tree17", tree));
    }
}
BENCHMARK(TryGetFirstRead);

void TryGetHeldTree(benchmark::State& state) {
    CachedPackage& asset = Cached();
    TreePackageV1 package(&asset);
    package.Parse(asset.index);
    std::shared_ptr<TreeCore> tree;
    package.TryGet("tree17", tree);
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(package.TryGet("tree17", tree));
}
BENCHMARK(TryGetHeldTree);

}  // namespace
}  // namespace keln
