/*
 * Simulates a cape as particles joined by fixed-length links, in the local space of the body
 * frame. Configure welds the mesh vertices into particles, pins the upper ones to the anchor and
 * turns triangle edges into links. Each late update then measures the body's speed, runs as many
 * fixed steps as the elapsed time allows and writes the particles back to the mesh. A step moves
 * the particles, then alternates link correction with collision. The particle arrays run parallel
 * and must keep equal sizes, and PrepareLinks must follow any change to pins or constraints,
 * because the solver reads only its prepared copies.
 */
#include "shell/character/cape_cloth.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/error.h"
#include "platform/core/numeric.h"
#include "platform/device/frame_time.h"

namespace shell {
namespace {

constexpr float kMaxAccumulated = 0.0666667f;
constexpr float kTeleportSpeed = 20;
constexpr float kMinimumLength = 0.00001f;

using WeldKey = std::array<int32_t, 3>;

// An x of 0.1231 and one of 0.1234 both give 123 and can weld; 0.1234 and 0.1236 give 123 and 124
// and stay apart, although they are closer together.
WeldKey KeyOf(Vector3 vertex) {
    // Each coordinate on its own, to a thousandth, halves to even.
    return {RoundToInt(vertex.x * 1000.0f), RoundToInt(vertex.y * 1000.0f), RoundToInt(vertex.z * 1000.0f)};
}

// Follows parents to the particle that stands for its whole piece, and shortens the path on the
// way by pointing entries at their grandparents, so later lookups are quicker.
int32_t FindRoot(std::vector<int32_t>& parent, int32_t particle) {
    while (parent[particle] != particle) {
        parent[particle] = parent[parent[particle]];
        particle = parent[particle];
    }
    return particle;
}

}  // namespace

// All checks come before the first assignment, so a rejected call leaves the earlier setup intact.
// The build steps depend on their order: welding makes the particles, pinning needs their
// positions, constraints need the vertex map, and the search for loose pieces needs both pins and
// constraints. A mesh that has no vertices yet accepts any count.
void GVCapeCloth::Configure(Ref<Mesh> newMesh, std::span<const Vector3> vertices, std::span<const int32_t> triangles,
                            Ref<Transform> newFrame, Ref<Transform> newAnchor, Ref<Transform> low, Ref<Transform> high,
                            float radius, float backZ) {
    if (!newMesh) throw ArgumentError("GVCapeCloth needs a mesh");
    if (!newFrame || !newAnchor) throw ArgumentError("GVCapeCloth needs a body frame and a pin anchor");
    if (vertices.empty()) throw ArgumentError("GVCapeCloth needs vertices");
    if (newMesh->vertexCount() != 0 && static_cast<size_t>(newMesh->vertexCount()) != vertices.size()) {
        throw ArgumentError(
            fmt::format("GVCapeCloth was given {} vertices for a mesh of {}", vertices.size(), newMesh->vertexCount()));
    }
    // One or two indices left over after the last full triangle are ignored: of 8, the first 6 are
    // checked, and BuildConstraints uses the same 6.
    for (const int32_t index : triangles.first(triangles.size() - triangles.size() % 3)) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            throw ArgumentError(
                fmt::format("GVCapeCloth triangle index {} is outside {} vertices", index, vertices.size()));
        }
    }

    mesh = newMesh;
    frame = newFrame;
    anchor = newAnchor;
    capsuleLow = low;
    capsuleHigh = high;
    capsuleRadius = radius;
    backLimitZ = backZ;
    floorY = 0.03f;
    // Starting from the present position keeps the first update from seeing a jump and turning it
    // into wind.
    lastFramePosition = frame->position();

    Weld(vertices);
    PinBandOnTop();
    BuildConstraints(triangles);
    PinEveryPiece();
    meshVertices.assign(vertexToParticle.size(), Vector3());
    PrepareLinks();
    WriteMesh();
}

