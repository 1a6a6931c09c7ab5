#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "native/navigation/containers/id_set.h"
#include "native/navigation/geometry/nav_tri.h"
#include "native/navigation/mesh/height_map.h"
#include "native/navigation/mesh/nav_jump.h"
#include "native/navigation/mesh/triangle_tree.h"
#include "native/navigation/scenes/scene_table.h"

namespace tarnvek {

namespace Nav {
class AgentTree;
class ObstacleGrid;
}  // namespace Nav

/// The walkable surface of one map, owned by the scene table and by the calls that are using it. Its shape is fixed
/// once it is read. Queries only read it, from any thread; changing terrain, policies, `pmode` or `name` takes no lock.
struct NavMeshData final : Nav::Scene {
    using Tree = TriangleTree;

    /// What lies beyond one side of a triangle: all that the path search needs of the edge.
    struct Crossing {
        /// -1 for nothing.
        int32_t neighbour = -1;
        /// Both ends touch a border, so a walker wider than the side cannot pass.
        bool pinched = false;
    };

    /// Throws NavFormatError.
    static std::shared_ptr<NavMeshData> Read(std::span<const uint8_t> bytes);

    cpp_rect Bounds() const override;

    /// Null for an id outside the table.
    const NavTri* At(int32_t id) const { return Has(id) ? &triangles[id] : nullptr; }
    NavTri* At(int32_t id) { return Has(id) ? &triangles[id] : nullptr; }

    /// The first link with this id, or null.
    NavJump* FindJump(int32_t id);

    /// The triangle under or over `p`, or null. A valid `hint` picks between storeys: the answer is then the one
    /// fewest edges away from it, and never one that it is not connected to.
    const NavTri* On(const NVec& p, int32_t hint = -1) const;

    /// A passable triangle near `p`, or null. Only one branch of the tree is searched, so it may miss the nearest.
    const NavTri* Nearest(const NVec& p, const IdSet* excluded = nullptr) const;

    /// Derives everything that the file does not hold. Called once, when the tables are complete.
    void BuildIndexes();

    int32_t version = 0;
    int16_t layer = 0;
    int32_t pmode = 0;
    std::optional<std::string> name;

    std::vector<NVec> vertices;
    std::vector<NavTri> triangles;
    std::vector<NavEdge> edges;
    std::vector<NavJump> jumps;
    /// Those of the jump points, which refer to them.
    std::deque<NavAnimSet> animSets;
    std::vector<std::vector<NVec>> obstacles;
    NVec min, max;
    HeightMap heightMap;

    Tree tree;
    /// Per vertex: the edges that end there, in file order.
    std::vector<std::vector<const NavEdge*>> vertexEdges;
    /// Per vertex: how many of them had a missing or blocked side in the file. Terrain changes do not alter it.
    std::vector<int32_t> borders;
    /// Per triangle: equal for those that edges connect, whatever the terrain.
    std::vector<int32_t> component;
    /// Per triangle and slot.
    std::vector<std::array<Crossing, 3>> crossings;
    /// Per triangle: the links that lead from it onto another, in file order, whatever their policy.
    std::vector<std::vector<JumpRoute>> departures;

    /// Built by the first agent step that needs them, and touched by nothing else.
    std::shared_ptr<Nav::AgentTree> agentTree;
    std::shared_ptr<Nav::ObstacleGrid> obstacleGrid;

private:
    bool Has(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < triangles.size(); }
    /// Smaller meshes have no tree, and nothing lies on them.
    bool IsSearchable() const { return vertices.size() >= 4; }

    const NavTri* WalkFrom(const NavTri& start, const NVec& p) const;

    void LinkEdges();
    void BuildCrossings();
    void BuildComponents();
    void BuildTree();
    void AnchorJumps();
};

}  // namespace tarnvek
