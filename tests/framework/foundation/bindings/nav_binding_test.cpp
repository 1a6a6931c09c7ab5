/*
 * Checks the navigation bindings from single records up to calls into the library. Layouts are
 * first written by hand with Writer and read back through the byte readers. River then supplies a
 * mesh that is loaded as a scene, and the buffers fetched from it are decoded twice, by the path
 * classes and by the test support decoder, and compared point by point. The scene handle must be
 * obtained before paths are fetched and is removed at the end.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "framework/foundation/bindings/nav_dll.h"
#include "framework/foundation/bindings/nav_path.h"
#include "framework/foundation/bindings/nav_records.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "framework/foundation/serialize/unsafe_byte_reader.h"
#include "platform/crypto/deflate.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/nav_mesh_builder.h"
#include "tests/support/path_buffer.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using support::At;
using support::ErrorOf;
using testing::ElementsAre;
using testing::HasSubstr;

UnSafeByteReaderStruct ReaderOf(ByteSpan bytes) {
    return UnSafeByteReaderStruct(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
}

/// Builds the bytes of records by hand.
struct Writer {
    Bytes bytes;

    // Appends the value's own memory in host byte order, so T must be trivially copyable and its
    // type fixes the width: Put(1) adds four bytes, Put(uint8_t{1}) one.
    template <class T>
    Writer& Put(T value) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    // Takes 13 bytes: three floats and a zero byte saying that no animation set follows.
    Writer& Point(float x, float y, float z) { return Put(x).Put(y).Put(z).Put(uint8_t{0}); }
};

// The hint t exists in the native vector alone: it becomes -1 on the way there and is dropped on
// the way back, as the 9 below is.
TEST(NavRecords, ConversionsCopyEveryFieldAndCarryNoHint) {
    const cpp_vector3 native = ToCpp(Vector3(1, 2, 3));
    EXPECT_EQ(std::tuple(native.x, native.y, native.z, native.t), std::tuple(1.f, 2.f, 3.f, -1));
    EXPECT_EQ(FromCpp(cpp_vector3{1, 2, 3, 9}), Vector3(1, 2, 3));

    const cpp_pathfind_context context = ToCpp(PathFindContext{{1, 2, 3}, {4, 5, 6}, 0.5f, 77});
    EXPECT_EQ(std::tuple(context.src.x, context.src.t, context.dst.z, context.dst.t, context.radius, context.loopAdd),
              std::tuple(1.f, -1, 6.f, -1, 0.5f, 77));

    // The native record has passable before layer, so the 2 turns into true and the 5 is the
    // layer. In the other direction true is written as 1.
    const NavLocationInfo info = FromCpp(cpp_location_info{{1, 2, 3, 4}, 12, 2, 5});
    EXPECT_EQ(std::tuple(info.pos, info.triangle, info.layer, info.passable),
              std::tuple(Vector3(1, 2, 3), 12, 5, true));
    const cpp_location_info back = ToCpp(NavLocationInfo{{1, 2, 3}, 12, 5, true});
    EXPECT_EQ(std::tuple(back.pos.t, back.triangle, back.passable, back.layer), std::tuple(-1, 12, 1, 5));
    EXPECT_EQ(ToCpp(NavLocationInfo{}).passable, 0);

    const cpp_rect rect = ToCpp(Rect(1, 2, 3, 4));
    EXPECT_EQ(std::tuple(rect.x, rect.y, rect.w, rect.h), std::tuple(1.f, 2.f, 3.f, 4.f));
    EXPECT_EQ(FromCpp(rect), Rect(1, 2, 3, 4));
}

TEST(NavRecords, PhysicStatusReadsAndWritesItsBits) {
    PhysicStatus status(PhysicMode::UseGravity | PhysicMode::UseRvo);
    EXPECT_EQ(std::tuple(status.useGravity(), status.useGeometry(), status.useCollide(), status.useRvo()),
              std::tuple(true, false, false, true));
    EXPECT_EQ(status.ToString(), "physic: UseGravity, UseRvo");
    status.setUseGravity(false);
    status.setUseCollide(true);
    status.setUseCollide(true);
    // Setting collide twice must leave it set, so the setter may not toggle or add.
    EXPECT_EQ(status.ToInt(), PhysicMode::UseCollide | PhysicMode::UseRvo);
    EXPECT_EQ(PhysicStatus().ToString(), "physic: 0");
    EXPECT_EQ(PhysicStatus(0x10005).ToShort(), 5);
    EXPECT_EQ(PhysicStatus(17).ToString(), "physic: 17");
}

// The sizes follow from the layout: position and flag byte make 13. With the flag set, a block
// byte and three phases of 13 bytes (two ints, a float, a loop byte) follow, so 12 + 1 + 1 + 39 =
// 53.
TEST(PathPoint, ReadsThirteenBytesWithoutAnimationsAndFiftyThreeWith) {
    Writer writer;
    writer.Put(1.f).Put(2.f).Put(3.f).Put(uint8_t{1}).Put(uint8_t{1});
    // Phases come in the order begin, anim, end. The last gets hash -1, which marks it as absent
    // although its other fields are filled.
    for (int32_t phase = 0; phase < 3; ++phase)
        writer.Put(phase == 2 ? -1 : 2).Put(5 + phase).Put(0.5f).Put(uint8_t(phase));
    writer.Point(4, 5, 6);
    ByteReader reader(writer.bytes);
    IByteReader& byInterface = reader;

    PathPoint point;
    point.Read(byInterface);
    EXPECT_EQ(reader.byteAvailable(), 13);
    EXPECT_EQ(std::tuple(point.hasPreset(), point.hasAnim(), point.hasEnd(), point.block),
              std::tuple(true, true, false, true));
    // The hash sits above the mode: 2 << 16 | 5 is 0x20005.
    EXPECT_EQ(point.begin.mask(), 0x20005);
    EXPECT_EQ(point.anim, (PathPoint::Anim{2, 6, 0.5f, true}));

    // Reading into the same object shows what a reused point keeps: the short form puts end back
    // to defaultAnim but leaves block alone.
    point.Read(byInterface);
    EXPECT_EQ(reader.byteAvailable(), 0);
    EXPECT_EQ(point.ToString(), "(4,5,6)");
    EXPECT_EQ(std::tuple(point.hasPreset(), point.hasAnim(), point.hasEnd()), std::tuple(false, false, false));
    EXPECT_TRUE(point.block) << "kept from the point before";
    EXPECT_EQ(point.end, PathPoint::defaultAnim);
    EXPECT_EQ(PathPoint::defaultAnim, (PathPoint::Anim{-1, -1, 0, false}));
}

// The first two points coincide, so GetNextPoint has a duplicate to step over before it reaches
// (4,0,5).
NavCppJumPath ThreePoints() {
    NavCppJumPath path;
    path.pathId = 7;
    path.dir = 1;
    path.srcLayer = 2;
    for (const Vector3 at : {Vector3(1, 0, 1), Vector3(1, 0, 1), Vector3(4, 0, 5)}) path.paths.emplace_back().Set(at);
    path.paths[0].hasAnimSet = true;
    path.paths[0].begin = {3, 4, 1, true};
    return path;
}

TEST(NavCppPath, WaypointsAreWorkedOutOnceAndTheNextPointSkipsTheStart) {
    NavCppJumPath path = ThreePoints();
    const std::vector<Vector3>* first = &path.GetWaypoints();
    EXPECT_THAT(*first, ElementsAre(Vector3(1, 0, 1), Vector3(1, 0, 1), Vector3(4, 0, 5)));
    Vector3 next;
    EXPECT_TRUE(path.GetNextPoint({1, 0, 1}, next));
    EXPECT_EQ(next, Vector3(4, 0, 5));
    EXPECT_EQ(path.Destiny(), Vector3(4, 0, 5));

    Matrix4x4 m = Matrix4x4::kIdentity;
    m(0, 3) = 10;  // move by 10 along x
    m(3, 3) = 2;   // and halve everything
    // The result is divided by w: x is (4 + 10) / 2 = 7 and z is 5 / 2 = 2.5. The waypoints were
    // cached before this call and it does not refresh them, so a path has to be transformed before
    // they are first asked for.
    path.multiple(m);
    EXPECT_EQ(path.paths[2].ToVec3(), Vector3(7, 0, 2.5f));
    EXPECT_TRUE(path.paths[0].hasPreset());
    EXPECT_EQ(&path.GetWaypoints(), first);
    EXPECT_EQ(first->back(), Vector3(4, 0, 5)) << "the waypoints stay as they were";

    EXPECT_FALSE(NavCppPath().GetNextPoint({}, next));
    EXPECT_EQ(NavCppPath().Destiny(), Vector3());
    std::vector<Vector3> all{Vector3(9, 9, 9)};
    // Appends to the list it is given: one entry from before plus three points make four.
    path.GetWaypoint(all);
    EXPECT_EQ(all.size(), 4u);
}

TEST(NavCppJumPath, CloneCopiesTheLinkAndPointsButNotTheLayers) {
    NavCppJumPath path = ThreePoints();
    path.GetWaypoints();
    const std::shared_ptr<NavCppJumPath> copy = path.Clone();
    // IsSame takes no account of the source layer: it is 0 in the clone and 2 in the original, yet
    // both count as the same link.
    EXPECT_TRUE(copy->IsSame(&path) && path.IsSame(copy.get()));
    EXPECT_FALSE(path.IsSame(nullptr));
    EXPECT_EQ(copy->srcLayer, 0);
    // SetHead moves the first point, keeps its animation and returns the path. The original is
    // untouched because the clone holds its own points.
    copy->SetHead({8, 8, 8}).dir = 2;
    EXPECT_EQ(copy->paths[0].ToVec3(), Vector3(8, 8, 8));
    EXPECT_TRUE(copy->paths[0].hasPreset());
    EXPECT_EQ(path.paths[0].ToVec3(), Vector3(1, 0, 1));
    EXPECT_FALSE(path.IsSame(copy.get()));
    EXPECT_EQ(ErrorOf([] { NavCppJumPath().SetHead({}); }), "A jump path without points has no head");
}

support::AnimSet Anim(int32_t hash) { return {1, {{{hash, 1, 0.5f, 0}, {hash + 1, 2, 1.5f, 1}, {-1, -1, 0, 0}}}}; }

/// Two banks, and link 7 between them.
std::vector<uint8_t> River() {
    // Three cells of 4 units make the scene 12 wide, with ground at x 0 to 4 and 8 to 12. The
    // link's points stand on the two banks and, raised to y 3, over the gap between.
    support::NavMeshBuilder mesh(support::GroundPlan{{". ."}, 4});
    support::NavMeshBuilder::Jump& jump = mesh.AddJump(7, {});
    jump.type = 5;
    jump.from = 1;
    jump.to = 2;
    jump.points = {{At(3, 2), Anim(10), Anim(20)}, {At(6, 3, 2), Anim(30), Anim(40)}, {At(9, 2), Anim(50), Anim(60)}};
    return mesh.Build();
}

// A failed ASSERT leaves this helper but not the calling test. The first one guards the indexing
// below.
void ExpectSamePoints(const NavCppPath& path, const support::DecodedPart& part) {
    ASSERT_EQ(path.paths.size(), part.points.size());
    for (size_t at = 0; at < part.points.size(); ++at) {
        const PathPoint& point = path.paths[at];
        EXPECT_EQ(point.ToVec3(), FromCpp(part.points[at]));
        ASSERT_EQ(point.hasAnimSet, part.anims[at].has_value());
        if (!point.hasAnimSet) continue;
        const support::AnimSet& set = *part.anims[at];
        EXPECT_EQ(point.block, set.enabled != 0);
        for (const auto& [phase, anim] : {std::pair{0, point.begin}, {1, point.anim}, {2, point.end}}) {
            EXPECT_EQ(anim, (PathPoint::Anim{set.phases[phase].hash, set.phases[phase].mode, set.phases[phase].duration,
                                             set.phases[phase].loop != 0}));
        }
    }
}

TEST(NavDll, JumpPathFetchedThroughTheBindingDecodesToTheLastByte) {
    const std::vector<uint8_t> file = River();
    cpp_rect bounds{};
    const intptr_t scene = NavDll::nav_init_scene(file.data(), static_cast<int32_t>(file.size()), &bounds);
    ASSERT_NE(scene, 0);
    EXPECT_EQ(FromCpp(bounds).width, 12);

    Bytes buffer(1024);
    // Works in both directions: the call reads the buffer's capacity from it and writes back the
    // bytes used. It must be set to the capacity again before the next call.
    int32_t size = static_cast<int32_t>(buffer.size());
    ASSERT_EQ(NavDll::nav_get_jump_path_buffer(scene, 7, 1, buffer.data(), &size), NavError::OK);
    UnSafeByteReaderStruct reader = ReaderOf(ByteSpan(buffer).first(size));
    const std::shared_ptr<NavCppJumPath> jump = NavCppJumPath::ReadJumpPathBuffer(reader, 7, size);
    EXPECT_EQ(reader.byteAvailable(), 0);
    const support::DecodedPart expected = support::DecodeJumpPath(ByteSpan(buffer).first(size));
    EXPECT_EQ(std::tuple(jump->pathId, jump->type, jump->dir, jump->srcLayer, jump->dstLayer),
              std::tuple(7, expected.type, expected.direction, expected.from, expected.to));
    ExpectSamePoints(*jump, expected);
    // The message names the claimed length. The buffer really holds 175 bytes, three points of 53
    // after 16 bytes of header, and one more is claimed.
    EXPECT_THAT(ErrorOf([&] {
                    UnSafeByteReaderStruct longer = ReaderOf(ByteSpan(buffer).first(size));
                    NavCppJumPath::ReadJumpPathBuffer(longer, 7, size + 1);
                }),
                "A jump path buffer is not 176 bytes long");

    size = static_cast<int32_t>(buffer.size());
    // Start and goal lie on opposite banks, so the path has three parts: ground, link, ground.
    const cpp_pathfind_context across = ToCpp(PathFindContext{{1, 0, 2}, {11, 0, 2}, 0, 0});
    ASSERT_EQ(NavDll::nav_find_path_buffer(scene, across, buffer.data(), &size, nullptr, 0), NavError::OK);
    UnSafeByteReaderStruct pathReader = ReaderOf(ByteSpan(buffer).first(size));
    const auto parts = NavCppPath::ReadPathBuffer(pathReader);
    EXPECT_EQ(pathReader.byteAvailable(), 0);
    const auto expectedParts = support::DecodePath(ByteSpan(buffer).first(size));
    ASSERT_EQ(parts.size(), 3u);
    for (size_t at = 0; at < parts.size(); ++at) {
        EXPECT_EQ(std::tuple(parts[at]->jumpId, parts[at]->type),
                  std::tuple(expectedParts[at].id, expectedParts[at].type));
        ExpectSamePoints(*parts[at], expectedParts[at]);
    }
    EXPECT_EQ(NavDll::nav_remove_scene(scene), NavError::OK);
}

TEST(NavDll, PathBufferWithABadPartLengthIsRefused) {
    Writer writer;
    // States a part length of 30, but 29 bytes follow that field: 4 + 4 + 2 + 2 for the ids and
    // layers, 4 for the point count and 13 for the point.
    writer.Put(1).Put(30).Put(-1).Put(-1).Put(int16_t{-1}).Put(int16_t{-1}).Put(1).Point(1, 2, 3);
    UnSafeByteReaderStruct reader = ReaderOf(writer.bytes);
    EXPECT_EQ(ErrorOf([&] { NavCppPath::ReadPathBuffer(reader); }), "Part 0 of a path buffer is not 30 bytes long");
    // Cuts the 37 bytes at each length from 1 to 36, so the end falls inside fields as well as
    // between them.
    for (size_t size = 1; size < writer.bytes.size(); ++size) {
        UnSafeByteReaderStruct cut = ReaderOf(ByteSpan(writer.bytes).first(size));
        EXPECT_THROW(NavCppPath::ReadPathBuffer(cut), OutOfRangeError) << size;
    }
}

std::vector<std::string> seenByOwnLogger;
void OwnLogger(const char* message, int32_t) { seenByOwnLogger.emplace_back(message); }

TEST(NavDll, OnlyTheFirstStartInstallsTheLoggerAndSetLogLevelAlwaysDoes) {
    // The library keeps the logger that the first start installs for the rest of the process.
    support::InOwnProcess([&] {
        support::StartDrivenPlatform();
        const support::LogCapture log;
        NavDll::Start();
        NavDll::Start(&OwnLogger, 2);
        EXPECT_TRUE(seenByOwnLogger.empty());
        EXPECT_EQ(NavDll::nav_init_scene(Bytes(12, 7).data(), 12, nullptr), 0);
        // Errors have type 2, so level 3 drops the next one, and two failing calls leave a single
        // error in the log.
        NavDll::SetLogLevel(3);
        EXPECT_EQ(NavDll::nav_init_scene(Bytes(12, 8).data(), 12, nullptr), 0);
        GlobalLogger::Release();
        const auto logged = log.messages(LogType::Log);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_THAT(logged[0], HasSubstr("nav engine inited"));
        EXPECT_EQ(log.messages(LogType::Error).size(), 1u) << "the second error is below level 3";
    });
}

TEST(NavDll, LoggerTypesMapToTheFrameworkLog) {
    support::StartDrivenPlatform();
    const support::LogCapture log;
    // Types 3 and -1 must show up in none of the three lists below, as each may hold just one
    // line.
    for (int32_t type : {0, 1, 2, 3, -1}) NavDll::print_string(("line " + std::to_string(type)).c_str(), type);
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Log), ElementsAre(HasSubstr("line 0")));
    EXPECT_THAT(log.messages(LogType::Warning), ElementsAre(HasSubstr("line 1")));
    EXPECT_THAT(log.messages(LogType::Error), ElementsAre(HasSubstr("line 2")));
}

TEST(NavDll, AnimHashIsTheCrcOfTheWholeName) {
    // The last name has a letter of several bytes in UTF-8, so a length counted in letters would
    // stop the hash short.
    for (const std::string name : {"", "idle", "Chạy nhanh"}) {
        EXPECT_EQ(static_cast<uint32_t>(NavDll::AnimHash(name)), Crc32(AsBytes(name))) << name;
    }
}

}  // namespace
}  // namespace keln
