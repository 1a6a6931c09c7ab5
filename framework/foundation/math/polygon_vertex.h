#pragma once

#include <cstdint>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/math/vector.h"

namespace keln {

/// Marks what script code hands over as a polygon corner.
class IVertex {
public:
    virtual ~IVertex() = default;
};

/// A numbered corner of a ground-plane polygon; as a 2D point it is (x, z).
class Vertex : public IVertex {
public:
    Vertex() = default;
    Vertex(int32_t index, float x, float y, float z) : index(index), x(x), y(y), z(z) {}

    int32_t index = 0;
    float x = 0;
    float y = 0;
    float z = 0;

    /// "v 3" for the vertex of index 3.
    virtual std::string ToString() const { return "v " + std::to_string(index); }
    virtual Vector3 ToVec() const { return {x, y, z}; }
    virtual void Set(float nx, float ny, float nz) {
        x = nx;
        y = ny;
        z = nz;
    }
    virtual void Set(Vector3 position) { Set(position.x, position.y, position.z); }
    Vector2 ToVec2() const { return {x, z}; }
};

/// Three vertex indices.
struct Triangle {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;

    bool operator==(const Triangle&) const = default;
};

/// Two points closer than this count as one: 1e-5 × 1e-5 in single precision.
inline constexpr float kSamePointSquared = 1e-5f * 1e-5f;

}  // namespace keln
