#pragma once

#include <optional>
#include <span>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/math/rect.h"

namespace keln {

/// A contour in the ground plane, (x, z) of each point, closed from its last point back to its first.
///
/// `Union` needs both contours to run clockwise (seen from above, x right and z up); contours that run the other way
/// give the overlap or nothing useful. Owned by its caller; one thread at a time.
class Polygen {
public:
    /// One corner during a union. Links are positions: `next` in the node's own list, `other` in the other list.
    struct Node {
        Vector3 v;
        /// −1 at the last corner, which joins the first.
        int32_t next = -1;
        /// The twin of an intersection node.
        int32_t other = -1;
        /// An intersection node.
        bool i = false;
        /// Where the walk follows the first contour.
        bool o = false;
        /// Visited by the walk.
        bool p = false;
        /// Of the first contour.
        bool main = false;
        /// The corner that starts the edge of the original contour on which the node lies.
        int32_t edge = 0;
    };

    /// A segment from `a` to `b`.
    struct Line {
        Vector3 a;
        Vector3 b;

        /// Whether the two cross in the (x, z) plane, ends included; `p` is then the point of this segment there,
        /// its height interpolated. Otherwise `p` is zero.
        bool intersect(const Line& other, Vector3& p) const;
    };

    Polygen() = default;
    explicit Polygen(std::vector<Vector3> contours) : nodes(std::move(contours)) {}

    /// Of the (x, z) points.
    static Rect get_rect(std::span<const Vector3> p);

    /// The contours that outline both, or nothing when their bounds are apart or their edges never cross.
    std::optional<std::vector<Polygen>> Union(const Polygen& poly) const;

    /// Splices a node into both lists at each crossing, at most one per pair of original edges. Returns how many.
    static int32_t intersect_point(std::vector<Node>& cv0, std::vector<Node>& cv1);
    /// Walks the outlines from each crossing not yet visited.
    static std::vector<Polygen> link_polyen(std::vector<Node>& cv0, std::vector<Node>& cv1);
    /// The first position whose node lies within 1e-5 of `p`, or −1.
    static int32_t get_vertexindex(std::span<const Node> list, Vector3 p);

    std::vector<Vector3> nodes;
};

}  // namespace keln
