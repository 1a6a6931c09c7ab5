// The file services, the zlib framing, the atlas packer, the view-culling tree and the steering forces, as scripts
// see them; register_nav_types.cpp has the navigation engine.

#include "framework/foundation/register_types.h"

#include "framework/foundation/bindings/cpp_file_tools.h"
#include "framework/foundation/bindings/cpp_rect_pack.h"
#include "framework/foundation/bindings/cpp_zipper.h"
#include "framework/foundation/bindings/game_cpp_dll.h"
#include "framework/foundation/bindings/octive_tree.h"
#include "framework/foundation/bindings/steering.h"
#include "platform/json/json.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

void RegisterFiles(Module& module) {
    RegisterEnum<CppFileReadMode>(module, "keln.CppFileReadMode",
                                  {{"Decompress", CppFileReadMode::Decompress}, {"Exor", CppFileReadMode::Exor}},
                                  EnumStyle::Flags);
    RegisterClass<PageInfo>(module, "keln.CppFileTools.PageInfo")
        .Constructor([](int32_t offset, int32_t size, CppFileReadMode mode, int32_t mask) {
            return PageInfo{offset, size, mode, mask};
        })
        .Field("offset", &PageInfo::offset)
        .Field("size", &PageInfo::size)
        .Field("mode", &PageInfo::mode)
        .Field("mask", &PageInfo::mask)
        .Method("ToString", &PageInfo::ToString);
    using Read = std::tuple<bool, std::optional<Bytes>>;
    RegisterStatic(module, "keln.CppFileTools")
        .StaticMethod("ReadAsset",
                      [](const std::string& dir, const std::string& file, std::optional<CppFileReadMode> mode) {
                          std::optional<Bytes> bytes;
                          const bool read = CppFileTools::ReadAsset(dir, file, mode.value_or(CppFileReadMode{}), bytes);
                          return Read(read, std::move(bytes));
                      })
        .StaticMethod("ReadFile",
                      [](const std::string& file, CppFileReadMode mode) {
                          std::optional<Bytes> bytes;
                          const bool read = CppFileTools::ReadFile(file, mode, bytes);
                          return Read(read, std::move(bytes));
                      })
        .StaticMethod("read_file",
                      [](const std::string& file, CppFileReadMode mode) {
                          std::optional<Bytes> bytes;
                          const bool read = CppFileTools::read_file(file, mode, bytes);
                          return Read(read, std::move(bytes));
                      })
        .StaticMethod("ReadAssetBlock",
                      [](const std::string& dir, const std::string& file, PageInfo info) {
                          CppBufferGuard guard;
                          CppFileTools::ReadAssetBlock(dir, file, info, guard.result);
                          return Bytes(guard.bytes().begin(), guard.bytes().end());
                      })
        .StaticMethod("ReadFileBlock",
                      [](const std::string& file, PageInfo info) {
                          CppBufferGuard guard;
                          const int32_t status = CppFileTools::ReadFileBlock(file, info, guard.result);
                          return std::tuple(status, Bytes(guard.bytes().begin(), guard.bytes().end()));
                      })
        .StaticMethod("CopyStreamToPersistent",
                      [](const std::string& src, const std::string& dst, const std::string& file) {
                          return CppFileTools::CopyStreamToPersistent(src, dst, file);
                      });
    RegisterStatic(module, "keln.GameCppDll")
        .StaticMethod("Start", &GameCppDll::Start)
        .StaticMethod("print_string",
                      [](const std::string& message, int32_t type) { GameCppDll::print_string(message.c_str(), type); })
        .StaticMethod("SetPackageName", &GameCppDll::SetPackageName)
        .StaticMethod("SendMessageToNative", &GameCppDll::SendMessageToNative)
        .StaticMethod("SendMessageObjToNative", &GameCppDll::SendMessageObjToNative)
        .StaticMethod("GetCpuTick", &GameCppDll::GetCpuTick);
    RegisterStatic(module, "keln.CppZipper")
        .StaticMethod("Zip", [](ByteSpan buffer,
                                std::optional<int32_t> level) { return CppZipper::Zip(buffer, level.value_or(-1)); })
        .StaticMethod("Unzip", [](ByteSpan buffer) { return CppZipper::Unzip(buffer); });
}

