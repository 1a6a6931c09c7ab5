/*
 * Turns a sprite into a grid of separate quads and feeds a shader the values that move them.
 * Setters only mark what is stale: `_dirty` asks for new cell lists, and the canvas later calls
 * UpdateGeometry and UpdateMaterial. The cell lists are kept between geometry updates, so an
 * update without `_dirty` uploads the old cells again. Progress, colours and distance travel
 * through the material alone, so animating them needs no new mesh.
 */
#include "framework/ui/effects/pixel_disper_image.h"

#include <fmt/format.h>

#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/ui/images/image_core.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/screen_space.h"
#include "platform/core/log.h"
#include "platform/core/numeric.h"
#include "platform/graphics/mesh.h"

namespace keln {
namespace {

constexpr char kMaterialName[] = "__PIXEL_DISPER_MATERIAL__";

/// The engine's one mesh for graphics that build theirs as lists; the canvas renderer copies it.
Mesh& WorkerMesh() {
    static Ref<Mesh> mesh;
    if (!mesh) mesh = Create<Mesh>();
    return *mesh;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void PixelDisperImage_Dll::setSprite(Ref<Sprite> sprite) {
    if (SameSprite(_sprite, sprite)) return;
    _sprite = sprite;
    _dirty = true;
    SetAllDirty();
}

void PixelDisperImage_Dll::setPreserveAspect(bool preserve) {
    // `std::exchange` stores the new value and yields the old one, so an unchanged value costs no
    // rebuild.
    if (std::exchange(_preserveAspect, preserve) == preserve) return;
    _dirty = true;
    SetVerticesDirty();
}

Ref<Material> PixelDisperImage_Dll::material() const { return _material ? _material : MaskableGraphic::material(); }

Ref<Texture> PixelDisperImage_Dll::mainTexture() const {
    return _sprite ? Ref<Texture>(_sprite->texture()) : MaskableGraphic::mainTexture();
}

// A sprite of 200 pixels a unit on a canvas with a reference of 100 gives 2, so a texture 512
// pixels wide prefers a width of 256.
float PixelDisperImage_Dll::PixelsPerUnit() const {
    const Ref<Canvas> owner = canvas();
    return (_sprite ? _sprite->pixelsPerUnit() : 100) / (owner ? owner->referencePixelsPerUnit() : 100);
}

float PixelDisperImage_Dll::preferredWidth() const {
    return _sprite && _sprite->texture() ? static_cast<float>(_sprite->texture()->width()) / PixelsPerUnit() : 0;
}

float PixelDisperImage_Dll::preferredHeight() const {
    return _sprite && _sprite->texture() ? static_cast<float>(_sprite->texture()->height()) / PixelsPerUnit() : 0;
}

bool PixelDisperImage_Dll::AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const {
    return !_sprite || ScreenToLocal(*rectTransform(), screenPoint, camera).has_value();
}

void PixelDisperImage_Dll::OnWake() {
    MaskableGraphic::OnWake();
    // Makes the first geometry update build the cells even if no setter has run.
    _dirty = true;
    if (const Ref<Canvas> owner = canvas()) {
        // The cell places in `_uvs1` reach the shader only if the canvas passes the Uv1 channel
        // on.
        owner->additionalShaderChannels = ShaderChannels::Uv1 | ShaderChannels::Uv2;
    }
}

void PixelDisperImage_Dll::OnDestroy() {
    MaskableGraphic::OnDestroy();
    // The material was created by this component, which therefore has to destroy it.
    if (_material) SceneObjectUtils::DestroyImmediate(_material);
}

void PixelDisperImage_Dll::UpdateMaterial() {
    if (_sprite) {
        // Made once and then kept when the sprite changes; only its textures and values are set
        // again.
        if (!_material && shader) {
            _material = Create<Material>(shader);
            _material->setName(kMaterialName);
        }
        if (_material) {
            _material->SetTexture("_MainTex", _sprite->texture());
            const Ref<PixelTexture> alpha = _sprite->alphaTexture();
            if (alpha) _material->SetTexture("_AlphaTex", alpha);
            // A sprite without an alpha texture leaves the last "_AlphaTex" in place, and the
            // keyword alone tells the shader which case holds.
            _material->SetKeyword("SPRITE_ETC1", alpha != nullptr);
            _material->SetTexture("_Mask", mask);
            _material->SetTexture("_Gradient", gradient);
            UpdateValues();
        }
    }
    if (!_sprite) {
        canvasRenderer()->alphaTexture = nullptr;
    } else if (_sprite->alphaTexture()) {
        canvasRenderer()->alphaTexture = _sprite->alphaTexture();
    }
    // Runs last, when `material()` already returns the material made above.
    MaskableGraphic::UpdateMaterial();
}

void PixelDisperImage_Dll::UpdateValues() {
    // An animation step can come before the first material update, when there is nothing to write
    // to yet.
    if (!_material) return;
    _material->SetFloat("_Ratio", ratio);
    // The vertices carry no colour, so the graphic's tint is multiplied into both ends of the fade
    // here.
    _material->SetColor("_Color", Times(beginColor, color()));
    _material->SetColor("_DstColor", Times(endColor, color()));
    _material->SetVector("_Distance", {distance.x, distance.y, 0, 0});
}

// Needs a sprite, which BuildCells checks for before calling.
Vector4 PixelDisperImage_Dll::TargetRect() const {
    const Vector4 padding = _sprite->padding();
    const Vector2 size = _sprite->rect().size();
    const float w = static_cast<float>(RoundToInt(size.x));
    const float h = static_cast<float>(RoundToInt(size.y));
    Rect r = GetPixelAdjustedRect();
    if (_preserveAspect && w * w + h * h > 0) {
        const float aspect = size.x / size.y;
        const Vector2 pivot = rectTransform()->pivot();
        // A 200 by 100 sprite in a 100 by 100 rectangle has aspect 2 against 1: the height shrinks
        // to 50, and a pivot of 0.5 moves y up by 25.
        if (aspect > r.width / r.height) {
            const float old = r.height;
            r.height = r.width / aspect;
            r.y += (old - r.height) * pivot.y;
        } else {
            const float old = r.width;
            r.width = aspect * r.height;
            r.x += (old - r.width) * pivot.x;
        }
    }
    // Insets the rectangle by the padding's share of the sprite: left 10 and right 20 of 100
    // pixels, in a rectangle 200 wide from 0, give 20 to 160.
    return {r.x + r.width * padding.x / w, r.y + r.height * padding.y / h, r.x + r.width * (w - padding.z) / w,
            r.y + r.height * (h - padding.w) / h};
}

void PixelDisperImage_Dll::BuildCells() {
    // Cleared before the early returns, so a grid that is refused is not tried again, nor its
    // error logged again, until something marks it dirty.
    _dirty = false;
    _vertices.clear();
    _uvs0.clear();
    _uvs1.clear();
    _indices.clear();
    if (!_sprite) return;

    const Vector4 uv = _sprite->outerUv();
    const Vector4 target = TargetRect();
    const int32_t px = SaturatingCast<int32_t>(pixels.x);
    const int32_t py = SaturatingCast<int32_t>(pixels.y);
    if (px == 0 || py == 0) return;
    const Vector2 size = _sprite->rect().size();
    // The fraction is dropped and the cells stretch to fill the rectangle: 65 pixels in cells of 2
    // give 32 columns of about 2.03 pixels each.
    const int64_t columns = SaturatingCast<int32_t>(size.x / static_cast<float>(px));
    const int64_t rows = SaturatingCast<int32_t>(size.y / static_cast<float>(py));
    // The product is taken in 64 bits, so two large counts cannot overflow. 256 by 128 pixels in
    // cells of 2 by 2 make 8192 cells and pass; 512 by 256 make 32768 and are refused.
    if (columns * rows > kMaxCells) {
        Log::Error(fmt::format("mesh overside :{}", columns * rows), this);
        return;
    }
    if (rows < 1 || columns < 1) return;

    const float cw = (target.z - target.x) / static_cast<float>(columns);
    const float ch = (target.w - target.y) / static_cast<float>(rows);
    const float du = (uv.z - uv.x) / static_cast<float>(columns);
    const float dv = (uv.w - uv.y) / static_cast<float>(rows);
    for (int32_t j = 0; j < rows; ++j) {
        for (int32_t i = 0; i < columns; ++i) {
            // Neighbouring cells compute their common edge with the same expression, so no gap
            // opens between them.
            const float x0 = target.x + cw * i, x1 = target.x + cw * (i + 1);
            const float y0 = target.y + ch * j, y1 = target.y + ch * (j + 1);
            _vertices.insert(_vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
            const float u0 = uv.x + du * i, u1 = uv.x + du * (i + 1);
            const float v0 = uv.y + dv * j, v1 = uv.y + dv * (j + 1);
            _uvs0.insert(_uvs0.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
            // The four vertices share one place, so the shader can treat the cell as a unit. Four
            // columns give 0, 0.25, 0.5 and 0.75, never 1.
            const Vector2 place(static_cast<float>(i) / static_cast<float>(columns),
                                static_cast<float>(j) / static_cast<float>(rows));
            _uvs1.insert(_uvs1.end(), {place, place, place, place});
            // With 128 columns, cell 3 of row 1 is number 131, so its vertices start at 524.
            const int32_t b = static_cast<int32_t>(4 * (j * columns + i));
            _indices.insert(_indices.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
        }
    }
}

void PixelDisperImage_Dll::UpdateGeometry() {
    if (_dirty) BuildCells();
    // An empty mesh leaves the renderer its material, so that a later mesh alone shows again.
    Mesh& mesh = WorkerMesh();
    // The mesh is shared, and may still hold the cells of another graphic.
    mesh.Clear();
    if (!_vertices.empty()) {
        mesh.SetVertices(_vertices);
        mesh.SetUvs(0, _uvs0);
        mesh.SetUvs(1, _uvs1);
        mesh.SetTriangles(_indices);
    }
    canvasRenderer()->SetMesh(mesh);
}

}  // namespace keln
