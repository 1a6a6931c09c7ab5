/*
 * Turns a text into glyph quads for a scene canvas and plays its object's animation. The setters
 * store a value and mark the graphic dirty only when it changes. `PopupMesh` cuts the text with
 * `Symbols`, looks each symbol up in the sprite collection, sets the glyphs it finds side by side
 * and appends them after the vertices the helper already holds. `Play` starts `PlayOnce` as a
 * routine, which relies on the animation and clip fetched by `OnEnable`.
 */
#include "framework/ui/scene/text3d.h"

#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/math/rect_math.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/scene/transform.h"

namespace keln {
namespace {

/// Shared by every scan, and emptied at the start of each.
std::string& builder() {
    static std::string text;
    return text;
}

/// The length of the UTF-8 sequence that starts with `lead`; 1 for a stray byte.
size_t SequenceLength(unsigned char lead) {
    // Tested from the highest bound down, since a larger lead passes the lower bounds too: 0xE4
    // gives 3, and a continuation byte such as 0x9F gives 1.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::vector<std::string> Text3D_Dll::Symbols(std::string_view text) {
    std::vector<std::string> symbols;
    std::string& name = builder();
    // An unclosed bracket leaves its letters in the shared string, and they would otherwise open
    // the first name of the next scan.
    name.clear();
    // "a[b[c]d]" gives "a" and "bcd": inner brackets are dropped, and only the outermost closing
    // one ends the name. A name that is never closed is not returned.
    int32_t depth = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        const std::string_view character = text.substr(at, length);
        at += length;
        if (character == "[") {
            ++depth;
        } else if (character == "]") {
            if (depth == 1) {
                symbols.push_back(name);
                name.clear();
            }
            --depth;
        } else if (depth == 0) {
            // A character outside the basic plane is two UTF-16 units, neither of which names a glyph.
            if (length < 4) symbols.emplace_back(character);
        } else {
            name += character;
        }
    }
    return symbols;
}

void Text3D_Dll::setSpriteCollection(Ref<SpriteCollection_Dll> collection) {
    if (std::exchange(_spriteCollection, collection) != collection) SetDirty();
}

void Text3D_Dll::setText(std::string text) {
    if (_text == text) return;
    _text = std::move(text);
    SetDirty();
}

void Text3D_Dll::setSize(float size) {
    if (std::exchange(_size, size) != size) SetDirty();
}

void Text3D_Dll::setColor(Color color) {
    // A change shorter than 0.00001 is not even stored, so the small steps of a slow fade add up
    // against the last colour kept until they get through.
    if ((_color.ToVector4() - color.ToVector4()).sqrMagnitude() < 1e-10f) return;
    _color = color;
    SetDirty();
}

Ref<Texture> Text3D_Dll::mainTexture() const {
    return _spriteCollection ? _spriteCollection->mainTexture() : Ref<Texture>();
}

Ref<Texture> Text3D_Dll::alphaTexture() const {
    return _spriteCollection ? _spriteCollection->alphaTexture() : Ref<Texture>();
}

void Text3D_Dll::PopupMesh(SceneVertexHelper& helper) {
    if (_text.empty() || !_spriteCollection) return;
    const std::shared_ptr<std::vector<std::shared_ptr<SpriteInfo>>> glyphs =
        ListPool<std::shared_ptr<SpriteInfo>>::Get();
    for (const std::string& symbol : Symbols(_text)) {
        std::shared_ptr<SpriteInfo> info;
        if (_spriteCollection->TryGetInfo(symbol, info) && info) glyphs->push_back(std::move(info));
    }
    const size_t n = glyphs->size();
    // Read before anything is appended, because indices count from the start of the helper's
    // stream. With 8 vertices present, glyph 1 starts at 12 and gets 12, 13, 14, 12, 14, 15.
    const int32_t b = helper.numVertics();
    const Vector3 anchor = transform()->TransformPoint(Vector3());
    std::vector<Vector3> positions(4 * n, anchor);
    std::vector<Vector2> uvs(4 * n);
    std::vector<Vector2> offsets(4 * n);
    std::vector<Vector4> colors(4 * n, _color.ToVector4());
    std::vector<int32_t> indices(6 * n);

    Rect bounds{};
    for (size_t k = 0; k < n; ++k) {
        SpriteInfo& glyph = *(*glyphs)[k];
        // A glyph starts at the right edge of the line so far: widths 20 and 30 span 0 to 20 and
        // 20 to 50.
        const Rect r{bounds.xMax(), 0, glyph.rect.width, glyph.rect.height};
        bounds = RectMath2F::Union(bounds, r);
        const std::array<Vector2, 4>& corners = glyph.uv();
        std::copy(corners.begin(), corners.end(), uvs.begin() + static_cast<ptrdiff_t>(4 * k));
        // The corner order has to match that of `glyph.uv()`, copied to the same four slots.
        offsets[4 * k] = {r.x, r.y};
        offsets[4 * k + 1] = {r.xMax(), r.y};
        offsets[4 * k + 2] = {r.xMax(), r.yMax()};
        offsets[4 * k + 3] = {r.x, r.yMax()};
        const int32_t first = b + static_cast<int32_t>(4 * k);
        const int32_t quad[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        std::copy(std::begin(quad), std::end(quad), indices.begin() + static_cast<ptrdiff_t>(6 * k));
    }
    ListPool<std::shared_ptr<SpriteInfo>>::Release(glyphs);

    const Vector2 c = bounds.center();
    for (Vector2& offset : offsets) offset = {_size * (offset.x - c.x) * 0.001f, _size * (c.y - offset.y) * 0.001f};

    helper.AddPosition(positions);
    helper.AddUVs(uvs);
    helper.AddUVs2(offsets);
    helper.AddColors(colors);
    helper.AddTriangle(indices);
}

void Text3D_Dll::OnEnable() {
    if (!_anim) {
        _anim = GetComponent<Animation>();
        // Without an animation there is nothing to play, and nothing to take a clip from.
        if (_anim) {
            _clip = _anim->clip;
            if (_clip) _clip->legacy = true;
        }
    }
    SceneGraphic::OnEnable();
}

void Text3D_Dll::Play() { StartRoutine(PlayOnce()); }

Routine Text3D_Dll::PlayOnce() {
    _isPlaying = false;
    if (!_anim) co_return;
    _anim->setWrapMode(AnimationWrapMode::Once);
    _anim->Play();
    const std::shared_ptr<AnimationState> state = _clip ? _anim->GetState(_clip->name()) : nullptr;
    if (!state) {
        GlobalLogger::Log("no state");
        co_return;
    }
    bool started = false;
    while (true) {
        // Set again on each step, because another play running beside this one clears the flag
        // when it starts and when it ends.
        _isPlaying = true;
        const float time = state->normalizedTime();
        if (time > 0) started = true;
        // Time 0 can mean not yet begun or already rewound, so it ends the play only after a
        // positive time was seen: 0, 0.4, 0 stops at the third step, and so does 0, 0.4, 0.995.
        if (started && (time > 0.99f || time == 0)) break;
        co_yield Wait::Frame();
    }
    _isPlaying = false;
}

}  // namespace keln
