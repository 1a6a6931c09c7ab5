#include "framework/assets/register_types.h"

#include <tuple>

#include "framework/assets/trees/bin2tree.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/assets/trees/tree_package.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

using Node = std::shared_ptr<TreeCore>;
using Nodes = std::vector<Node>;
/// A field reader as scripts write one: the reader is lent for the call, and the pool comes as a list.
using ScriptReadCall = Delegate<void(Value reader, std::vector<std::string> pool, Node node)>;

void RegisterNodes(Module& module) {
    RegisterClass<TreeCore>(module, "keln.database.tree.TreeCore")
        .Property("parent", &TreeCore::parent, &TreeCore::setParent)
        .Property("root", &TreeCore::root)
        .Field("hierarchyId", &TreeCore::hierarchyId)
        .Field("treeSourceId", &TreeCore::treeSourceId)
        .Field("treeSourceKey", &TreeCore::treeSourceKey)
        .Property("numChildren", &TreeCore::numChildren)
        .Property("IsLeaf", &TreeCore::IsLeaf)
        .Property("disposed", &TreeCore::disposed)
        .Method("SetChildren", [](TreeCore& node, const Nodes& children) { node.SetChildren(children); })
        .Method("AddChild", &TreeCore::AddChild)
        .Method("GetChildAt", &TreeCore::GetChildAt)
        .Method("Dispose", &TreeCore::Dispose)
        .Method("ToString", &TreeCore::ToString)
        .StaticField("MAGIC_CODE", &TreeCore::MAGIC_CODE)
        .StaticField("ENCODE_VERSION", &TreeCore::ENCODE_VERSION);
    RegisterClass<TreeArray, TreeCore>(module, "keln.database.tree.TreeArray");
    RegisterClass<TreeIgnore, TreeArray>(module, "keln.database.tree.TreeIgnore").Constructor([] {
        return TreeCore::New<TreeIgnore>();
    });
}

void RegisterReaders(Module& module) {
    RegisterStatic(module, "keln.database.tree.TreeFactory")
        .StaticMethod("Register",
                      [](int32_t code, TreeFactory::NewInstance newInstance, std::optional<ScriptReadCall> reader) {
                          TreeFactory::ReadCall read;
                          if (reader && *reader) {
                              read = [call = *reader](IByteReader& bytes, StringTable pool, TreeCore& node) {
                                  call(BorrowedValue(bytes), std::vector<std::string>(pool.begin(), pool.end()),
                                       node.weak_from_this().lock());
                              };
                          }
                          TreeFactory::Register(code, std::move(newInstance), std::move(read));
                      })
        .StaticMethod("Reset", &TreeFactory::Reset)
        .StaticProperty("isInited", &TreeFactory::isInited)
        .StaticMethod("CreateInstance", [](int32_t code) { return TreeFactory::CreateInstance(code); })
        .StaticMethod("GetName", &TreeFactory::GetName)
        .StaticMethod("StartWatch", [](Value) {})
        .StaticMethod("StopWatch", [](Value) {});
    RegisterStatic(module, "keln.database.tree.Bin2Tree").StaticMethod("Read", [](Bytes bytes, std::string source) {
        return Bin2Tree::Read(std::move(bytes), source);
    });
    RegisterStatic(module, "keln.database.tree.Bin2TreeV1").StaticMethod("Read", [](Bytes bytes, std::string source) {
        return Bin2TreeV1::Read(std::make_shared<const Bytes>(std::move(bytes)), source);
    });
}

void RegisterPackages(Module& module) {
    RegisterClass<FilePage>(module, "keln.database.tree.FilePage")
        .Constructor<>()
        .Field("offset", &FilePage::offset)
        .Field("size", &FilePage::size)
        .Field("fullsize", &FilePage::fullsize);
    RegisterClass<TreePackage>(module, "keln.database.tree.TreePackage")
        .Method("Parse",
                [](const std::shared_ptr<TreePackage>& package, std::optional<Bytes> bytes) {
                    package->Parse(bytes ? std::make_shared<const Bytes>(std::move(*bytes)) : nullptr);
                    return package;
                })
        .Method("TryGet",
                [](TreePackage& package, const std::string& name) {
                    Node tree;
                    const bool found = package.TryGet(name, tree);
                    return std::tuple<bool, Node>(found, tree);
                })
        .Method("GetTrees", &TreePackage::GetTrees)
        .Method("Contains", &TreePackage::Contains)
        .Method("SetPackBuffer", [](TreePackage& package, Bytes bytes) {
            package.SetPackBuffer(std::make_shared<const Bytes>(std::move(bytes)));
        });
    RegisterClass<TreePackageExpired, TreePackage>(module, "keln.database.tree.TreePackageExpired");
    RegisterClass<TreePackageV1, TreePackage>(module, "keln.database.tree.TreePackageV1")
        .Property("mask", &TreePackageV1::mask);
}

}  // namespace

void RegisterTreeTypes(Module& module) {
    RegisterNodes(module);
    RegisterReaders(module);
    RegisterPackages(module);
}

}  // namespace keln
