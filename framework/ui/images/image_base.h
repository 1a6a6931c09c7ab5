#pragma once

#include "framework/ui/images/image_core.h"

namespace keln {

/// A sprite image that script code derives from: the sprite stretched, sliced, tiled, or partly filled along an axis
/// or round a turn, and hit only where its sprite is opaque enough. The meshes are the shared builder's, fed with this
/// image's sprite measures, so a subclass that answers them otherwise is drawn by its own answers. A setter marks the
/// mesh dirty only on a real change. Main thread only.
class ImageBase : public ImageCore {
public:
    using Type = ImageType;
    using FillMethod = platform::FillMethod;
    using FillType = platform::FillType;

    // The mesh drawers: stateless, one entry each. Nothing is drawn for a missing image.

    /// Nine cells, the centre one only with `fillCenter`. An image with a fill amount below 0.0001 draws nothing, and
    /// one whose sprite has no border the simple quad.
    struct imagedraw_slice {
        static void Fill(VertexStream& stream, const ImageBase* image);
    };
    /// The inner part repeated over the rectangle, inside the border. Tiles that would pass 65,000 vertices are
    /// enlarged, with a logged error.
    struct imagedraw_tile {
        static void Fill(VertexStream& stream, const ImageBase* image);
    };
    /// `fillAmount` of the sprite by `fillMethod`; a whole one is the simple quad, or sliced with `fillSlice`.
    /// A method outside the five throws `OutOfRangeError`.
    struct imagedraw_fill {
        static void Fill(VertexStream& stream, const ImageBase* image, bool preserveAspect);

        // The pieces, which add to the stream. `axis` is 0 for horizontal, 1 for vertical.

        static void fill_linear_simple(VertexStream& stream, const ImageBase& image, int axis);
        static void fill_linear_slice(VertexStream& stream, const ImageBase& image, int axis);
        static void fill_radial_90(VertexStream& stream, const ImageBase& image, bool preserveAspect);
        static void fill_radial_180(VertexStream& stream, const ImageBase& image, bool preserveAspect);
        static void fill_radial_360(VertexStream& stream, const ImageBase& image, bool preserveAspect);
        /// Cuts a quad's corners, lower left first, to the share `fill` of a quarter turn about `corner`; false when
        /// nothing of it is left.
        static bool radial_cut(SpriteMesh::Corners& xy, SpriteMesh::Corners& uv, float fill, bool invert, int corner) {
            return SpriteMesh::CutRadially(xy, uv, fill, invert, corner);
        }
        static void radial_cut(SpriteMesh::Corners& points, float cos, float sin, bool invert, int corner) {
            SpriteMesh::CutCorners(points, cos, sin, invert, corner);
        }
    };

    Type type() const { return m_Type; }
    void setType(Type type) { SetMeshSetting(m_Type, type); }
    bool preserveAspect() const { return m_PreserveAspect; }
    void setPreserveAspect(bool preserve) { SetMeshSetting(m_PreserveAspect, preserve); }
    bool fillCenter() const { return m_FillCenter; }
    void setFillCenter(bool fill) { SetMeshSetting(m_FillCenter, fill); }
    FillMethod fillMethod() const { return m_FillMethod; }
    /// Another method starts again from origin 0.
    void setFillMethod(FillMethod method);
    /// Kept within [0, 1]; NaN is 0. A change of less than 0.0001 from the stored value is ignored.
    float fillAmount() const { return m_FillAmount; }
    void setFillAmount(float amount);
    /// A whole fill of a bordered sprite is drawn sliced.
    bool fillSlice() const { return m_FillSlice; }
    void setFillSlice(bool slice) { SetMeshSetting(m_FillSlice, slice); }
    /// Whether a partial linear fill keeps the sprite's borders at their size.
    FillType fillType() const { return m_FillType; }
    void setFillType(FillType type) { SetMeshSetting(m_FillType, type); }
    bool fillClockwise() const { return m_FillClockwise; }
    void setFillClockwise(bool clockwise) { SetMeshSetting(m_FillClockwise, clockwise); }
    /// Linear fills start at the right or the top for 1, else at the left or the bottom; radial ones take 0 to 3 and
    /// draw nothing for another.
    int32_t fillOrigin() const { return m_FillOrigin; }
    void setFillOrigin(int32_t origin) { SetMeshSetting(m_FillOrigin, origin); }
    /// The least alpha of the sprite's texture that a pointer hits: 0 or less hits everywhere, above 1 nowhere.
    float alphaHitTestMinimumThreshold() const { return _alphaHitTestMinimumThreshold; }
    void setAlphaHitTestMinimumThreshold(float threshold) { _alphaHitTestMinimumThreshold = threshold; }

    /// Puts right what a stored image may hold: an origin outside its method's range becomes 0 and the amount is
    /// clamped. Run when it wakes, after its settings are in.
    void OnAfterDeserialize();
    void OnBeforeSerialize() {}

    /// With a threshold, a point counts where the sprite's alpha there is at least that. A texture that cannot be read
    /// logs an error and counts as a hit.
    bool AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const override;

protected:
    ImageBase() = default;

    void OnWake() override;
    /// Without a sprite, the rectangle in the graphic's colour; else by `type`. Another type throws
    /// `OutOfRangeError`.
    void FillMesh(VertexStream& stream) override;

    void GenerateSimpleSprite(VertexStream& stream, bool preserveAspect) const;
    void GenerateSlicedSprite(VertexStream& stream) const { imagedraw_slice::Fill(stream, this); }
    void GenerateTiledSprite(VertexStream& stream) const { imagedraw_tile::Fill(stream, this); }
    void GenerateFilledSprite(VertexStream& stream, bool preserveAspect) const {
        imagedraw_fill::Fill(stream, this, preserveAspect);
    }

private:
    friend struct UiImageRegistration;

    SpriteStyle Style() const;
    /// A point from the rectangle's lower-left corner, in the sprite's pixels.
    Vector2 map_coordinate(Vector2 p, const Rect& r) const;

    Type m_Type = Type::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1;
    bool m_FillSlice = false;
    FillType m_FillType = FillType::Simple;
    bool m_FillClockwise = true;
    int32_t m_FillOrigin = 0;
    float _alphaHitTestMinimumThreshold = 0;
};

}  // namespace keln