// Vertices that share a place, as along a texture seam, become one particle, so the cloth does not
// split there. If the first and third of three vertices coincide, the map reads 0, 1, 0. The
// particle takes the exact position of the first vertex met.
void GVCapeCloth::Weld(std::span<const Vector3> vertices) {
    std::map<WeldKey, int32_t> particles;
    position.clear();
    vertexToParticle.clear();
    vertexToParticle.reserve(vertices.size());
    for (const Vector3 vertex : vertices) {
        const auto [place, isNew] = particles.try_emplace(KeyOf(vertex), static_cast<int32_t>(position.size()));
        if (isNew) position.push_back(vertex);
        vertexToParticle.push_back(place->second);
    }
    // Equal present and previous positions mean that the cloth starts at rest.
    previous = position;
    pinned.assign(position.size(), false);
    pinAnchorLocal.assign(position.size(), Vector3());
}

// The band is a fraction of the cloth's height. If PinBand were 0.1, a cape from 0.5 to 1.5 would
// be pinned from 1.4 up, and the back limit would apply below 1.25. The topmost particle is within
// the band for any PinBand from zero up.
void GVCapeCloth::PinBandOnTop() {
    const auto [lowest, highest] =
        std::minmax_element(position.begin(), position.end(), [](Vector3 a, Vector3 b) { return a.y < b.y; });
    const float top = highest->y;
    const float pinHeight = top - PinBand * (top - lowest->y);
    for (size_t particle = 0; particle < position.size(); ++particle) {
        if (position[particle].y >= pinHeight) Pin(particle);
    }
    backClampBelowY = pinHeight - 0.15f;
}

void GVCapeCloth::Pin(size_t particle) {
    pinned[particle] = true;
    // The particle is in frame space, so it goes through world space into the anchor's. Held
    // there, it follows the anchor as the body moves; PinnedPosition makes the return trip.
    pinAnchorLocal[particle] = anchor->InverseTransformPoint(frame->TransformPoint(position[particle]));
}

void GVCapeCloth::BuildConstraints(std::span<const int32_t> triangles) {
    constraintA.clear();
    constraintB.clear();
    restLength.clear();
    std::set<std::pair<int32_t, int32_t>> added;
    const auto addEdge = [&](int32_t vertexA, int32_t vertexB) {
        const int32_t a = vertexToParticle[vertexA];
        const int32_t b = vertexToParticle[vertexB];
        // Links are kept once per particle pair in either direction: 3-7 and 7-3 share a key, so
        // an edge between two triangles is not twice as stiff. An edge whose ends were welded
        // together has no length and is dropped.
        if (a == b || !added.emplace(std::min(a, b), std::max(a, b)).second) return;
        constraintA.push_back(a);
        constraintB.push_back(b);
        restLength.push_back(Distance(position[a], position[b]));
    };
    for (size_t first = 0; first + 3 <= triangles.size(); first += 3) {
        addEdge(triangles[first], triangles[first + 1]);
        addEdge(triangles[first + 1], triangles[first + 2]);
        addEdge(triangles[first + 2], triangles[first]);
    }
}

// Pins the top of each connected piece that the main band missed, which would otherwise have
// nothing to hold it. Links join particles into pieces, and each piece's height range is gathered
// at its root. A loose piece from 0.5 to 1.0 is pinned from 0.95 up; one only 0.1 high uses the
// least margin of 0.02 rather than 0.01.
void GVCapeCloth::PinEveryPiece() {
    const int32_t count = static_cast<int32_t>(position.size());
    if (!anchor || !frame || pinned.size() != position.size()) return;
    std::vector<int32_t> parent(count);
    for (int32_t particle = 0; particle < count; ++particle) parent[particle] = particle;
    for (size_t constraint = 0; constraint < constraintA.size(); ++constraint) {
        const int32_t a = FindRoot(parent, constraintA[constraint]);
        const int32_t b = FindRoot(parent, constraintB[constraint]);
        if (a != b) parent[a] = b;
    }
    struct Piece {
        float high = -INFINITY;
        float low = INFINITY;
        bool hasPin = false;
    };
    std::vector<Piece> pieces(count);
    std::vector<int32_t> rootOf(count);
    for (int32_t particle = 0; particle < count; ++particle) {
        rootOf[particle] = FindRoot(parent, particle);
        Piece& piece = pieces[rootOf[particle]];
        piece.high = std::max(piece.high, position[particle].y);
        piece.low = std::min(piece.low, position[particle].y);
        piece.hasPin = piece.hasPin || pinned[particle];
    }
    for (int32_t particle = 0; particle < count; ++particle) {
        const Piece& piece = pieces[rootOf[particle]];
        if (piece.hasPin) continue;
        if (position[particle].y >= piece.high - std::max(0.02f, 0.1f * (piece.high - piece.low))) Pin(particle);
    }
    PrepareLinks();
}

