// The nav-mesh file, one function per chunk. docs/navigation.md has the layout.

#include <algorithm>

#include "native/navigation/mesh/nav_mesh_data.h"
#include "native/navigation/scenes/nav_reader.h"

namespace tarnvek {
namespace {

constexpr uint32_t kMagic = 0xAB6886BA;
constexpr size_t kVertexSize = 12;
// Three two-byte indexes and two single bytes make up the 8 bytes of a triangle; four two-byte
// values make up the 8 of an edge.
constexpr size_t kTriangleSize = 8;
constexpr size_t kEdgeSize = 8;

// The range check lets callers index `mesh.vertices` directly, so the vertex table must be
// complete before the first call. A negative index is refused before the cast to `size_t`, and
// with no vertices every index throws.
int32_t ReadVertexIndex(NavReader& reader, const NavMeshData& mesh, const char* failure) {
    const int32_t index = reader.Short();
    if (index < 0 || static_cast<size_t>(index) >= mesh.vertices.size()) throw NavFormatError(failure);
    return index;
}

void ReadHeader(NavReader& file, NavMeshData& mesh) {
    // `||` evaluates left to right, so the four-byte value is consumed before the byte, as the
    // layout needs.
    if (static_cast<uint32_t>(file.Int()) != kMagic || file.Byte() != 0) throw NavFormatError("Unsupported nav header");
    mesh.version = file.Int();
    mesh.layer = file.Short();
    mesh.pmode = file.Int();
}

/// Also sets the bounds, which a later chunk may replace. They start at the origin and so always contain it.
void ReadVertices(NavReader chunk, NavMeshData& mesh) {
    mesh.vertices.resize(chunk.Count(kVertexSize));
    for (NVec& vertex : mesh.vertices) {
        vertex = chunk.Vec();
        // With vertices at x 5 and 9, `min.x` stays 0 and `max.x` becomes 9.
        mesh.min = {std::min(mesh.min.x, vertex.x), std::min(mesh.min.y, vertex.y), std::min(mesh.min.z, vertex.z)};
        mesh.max = {std::max(mesh.max.x, vertex.x), std::max(mesh.max.y, vertex.y), std::max(mesh.max.z, vertex.z)};
    }
}

// A triangle's id is its index in the table, which the per-triangle tables rely on. Edges, tree
// and links later hold pointers into this vector, so it must not grow once this function has
// returned.
void ReadTriangles(NavReader chunk, NavMeshData& mesh) {
    const int32_t count = chunk.Count(kTriangleSize);
    mesh.triangles.reserve(count);
    for (int32_t id = 0; id < count; ++id) {
        std::array<int32_t, 3> corners;
        for (int32_t& corner : corners) corner = ReadVertexIndex(chunk, mesh, "Nav triangle vertex out of range");
        NavTri& tri = mesh.triangles.emplace_back(id, mesh.vertices[corners[0]], mesh.vertices[corners[1]],
                                                  mesh.vertices[corners[2]]);
        tri.vertices = corners;
        tri.terrain = chunk.Byte();
        tri.layer = chunk.Byte();
    }
}

void ReadEdges(NavReader chunk, NavMeshData& mesh) {
    // Sized once before filling: triangles and `vertexEdges` will point at these elements, so the
    // vector must not be resized later.
    mesh.edges.resize(chunk.Count(kEdgeSize));
    int32_t id = 0;
    for (NavEdge& edge : mesh.edges) {
        edge.id = id++;
        edge.a = ReadVertexIndex(chunk, mesh, "Invalid nav edge");
        edge.b = ReadVertexIndex(chunk, mesh, "Invalid nav edge");
        // A side whose id is outside the triangle table, such as -1, becomes null and means that
        // nothing lies there. A bad vertex index throws instead.
        edge.left = mesh.At(chunk.Short());
        edge.right = mesh.At(chunk.Short());
    }
}

const NavAnimSet* ReadAnimSet(NavReader& link, NavMeshData& mesh) {
    // A deque leaves its existing elements in place when it grows at the end, so the pointers
    // already handed to jump points stay valid. A vector would move the sets.
    NavAnimSet& set = mesh.animSets.emplace_back();
    set.enabled = link.Byte() != 0;
    for (NavAnimSet::Slot& slot : set.slots) {
        slot.hash = link.Int();
        slot.mode = link.Int();
        slot.duration = link.Float();
        slot.loop = link.Byte() != 0;
    }
    return &set;
}

void ReadJump(NavReader link, NavMeshData& mesh) {
    // `jumps` may move its elements as later links are added, so pointers to a link are only taken
    // in AnchorJumps, after the last one has been read.
    NavJump& jump = mesh.jumps.emplace_back();
    jump.id = link.Short();
    jump.radius = link.Float();
    jump.type = link.Short();
    jump.policy = link.Short();
    jump.from = link.Short();
    jump.to = link.Short();
    // Each point is stored as one position followed by two animation sets, the forward one first.
    // A link without points leaves both lists empty, which users of `front()` must check.
    while (link.More()) {
        const NVec pos = link.Vec();
        jump.forward.push_back({pos, ReadAnimSet(link, mesh)});
        jump.backward.push_back({pos, ReadAnimSet(link, mesh)});
    }
    // Points read as A, B, C give A, B, C forward and C, B, A backward, so the front of either
    // list is where that direction takes off.
    std::ranges::reverse(jump.backward);
}

void ReadJumps(NavReader chunk, NavMeshData& mesh) {
    chunk.Int();  // Unused: the links run to the end of the chunk.
    while (chunk.More()) ReadJump(chunk.Next(), mesh);
}

void ReadObstacle(NavReader polygon, NavMeshData& mesh) {
    const int32_t count = polygon.Short();
    if (count < 0) throw NavFormatError("Nav obstacle point count out of range");
    std::vector<NVec>& points = mesh.obstacles.emplace_back();
    for (int32_t i = 0; i < count; ++i) {
        // The position is copied, so an obstacle does not refer back to the vertex table. A count
        // of zero still adds an empty polygon.
        points.push_back(mesh.vertices[ReadVertexIndex(polygon, mesh, "Nav obstacle vertex out of range")]);
    }
}

void ReadObstacles(NavReader chunk, NavMeshData& mesh) {
    // Relies on `pmode` from the header. Without the flag the chunk is left unread, which does not
    // disturb the next one because Read has already stepped past it.
    if (!(mesh.pmode & PhysicMode::UseRvo)) return;
    for (int32_t left = chunk.Short(); left > 0; --left) ReadObstacle(chunk.Next(), mesh);
}

void ReadBounds(NavReader chunk, NavMeshData& mesh) {
    mesh.min = chunk.Vec();
    mesh.max = chunk.Vec();
}

void ReadHeightMap(NavReader chunk, HeightMap& map) {
    map.hcols = chunk.Short();
    map.hrows = chunk.Short();
    map.hscale = chunk.Float();
    map.hsize = chunk.Float();
    // Written as `!(hsize > 0)` so that NaN is refused too; `hsize <= 0` would let it through.
    if (map.hcols < 1 || map.hrows < 1 || !(map.hsize > 0)) throw NavFormatError("Invalid height map");
    // Both factors come from shorts, so the product is at most 32767 * 32767 = 1073676289 and fits
    // in 32 bits.
    const auto heights = chunk.Bytes(map.hcols * map.hrows);
    map.heights.assign(heights.begin(), heights.end());
}

}  // namespace

// The order of chunks is fixed: triangles need the vertices, and edges need both. The first three
// are required; the rest are told apart by position alone, so a height map can only follow links,
// obstacles and bounds. Indexes come last because they use the final bounds and the links.
std::shared_ptr<NavMeshData> NavMeshData::Read(std::span<const uint8_t> bytes) {
    auto mesh = std::make_shared<NavMeshData>();
    NavReader file(bytes);
    ReadHeader(file, *mesh);
    ReadVertices(file.Next(), *mesh);
    ReadTriangles(file.Next(), *mesh);
    ReadEdges(file.Next(), *mesh);
    if (file.More()) ReadJumps(file.Next(), *mesh);
    if (file.More()) ReadObstacles(file.Next(), *mesh);
    if (file.More()) ReadBounds(file.Next(), *mesh);
    if (file.More()) ReadHeightMap(file.Next(), mesh->heightMap);
    mesh->BuildIndexes();
    return mesh;
}

}  // namespace tarnvek
