/*
 * Merges two contours into the outlines around both by splicing their crossings into linked lists
 * and walking the result. `Union` turns each contour into nodes, `intersect_point` adds twin nodes
 * at a crossing, one per list, and `link_polyen` follows the links, changing lists at the twins.
 * The steps must run in that order, since a walk starts only from a crossing. Nodes are appended
 * and never moved, so the positions that link them stay valid.
 */
#include "framework/foundation/math/polygen.h"

#include <set>

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/math/line_math.h"
#include "framework/foundation/math/polygon_vertex.h"
#include "framework/foundation/math/rect_math.h"
#include "framework/foundation/math/vector_math.h"

namespace keln {
namespace {

using Node = Polygen::Node;

// Position 0 heads the list and the last node keeps −1, so a loop over `next` ends there while
// `Following` wraps round: three corners get the links 1, 2, −1.
std::vector<Node> NodesOf(const std::vector<Vector3>& contour, bool main) {
    std::vector<Node> nodes(contour.size());
    for (size_t at = 0; at < contour.size(); ++at) {
        nodes[at].v = contour[at];
        nodes[at].main = main;
        nodes[at].edge = static_cast<int32_t>(at);
        nodes[at].next = at + 1 < contour.size() ? static_cast<int32_t>(at + 1) : -1;
    }
    return nodes;
}

/// The node after `at` along the contour; the last one joins the first.
int32_t Following(const std::vector<Node>& list, int32_t at) {
    const int32_t next = list[static_cast<size_t>(at)].next;
    return next < 0 ? 0 : next;
}

Polygen::Line EdgeFrom(const std::vector<Node>& list, int32_t at) {
    return {list[static_cast<size_t>(at)].v, list[static_cast<size_t>(Following(list, at))].v};
}

}  // namespace

bool Polygen::Line::intersect(const Line& other, Vector3& p) const {
    const Vector2 A = VectorMath::ToVec2(a);
    const Vector2 B = VectorMath::ToVec2(b);
    Vector2 crossing;
    if (!LineMath2F::SegmentsIntersect(A, B, VectorMath::ToVec2(other.a), VectorMath::ToVec2(other.b), crossing)) {
        p = Vector3::kZero;
        return false;
    }
    // The crossing lies on the segment, so the ratio of flat lengths is its parameter: from (0, 0,
    // 0) to (4, 2, 0) with the crossing at x = 1, t is 0.25 and the height 0.5.
    const float t = (crossing - A).magnitude() / (B - A).magnitude();
    p = a + (b - a) * t;
    return true;
}

Rect Polygen::get_rect(std::span<const Vector3> p) {
    RecycleListVO<Vector2> points;
    for (const Vector3& point : p) points.list().push_back(VectorMath::ToVec2(point));
    return RectMath2F::CaculateBoundary(std::span<const Vector2>(points.list()));
}

std::optional<std::vector<Polygen>> Polygen::Union(const Polygen& poly) const {
    if (!get_rect(nodes).Overlaps(get_rect(poly.nodes))) return std::nullopt;
    std::vector<Node> cv0 = NodesOf(nodes, true);
    std::vector<Node> cv1 = NodesOf(poly.nodes, false);
    // A contour wholly within the other has no crossings either, so the caller gets nothing for
    // that case too.
    if (intersect_point(cv0, cv1) == 0) return std::nullopt;
    return link_polyen(cv0, cv1);
}

int32_t Polygen::intersect_point(std::vector<Node>& cv0, std::vector<Node>& cv1) {
    if (cv0.empty() || cv1.empty()) return 0;
    // Two straight edges cross once at most. Past a certain size float error finds the same crossing again a little
    // way off, so each pair of original edges is let through once.
    std::set<std::pair<int32_t, int32_t>> crossed;
    int32_t count = 0;
    for (int32_t n0 = 0; n0 >= 0; n0 = cv0[static_cast<size_t>(n0)].next) {
        for (int32_t n1 = 0; n1 >= 0;) {
            // Read afresh on each pass, because a splice shortens the edge that starts at `n0` or
            // `n1`.
            const Line line0 = EdgeFrom(cv0, n0);
            const Line line1 = EdgeFrom(cv1, n1);
            const std::pair edges(cv0[static_cast<size_t>(n0)].edge, cv1[static_cast<size_t>(n1)].edge);
            Vector3 p;
            // A crossing within 1e-5 of a node already in the first list, be it a corner or a
            // crossing, is passed over.
            if (!crossed.contains(edges) && line0.intersect(line1, p) && get_vertexindex(cv0, p) == -1) {
                crossed.insert(edges);
                const auto i0 = static_cast<int32_t>(cv0.size());
                const auto i1 = static_cast<int32_t>(cv1.size());
                const Vector2 d0 = VectorMath::ToVec2(line0.b - line0.a);
                const Vector2 d1 = VectorMath::ToVec2(line1.b - line1.a);
                // A clockwise contour has its inside on the right, so a first edge heading to the
                // left of the second is leaving the second contour, and the outline goes on along
                // the first.
                const bool o = VectorMath::Cross(d1, d0) > 0;
                // The new node takes over the old link before the old node is pointed at it:
                // splicing 4 in after 0 turns 0, 1 into 0, 4, 1. Both twins get the height of the
                // first contour.
                cv0.push_back({.v = p,
                               .next = cv0[static_cast<size_t>(n0)].next,
                               .other = i1,
                               .i = true,
                               .o = o,
                               .main = true,
                               .edge = edges.first});
                cv1.push_back({.v = p,
                               .next = cv1[static_cast<size_t>(n1)].next,
                               .other = i0,
                               .i = true,
                               .o = o,
                               .main = false,
                               .edge = edges.second});
                cv0[static_cast<size_t>(n0)].next = i0;
                cv1[static_cast<size_t>(n1)].next = i1;
                ++count;
                // The shortened edge meets the whole second list again. Each restart adds a pair
                // to `crossed`, so the restarts run out.
                n1 = 0;
                continue;
            }
            n1 = cv1[static_cast<size_t>(n1)].next;
        }
    }
    return count;
}

std::vector<Polygen> Polygen::link_polyen(std::vector<Node>& cv0, std::vector<Node>& cv1) {
    std::vector<Polygen> contours;
    for (size_t start = 0; start < cv0.size(); ++start) {
        if (!cv0[start].i || cv0[start].p) continue;
        std::vector<Vector3> contour;
        std::vector<Node>* list = &cv0;
        auto at = static_cast<int32_t>(start);
        while (true) {
            Node& node = (*list)[static_cast<size_t>(at)];
            node.p = true;
            if (node.i) {
                std::vector<Node>& otherList = list == &cv0 ? cv1 : cv0;
                // Marking the twin as well keeps a later start, which looks only at the first
                // list, from tracing this crossing again.
                otherList[static_cast<size_t>(node.other)].p = true;
                // `o` decides the list whichever one the walk came by: true leads to the first,
                // false to the second.
                if (node.o != node.main) {
                    at = node.other;
                    list = &otherList;
                }
            }
            contour.push_back((*list)[static_cast<size_t>(at)].v);
            at = Following(*list, at);
            const Node& next = (*list)[static_cast<size_t>(at)];
            if ((next.v - contour.front()).sqrMagnitude() < kSamePointSquared) break;
            // A walk that comes back to where it has been without closing on its start would go round for ever.
            if (next.p) break;
        }
        contours.emplace_back(std::move(contour));
    }
    return contours;
}

int32_t Polygen::get_vertexindex(std::span<const Node> list, Vector3 p) {
    for (size_t at = 0; at < list.size(); ++at) {
        if ((list[at].v - p).sqrMagnitude() < kSamePointSquared) return static_cast<int32_t>(at);
    }
    return -1;
}

}  // namespace keln