Vector3 GVCapeCloth::PinnedPosition(size_t particle) const {
    return frame->InverseTransformPoint(anchor->TransformPoint(pinAnchorLocal[particle]));
}

void GVCapeCloth::OnLateUpdate() {
    stepsLastFrame = 0;
    if (!mesh || !anchor || !frame || meshVertices.empty()) return;
    const float frameTime = Time::deltaTime();
    // The floor serves only the division below, for a frame of zero length; the accumulator takes
    // the unaltered time.
    const float dt = std::max(frameTime, 0.0001f);
    const Vector3 framePosition = frame->position();
    const Vector3 velocity = frame->InverseTransformDirection((framePosition - lastFramePosition) / dt);
    lastFramePosition = framePosition;
    // Height is left out, so jumping or falling adds no wind.
    float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    // A teleport is no wind.
    if (!(speed <= kTeleportSpeed)) speed = 0;

    // The cap keeps a hitch to four steps.
    accumulator = std::min(accumulator + frameTime, kMaxAccumulated);
    // Time short of a full step is carried to the next frame, so a fast frame may run no step at
    // all and simply write the same shape again.
    while (accumulator >= Step) {
        Simulate(Step, speed);
        accumulator -= Step;
        ++stepsLastFrame;
    }
    WriteMesh();
}

// Advances the cloth by one step. Velocity is not stored: it is the distance moved since the
// previous position, scaled by Damping. Flutter acts sideways on x, and wind pushes towards
// negative z, with 1.5 even at rest and MaxWind as its ceiling.
void GVCapeCloth::Simulate(float h, float speed) {
    if (!anchor || !frame || position.size() != previous.size() || pinned.size() != position.size()) return;
    if (free_.size() != position.size()) PrepareLinks();
    flutterTime += h;
    const float flutter = 0.4f * (0.6f * std::sin(2.3f * flutterTime) + 0.3f * std::sin(3.7f * flutterTime));
    const float wind = std::min(1.5f + WindPerSpeed * speed, MaxWind);
    const float h2 = h * h;
    for (size_t particle = 0; particle < position.size(); ++particle) {
        if (pinned[particle]) {
            // Both positions are set, so a pinned particle carries no velocity of its own.
            position[particle] = previous[particle] = PinnedPosition(particle);
            continue;
        }
        const Vector3 now = position[particle];
        const Vector3 moved = (now - previous[particle]) * Damping;
        position[particle] = {now.x + moved.x + flutter * h2, now.y + moved.y + Gravity * h2,
                              now.z + moved.z - wind * h2};
        previous[particle] = now;
    }
    // The capsule's ends are brought into frame space once per step, as the transforms do not move
    // between passes.
    capsuleOn_ = capsuleLow && capsuleHigh;
    if (capsuleOn_) {
        capsuleLowLocal_ = frame->InverseTransformPoint(capsuleLow->position());
        capsuleHighLocal_ = frame->InverseTransformPoint(capsuleHigh->position());
    }
    // Each link correction disturbs its neighbours, so passes are repeated to settle. Collision
    // ends every pass, so that the links do not have the last word and pull cloth back into the
    // body.
    for (int32_t pass = 0; pass < Iterations; ++pass) {
        SatisfyConstraints();
        Collide();
    }
}

