#include "native/navigation/queries/sweep.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "native/navigation/queries/walls.h"

namespace tarnvek::Nav {
namespace {

constexpr int kMaxContacts = 6;
constexpr double kProbeLength = 256;
/// A wall whose angle to the intended direction has a smaller cosine stops the circle.
constexpr double kLeastSlideCosine = 0.3;
/// The circle comes to rest this many radii from a wall, so that the next sweep does not start out touching it.
constexpr double kSkinFactor = 1.05;

NVec FlatNearest(const Wall& wall, const NVec& p) { return Segment(Flat(p), Flat(wall.a), Flat(wall.b), false); }

/// One circle on its way from contact to contact.
class Sweep {
public:
    Sweep(const NavMeshData& mesh, const Surroundings& around, const NVec& origin, const NVec& intended, double radius,
          double length)
        : mesh_(mesh),
          around_(around),
          origin_(origin),
          intended_(intended),
          radius_(radius),
          skin_(kSkinFactor * radius),
          current_(origin),
          heading_(intended),
          length_(length) {}

    std::optional<NVec> Run() {
        const std::optional<NVec> end = Slide();
        if (!end || IsClear(*end)) return end;
        // The slide after the last contact is not probed, and the walls were gathered around the origin only, so the
        // end may lie off the mesh or against a wall: then the circle rests at the latest contact that is clear.
        for (int contact = contacts_ - 1; contact >= 0; --contact) {
            if (IsClear(touches_[contact])) return touches_[contact];
        }
        if (IsClear(origin_)) return origin_;
        return std::nullopt;
    }

private:
    std::optional<NVec> Slide() {
        NVec end = current_ + intended_ * length_;
        for (int contact = 0; contact < kMaxContacts && length_ > 0; ++contact) {
            double s, u;
            const Wall* wall = around_.FirstCrossed(current_, current_ + heading_ * kProbeLength, s, u);
            if (!wall) break;
            const NVec along = (wall->b - wall->a).Unit();
            if (std::abs(Dot(intended_, along)) < kLeastSlideCosine) {
                return contact == 0 ? std::nullopt : std::optional(Settle(current_));
            }
            const NVec touch = ContactPoint(*wall, u);
            if (const auto stop = Approach(touch)) return Settle(*stop);
            if (!TurnAlong(along)) return Settle(current_);
            current_ = touch;
            touches_[contacts_++] = touch;
            end = touch + heading_ * (length_ * pace_);
        }
        return Settle(end);
    }

    bool IsClear(const NVec& p) const { return Nav::IsClear(mesh_, *around_.start, p, radius_); }

    /// Where the centre is when the circle touches the wall, whose line its path crosses at the parameter `u`.
    NVec ContactPoint(const Wall& wall, double u) const {
        const NVec span = wall.b - wall.a;
        const NVec crossing = wall.a + span * u;
        const NVec back = (current_ - crossing).Unit();
        const NVec flatBack = Flat(back).Unit();
        const double sqrWidth = FlatDot(span, span);
        const double abreast = sqrWidth == 0 ? 0 : FlatDot(current_ - wall.a, span) / sqrWidth;
        const bool isBesideWall = abreast > 0 && abreast < 1;
        const double sine = Det(Flat(span).Unit(), flatBack);
        const double flatBackOff = isBesideWall && sine != 0 ? skin_ / std::abs(sine) : radius_;
        const double slope = Dot(back, flatBack);
        return crossing + (isBesideWall ? back : flatBack) * (slope == 0 ? 0 : flatBackOff / slope);
    }

    /// Spends the length that it takes to reach `touch`. Returns where the sweep stops if it does not get there.
    std::optional<NVec> Approach(const NVec& touch) {
        const bool isAhead = Dot(heading_, (current_ - touch).Unit()) <= 0;
        if (!isAhead) return std::nullopt;
        const double distance = (touch - current_).Length();
        const double budget = pace_ * length_;
        if (distance >= budget) return current_ + (touch - current_).Unit() * budget;
        if (TouchesWall(touch)) return current_;
        length_ -= distance / pace_;
        return std::nullopt;
    }

    /// Heads along a wall, the way that continues the present heading. False when that leads too far off the intended.
    bool TurnAlong(const NVec& along) {
        heading_ = FlatDot(heading_, along) < 0 ? -along : along;
        pace_ = Dot(intended_, heading_);
        return pace_ >= kLeastSlideCosine;
    }

    /// Moves `end` out to a skin's distance from each wall; gives up on it when it is wedged between them.
    NVec Settle(NVec end) const {
        for (const Wall& wall : around_.walls) {
            const NVec nearest = FlatNearest(wall, end);
            const NVec away = Flat(end) - nearest;
            const double distance = away.Length();
            if (distance > 0 && distance < skin_) {
                const NVec moved = nearest + away * skin_ / distance;
                end = {moved.x, end.y, moved.z};
            }
        }
        return TouchesWall(end) ? current_ : end;
    }

    bool TouchesWall(const NVec& p) const {
        return std::ranges::any_of(
            around_.walls, [&](const Wall& wall) { return (Flat(p) - FlatNearest(wall, p)).Length() < radius_; });
    }

    const NavMeshData& mesh_;
    const Surroundings& around_;
    const NVec origin_;
    const NVec intended_;
    const double radius_, skin_;
    /// The last contact, or the origin.
    NVec current_;
    NVec heading_;
    /// What is left of the sweep, measured along the intended direction.
    double length_;
    /// The ground covered along `heading_` per unit of that length.
    double pace_ = 1;
    /// The contact points so far.
    std::array<NVec, kMaxContacts> touches_;
    int contacts_ = 0;
};

}  // namespace

std::optional<NVec> Push(const NavMeshData& mesh, const NVec& origin, const NVec& direction, double radius,
                         double length) {
    const Surroundings around = Gather(mesh, origin, radius + length);
    if (!around.start) return std::nullopt;
    const auto end = Sweep(mesh, around, origin, direction.Unit(), radius, length).Run();
    if (!end) return std::nullopt;
    return mesh.heightMap.Sample(*end);
}

}  // namespace tarnvek::Nav