void RegisterPacker(Module& module) {
    RegisterEnum<RectPackMethod>(module, "keln.RectPackMethod",
                                 {{"Pack", RectPackMethod::Pack},
                                  {"XFisrt", RectPackMethod::XFisrt},
                                  {"YFirst", RectPackMethod::YFirst},
                                  {"InputOrder", RectPackMethod::InputOrder}});
    RegisterEnum<TextureArea::Status>(module, "keln.TextureArea.Status",
                                      {{"Nothing", TextureArea::Nothing}, {"Done", TextureArea::Done}});
    RegisterClass<TextureArea>(module, "keln.TextureArea")
        .Constructor([](int32_t w, int32_t h, int32_t id) { return MakeTextureArea(w, h, id); })
        .Field("id", &TextureArea::id)
        .Field("status", &TextureArea::status)
        .Field("x", &TextureArea::x)
        .Field("y", &TextureArea::y)
        .Field("width", &TextureArea::width)
        .Field("height", &TextureArea::height)
        .Method("ToRect", [](const TextureArea& area) { return ToRect(area); })
        .Method("ToString", [](const TextureArea& area) { return ToString(area); });
    RegisterClass<IntRect>(module, "keln.IntRect")
        .Constructor([](int32_t x, int32_t y, int32_t width, int32_t height) {
            return IntRect{x, y, width, height};
        })
        .Field("x", &IntRect::x)
        .Field("y", &IntRect::y)
        .Field("width", &IntRect::width)
        .Field("height", &IntRect::height)
        .Method("Equals", [](const IntRect& a, const IntRect& b) { return a == b; })
        .Method("GetHashCode", [](const IntRect& rect) { return GetHashCode(rect); })
        .Method("ToString", [](const IntRect& rect) { return ToString(rect); });

    using Placed = std::tuple<bool, std::vector<TextureArea>>;
    using Size = std::tuple<bool, int32_t, int32_t>;
    RegisterClass<IRectPack>(module, "keln.IRectPack")
        .Method("Dispose", &IRectPack::Dispose)
        .Method("Clear", &IRectPack::Clear)
        .Method("Reset", [](IRectPack& packer, int32_t pad) { packer.Reset(pad); })
        .Method("Reset", [](IRectPack& packer, int32_t w, int32_t h) { packer.Reset(w, h); })
        .Method("Reset", [](IRectPack& packer, int32_t w, int32_t h, int32_t pad) { packer.Reset(w, h, pad); })
        .Method("Pack",
                [](IRectPack& packer, std::vector<TextureArea> areas) {
                    const bool all = packer.Pack(areas);
                    return Placed(all, std::move(areas));
                })
        .Method("Pack",
                [](IRectPack& packer, std::vector<TextureArea> areas, int32_t size) {
                    const bool all = packer.Pack(areas, size);
                    return Placed(all, std::move(areas));
                })
        .Method("Remove",
                [](IRectPack& packer, IntRect rect) {
                    IntRect merge{};
                    const bool done = packer.Remove(rect, merge);
                    return std::tuple(done, merge);
                })
        .Method("GetPackedSize",
                [](IRectPack& packer) {
                    int32_t w = 0, h = 0;
                    const bool done = packer.GetPackedSize(w, h);
                    return Size(done, w, h);
                })
        .Method("GetPowerPackSize",
                [](IRectPack& packer) {
                    int32_t w = 0, h = 0;
                    const bool done = packer.GetPowerPackSize(w, h);
                    return Size(done, w, h);
                })
        .Property("width", &IRectPack::width)
        .Property("height", &IRectPack::height)
        .Property("method", &IRectPack::method, &IRectPack::setMethod)
        .Property("count", &IRectPack::count);
    RegisterClass<CppRectPack, IRectPack>(module, "keln.CppRectPack")
        .Constructor([](int32_t w, int32_t h, int32_t p) { return std::make_shared<CppRectPack>(w, h, p); })
        .Property("width", &CppRectPack::width, &CppRectPack::setWidth)
        .Property("height", &CppRectPack::height, &CppRectPack::setHeight)
        .StaticMethod("Sort", [](std::vector<TextureArea> list, RectPackMethod mode) {
            CppRectPack::Sort(list, mode);
            return list;
        });
}

void RegisterSpatial(Module& module) {
    RegisterClass<IBoundsVo>(module, "keln.IBoundsVo").Property("aabb", &IBoundsVo::aabb);
    using Detector = IOctiveDectector<std::shared_ptr<IBoundsVo>>;
    RegisterClass<Detector>(module, "keln.IOctiveDectector").Method("Check", &Detector::Check);
    RegisterClass<OctiveTree>(module, "keln.OctiveTree")
        .Constructor([](Bounds box, int32_t max, bool flat) { return std::make_shared<OctiveTree>(box, max, flat); })
        .Method("Add", &OctiveTree::Add)
        .Method("Remove", &OctiveTree::Remove)
        .Method("TestPlanesAABB",
                [](OctiveTree& tree, std::vector<Plane> planes) {
                    std::vector<std::shared_ptr<IBoundsVo>> seen;
                    tree.TestPlanesAABB<IBoundsVo>(planes, seen);
                    return seen;
                })
        .Method("GetObjects",
                [](const OctiveTree& tree) {
                    return std::vector<std::shared_ptr<IBoundsVo>>(tree.GetObjects().begin(), tree.GetObjects().end());
                })
        .Field("countTest", &OctiveTree::countTest)
        .Field("maxCntObjectInBlocks", &OctiveTree::maxCntObjectInBlocks)
        .Method("ToString", &OctiveTree::ToString);
    RegisterClass<ISteerEntity>(module, "keln.ISteerEntity")
        .Property("position", &ISteerEntity::position)
        .Property("velocity", &ISteerEntity::velocity)
        .Property("maxSpeed", &ISteerEntity::maxSpeed);
    RegisterClass<SteeringSeek>(module, "keln.SteeringSeek")
        .Constructor<>()
        .Field("entity", &SteeringSeek::entity)
        .Field("slow", &SteeringSeek::slow)
        .Method("Calc", &SteeringSeek::Calc);
    RegisterClass<SteeringSeperation>(module, "keln.SteeringSeperation")
        .Constructor<>()
        .Field("entity", &SteeringSeperation::entity)
        .Method("Calc", [](const SteeringSeperation& steering, std::vector<std::shared_ptr<ISteerEntity>> neighbours) {
            return steering.Calc(neighbours);
        });
}

}  // namespace

void RegisterNavigationTypes(Module& module);

void RegisterBindingTypes(Module& module) {
    RegisterNavigationTypes(module);
    RegisterFiles(module);
    RegisterPacker(module);
    RegisterSpatial(module);
}

}  // namespace keln