// Flattens the constraints into the form the solver reads, with each end's share of a correction:
// half each when both are free. Simulate calls this by itself only when the particle count has
// changed, not when a pin has.
void GVCapeCloth::PrepareLinks() {
    links_.clear();
    free_.assign(position.size(), 0);
    for (size_t particle = 0; particle < position.size() && particle < pinned.size(); ++particle) {
        free_[particle] = !pinned[particle];
    }
    const size_t count = std::min({constraintA.size(), constraintB.size(), restLength.size()});
    for (size_t constraint = 0; constraint < count; ++constraint) {
        const int32_t a = constraintA[constraint];
        const int32_t b = constraintB[constraint];
        if (a < 0 || b < 0 || static_cast<size_t>(a) >= free_.size() || static_cast<size_t>(b) >= free_.size())
            continue;
        // Both pinned: nothing moves. One pinned: the other takes the whole correction.
        if (!free_[a] && !free_[b]) continue;
        const float shareA = !free_[b] ? 1.0f : !free_[a] ? 0.0f : 0.5f;
        const float shareB = !free_[a] ? 1.0f : !free_[b] ? 0.0f : 0.5f;
        links_.push_back({a, b, restLength[constraint], shareA, shareB});
    }
}

// Corrects links in turn, each seeing the moves of those before it. For a rest length of 1 and a
// length of 1.2, the excess of 0.2 is split into 0.1 for each free end, or goes wholly to the one
// that is free. A link that is too short gives a negative factor and pushes its ends apart.
void GVCapeCloth::SatisfyConstraints() {
    Vector3* const p = position.data();
    for (const Link& link : links_) {
        const Vector3 d = p[link.b] - p[link.a];
        const float length = d.magnitude();
        // Ends that coincide give no direction to move in, and the division would fail.
        if (length < kMinimumLength) continue;
        const float k = (length - link.rest) / length;
        p[link.a] += d * (k * link.shareA);
        p[link.b] -= d * (k * link.shareB);
    }
}

void GVCapeCloth::Collide() {
    const Vector3 axis = capsuleHighLocal_ - capsuleLowLocal_;
    const float axisLength2 = axis.sqrMagnitude();
    const float radius2 = capsuleRadius * capsuleRadius;
    for (size_t particle = 0; particle < position.size(); ++particle) {
        if (!free_[particle]) continue;
        Vector3& p = position[particle];
        p.y = std::max(p.y, floorY);
        if (p.y < backClampBelowY) p.z = std::min(p.z, backLimitZ);
        if (!capsuleOn_) continue;
        // Clamping to the segment gives the capsule its round ends. If both ends coincide, the
        // axis has no length and the shape is a sphere.
        const float along = axisLength2 > 0 ? Clamp01(Dot(p - capsuleLowLocal_, axis) / axisLength2) : 0;
        const Vector3 closest = capsuleLowLocal_ + axis * along;
        const Vector3 out = p - closest;
        // Most particles lie well outside: the root is taken only for those within.
        if (!(out.sqrMagnitude() < radius2)) continue;
        const float distance = out.magnitude();
        // Moves the particle straight out to the surface: at 0.1 from the axis with a radius of
        // 0.2, its offset is doubled. A particle on the axis itself has no outward direction and
        // stays.
        if (distance < capsuleRadius && distance > kMinimumLength) p = closest + out * (capsuleRadius / distance);
    }
}

void GVCapeCloth::WriteMesh() {
    if (!mesh || meshVertices.size() != vertexToParticle.size()) return;
    for (size_t vertex = 0; vertex < meshVertices.size(); ++vertex) {
        const size_t particle = static_cast<size_t>(vertexToParticle[vertex]);
        // Vertices welded together receive the same position, which keeps seams closed.
        if (particle < position.size()) meshVertices[vertex] = position[particle];
    }
    mesh->SetVertices(meshVertices);
    mesh->RecomputeNormals();
    mesh->RecomputeBounds();
}

}  // namespace shell
