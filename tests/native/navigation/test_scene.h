/*
 * Gives the navigation tests their shared tools: loading a built file, owning the scene, capturing
 * the log, and matching positions with their tags. A test builds a TestScene, calls the library
 * through Ask or a path helper, and compares the outcome with Gives or IsAt. The log lines are
 * held in static storage, so only one LogCapture may live at a time.
 */
#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "native/tarnvek.h"
#include "tests/support/nav_mesh_builder.h"
#include "tests/support/path_buffer.h"
#include "tests/support/tile_grid_builder.h"

// Stays in the global namespace, beside cpp_vector3, where GoogleTest finds it by
// argument-dependent lookup.
inline void PrintTo(const cpp_vector3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ") tag " << v.t;
}

/// What the navigation tests share.
namespace navigation_test {

using namespace support;
using namespace NavError;
using testing::AllOf;
using testing::ElementsAre;

using Bytes = std::vector<uint8_t>;

inline intptr_t Load(decltype(nav_init_scene) init, const Bytes& file, cpp_rect* bounds = nullptr) {
    return init(file.data(), static_cast<int32_t>(file.size()), bounds);
}

/// A loaded scene of either kind, which converts to its handle.
class TestScene {
public:
    explicit TestScene(const NavMeshBuilder& mesh) : TestScene(Load(nav_init_scene, mesh.Build())) {}
    explicit TestScene(const TileGridBuilder& grid) : TestScene(Load(tile_init_scene, grid.Build())) {}
    TestScene(const TestScene&) = delete;
    // Only the call of the right kind accepts the handle, so trying both is enough. A test must
    // not remove the scene itself, or this expectation fails.
    ~TestScene() { EXPECT_TRUE(nav_remove_scene(handle_) == 0 || tile_remove_scene(handle_) == 0); }

    operator intptr_t() const { return handle_; }

private:
    explicit TestScene(intptr_t handle) : handle_(handle) { EXPECT_NE(handle, 0); }

    intptr_t handle_;
};

/// Collects the engine's log lines, as "level text", while it lives.
class LogCapture {
public:
    explicit LogCapture(int32_t level = 1) {
        // The lambda captures nothing, so that it converts to a plain function pointer; that is
        // why lines_ is static. The default level of 1 keeps out the greeting, which has level 0.
        const auto append = [](const char* text, int32_t n) { lines_.push_back(std::to_string(n) + " " + text); };
        EXPECT_EQ(nav_set_logger(append, level), 50);
    }
    ~LogCapture() {
        // Unhooks the logger first, so no line can arrive after the clearing.
        nav_set_logger(nullptr, 0);
        lines_.clear();
    }

    std::vector<std::string> Take() { return std::exchange(lines_, {}); }

private:
    static inline std::vector<std::string> lines_;
};

// Accepts a distance below 0.0001 and ignores the tag. A NaN coordinate fails, since the
// comparison is then false.
MATCHER_P3(IsAt, x, y, z, "") { return std::hypot(arg.x - x, arg.y - y, arg.z - z) < 1e-4; }

// Also demands a height of 0, so it shows when a call has put the point on the ground.
inline auto IsAt(double x, double z) { return IsAt(x, 0, z); }

inline auto HasTag(int32_t tag) { return testing::Field("t", &cpp_vector3::t, tag); }

inline cpp_vector3 Tagged(cpp_vector3 v, int32_t tag) { return {v.x, v.y, v.z, tag}; }

/// The status of a call with an in/out position, and what it left there.
using Answer = std::pair<int32_t, cpp_vector3>;

template <typename Call, typename... Arguments>
Answer Ask(Call call, intptr_t scene, cpp_vector3 pos, Arguments... arguments) {
    const int32_t status = call(scene, &pos, arguments...);
    return {status, pos};
}

// Without a tag given it expects -1, so a tag left over from the input does not pass unnoticed.
template <typename PositionMatcher>
auto Gives(int32_t status, PositionMatcher position, int32_t tag = -1) {
    return testing::Pair(status, AllOf(position, HasTag(tag)));
}

/// The path buffer of a request that is expected to succeed.
inline Bytes PathBytes(intptr_t scene, cpp_pathfind_context request, const std::vector<int32_t>& excluded = {}) {
    Bytes buffer(4096);
    auto size = static_cast<int32_t>(buffer.size());
    EXPECT_EQ(nav_find_path_buffer(scene, request, buffer.data(), &size, excluded.data(), excluded.size()), OK);
    buffer.resize(std::max(size, 0));
    return buffer;
}

struct TilePath {
    int32_t result;
    std::vector<cpp_vector3> points;
};

inline TilePath FindTilePath(intptr_t scene, cpp_pathfind_context request, const std::vector<int32_t>& excluded = {}) {
    std::vector<cpp_vector3> points(256);
    auto size = static_cast<int32_t>(points.size() * sizeof(cpp_vector3));
    const int32_t result = tile_find_path_buffer(scene, request, reinterpret_cast<uint8_t*>(points.data()), &size,
                                                 excluded.data(), excluded.size());
    // The size goes in as bytes and comes back as a number of points. It is used only on success,
    // since a failed call may leave the byte size there.
    points.resize(result == PathFoundResult::Success ? size : 0);
    return {result, points};
}

}  // namespace navigation_test
