#include "native/navigation/agents/linear_programs.h"

#include <algorithm>
#include <cmath>

namespace tarnvek::Nav {
namespace {

/// Lines whose directions have a determinant no larger than this are parallel.
constexpr double kParallel = 1e-6;

/// What a program strives for, within the circle of `radius` around zero.
struct Objective {
    double radius;
    NVec optimum;
    /// `optimum` is a direction to go far in, not a point to come near to.
    bool directional;
};

/// The best point on line `index` that the earlier lines allow. Leaves `result` alone when there is none.
bool Linear1(std::span<const OrcaLine> lines, size_t index, const Objective& objective, NVec& result) {
    const auto& [point, direction] = lines[index];
    const double along = Dot(point, direction);
    const double discriminant = objective.radius * objective.radius + along * along - point.Sqr();
    if (discriminant < 0) return false;
    const double halfChord = std::sqrt(discriminant);
    double tLeft = -along - halfChord;
    double tRight = -along + halfChord;

    for (const OrcaLine& earlier : lines.first(index)) {
        const double den = Det(direction, earlier.direction);
        const double num = Det(earlier.direction, point - earlier.point);
        if (std::abs(den) <= kParallel) {
            if (num < 0) return false;
            continue;
        }
        if (den >= 0) {
            tRight = std::min(tRight, num / den);
        } else {
            tLeft = std::max(tLeft, num / den);
        }
        if (tLeft > tRight) return false;
    }

    const double t = objective.directional
                         ? (Dot(direction, objective.optimum) > 0 ? tRight : tLeft)
                         : std::max(tLeft, std::min(tRight, Dot(direction, objective.optimum - point)));
    result = point + direction * t;
    return true;
}

/// Satisfies the lines one after another. Returns the index of the first that it cannot, or their number.
size_t Linear2(std::span<const OrcaLine> lines, const Objective& objective, NVec& result) {
    const auto& [radius, optimum, directional] = objective;
    result = directional ? optimum * radius : optimum.ShortenedTo(radius);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Violation(result) > 0 && !Linear1(lines, i, objective, result)) return i;
    }
    return lines.size();
}

/// Adds the half-plane of the velocities that violate `other` no more than they do `line`.
void AddBisector(const OrcaLine& line, const OrcaLine& other, std::vector<OrcaLine>& projectedLines) {
    const double den = Det(line.direction, other.direction);
    const bool parallel = std::abs(den) <= kParallel;
    if (parallel && Dot(line.direction, other.direction) > 0) return;
    const NVec point = parallel ? Midpoint(line.point, other.point)
                                : line.point + line.direction * (Det(other.direction, line.point - other.point) / den);
    projectedLines.push_back({point, (other.direction - line.direction).Unit()});
}

/// Lowers the worst violation of the lines from `begin` on.
void Linear3(std::span<const OrcaLine> lines, size_t obstacleCount, size_t begin, double radius, NVec& result,
             std::vector<OrcaLine>& projectedLines) {
    double worst = 0;
    for (size_t i = begin; i < lines.size(); ++i) {
        const OrcaLine& line = lines[i];
        if (!(line.Violation(result) > worst)) continue;
        projectedLines.assign(lines.begin(), lines.begin() + obstacleCount);
        for (size_t j = obstacleCount; j < i; ++j) AddBisector(line, lines[j], projectedLines);
        NVec improved;
        if (Linear2(projectedLines, {radius, LeftOf(line.direction), true}, improved) == projectedLines.size()) {
            result = improved;
        }
        worst = line.Violation(result);
    }
}

}  // namespace

NVec BestVelocity(std::span<const OrcaLine> lines, size_t obstacleCount, double maxSpeed, const NVec& preferred,
                  std::vector<OrcaLine>& projectedLines) {
    NVec result;
    const size_t failed = Linear2(lines, {maxSpeed, preferred, false}, result);
    if (failed < lines.size()) Linear3(lines, obstacleCount, failed, maxSpeed, result, projectedLines);
    return result;
}

}  // namespace tarnvek::Nav
