/*
 * Steps a particle system by hand and redraws its particles as canvas quads. SetUp takes the
 * system, its material and texture, and caches the sheet's tile layout. Once a frame Simulate
 * advances the system, marks the graphic dirty and checks the material; FillMesh later reads the
 * particles back and writes a quad for each. Setting `_system` to null before calling SetUp is
 * what forces a full set-up, and while it stays null both stepping and drawing do nothing.
 */
#include "framework/ui/effects/ui_particle_system.h"

#include <cmath>
#include <numbers>

#include "framework/ui/images/image_core.h"
#include "platform/canvas/canvas.h"
#include "platform/core/error.h"
#include "platform/core/numeric.h"
#include "platform/device/frame_time.h"

namespace keln {
namespace {

/// The fraction of `t` past its whole part, except that the second cycle shows its last moment throughout.
float Wrap(float t) {
    const float whole = std::floor(t);
    // With one cycle, a particle at the end of its life gives t = 1, which would wrap round to the
    // first frame. 0.999 keeps it on the last: of 16 frames, 15.98 rounds down to 15.
    return std::abs(whole - 1) < 0.001f ? 0.999f : t - whole;
}

// In C++ the remainder takes the sign of the dividend: -1 % 16 is -1, which becomes 15 here. The
// modulus must be positive.
int64_t PositiveModulo(int64_t value, int64_t modulus) {
    const int64_t rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

}  // namespace

// Scratch space shared by all instances and refilled for each particle; this relies on drawing
// from one thread.
std::array<UiVertex, 4> UIParticleSystem_Dll::s_quad{};

Ref<Texture> UIParticleSystem_Dll::mainTexture() const {
    return _currentTexture ? _currentTexture : MaskableGraphic::mainTexture();
}

void UIParticleSystem_Dll::OnWake() {
    MaskableGraphic::OnWake();
    raycastTarget = false;
    if (!SetUp()) setEnabled(false);
}

bool UIParticleSystem_Dll::SetUp() {
    if (!_transform) _transform = transform();
    if (!_system) {
        _system = GetComponent<ParticleSystem>();
        if (!_system) return false;
        MainModule& settings = _system->main;
        // Only ever lowers the system's own limit; a smaller one set on the system stays.
        if (maxParticleCount < settings.maxParticles) settings.maxParticles = maxParticleCount;
        if (const Ref<ParticleSystemRenderer> own = GetComponent<ParticleSystemRenderer>()) {
            own->setEnabled(false);
            own->sharedMaterials.clear();
        }
        _currentMaterial = material();
        if (_currentMaterial && _currentMaterial->HasProperty(kMainTextureProperty)) {
            _currentTexture = _currentMaterial->mainTexture();
            if (!_currentTexture) _currentTexture = PixelTexture::White();
            // Writes the white fallback back into the material. Otherwise CheckMaterial would find
            // its texture different from `_currentTexture` after each step and set everything up
            // again.
            _currentMaterial->setMainTexture(_currentTexture);
        }
        setMaterial(_currentMaterial);
        if (settings.scalingMode != ScalingMode::Hierarchy) settings.scalingMode = ScalingMode::Hierarchy;
        // Sized to the limit just settled, as FillMesh reads the live particles into this buffer.
        _particles.assign(static_cast<size_t>(std::max(settings.maxParticles, 0)), Particle());
    } else if (_particles.empty()) {
        _particles.assign(static_cast<size_t>(std::max(_system->main.maxParticles, 0)), Particle());
    }

    _imageUV = {0, 0, 1, 1};
    const TextureSheetAnimationModule& sheet = _system->textureSheetAnimation;
    if (sheet.enabled) {
        // Multiplied in 64 bits and then clamped, because two large tile counts can exceed 32
        // bits.
        const int64_t frames = static_cast<int64_t>(sheet.numTilesX) * sheet.numTilesY;
        _textureSheetAnimationFrames = static_cast<int32_t>(std::clamp<int64_t>(frames, INT32_MIN, INT32_MAX));
        // A sheet of 4 by 2 tiles gives (0.25, 0.5). A count of zero gives infinity, but FrameOf
        // returns the whole texture before using it.
        _textureSheetAnimationFrameSize = {1.0f / static_cast<float>(sheet.numTilesX),
                                           1.0f / static_cast<float>(sheet.numTilesY)};
    } else {
        _textureSheetAnimationFrames = 0;
        _textureSheetAnimationFrameSize = {};
    }
    return true;
}

void UIParticleSystem_Dll::OnUpdate() {
    if (!fixedTime) Simulate();
}

// `fixedTime` picks one of the two phases, so the system is stepped once a frame, not twice.
void UIParticleSystem_Dll::OnLateUpdate() {
    if (fixedTime) Simulate();
    // Catches a material that was replaced as a whole; CheckMaterial looks for a new texture or
    // shader.
    if (material() != _currentMaterial) {
        _system = nullptr;
        SetUp();
    }
}

void UIParticleSystem_Dll::Simulate() {
    if (!_system) return;
    _system->Simulate(Time::unscaledDeltaTime(), false, false, true);
    SetAllDirty();
    CheckMaterial();
}

void UIParticleSystem_Dll::CheckMaterial() {
    const Ref<Material> now = material();
    // The texture can be swapped inside the same material object, which comparing the materials
    // would not show.
    const bool textureChanged = _currentMaterial && _currentMaterial->mainTexture() != _currentTexture;
    const bool shaderChanged = !textureChanged && now && _currentMaterial && now->shader != _currentMaterial->shader;
    if (textureChanged || shaderChanged) {
        _system = nullptr;
        SetUp();
    }
}

Vector4 UIParticleSystem_Dll::FrameOf(const Particle& particle) const {
    const TextureSheetAnimationModule& sheet = _system->textureSheetAnimation;
    // A sheet with no tiles has no frames to pick from.
    if (!sheet.enabled || _textureSheetAnimationFrames <= 0 || sheet.numTilesX <= 0) return _imageUV;

    // Despite the name this is the share of life still left: 1 at birth, 0 at death. With 1 second
    // left of 4 it is 0.25, and h, the age, is 0.75.
    const float lived = particle.remainingLifetime / particle.startLifetime;
    float h = 1 - lived;
    const MinMaxCurve& frameOverTime = sheet.frameOverTime;
    if (frameOverTime.mode == CurveMode::TwoCurves) {
        // Of two curves only the lower one is read, so no random choice between them is made.
        h = frameOverTime.curveMin.Evaluate(h);
    } else if (frameOverTime.mode == CurveMode::Curve) {
        h = frameOverTime.curve.Evaluate(h);
    } else if (frameOverTime.constant > 0) {
        h = frameOverTime.constant - lived;
    }
    const float p = Wrap(h * static_cast<float>(sheet.cycleCount));

    const int64_t frames = _textureSheetAnimationFrames;
    const int64_t across = sheet.numTilesX;
    int64_t frame = 0;
    switch (sheet.animation) {
        case SheetAnimation::WholeSheet:
            // With 16 frames, p = 0.75 picks frame 12. On a sheet of 4 by 4 that is column 0 of
            // row 3, so the rectangle is 0, 0.75, 0.25, 1.
            frame = FloorToInt(p * static_cast<float>(frames));
            break;
        case SheetAnimation::SingleRow:
            // Row 2 of a sheet 4 across, at p = 0.5, gives 2 + 8 = frame 10.
            frame = FloorToInt(p * static_cast<float>(across)) + static_cast<int64_t>(sheet.rowIndex) * across;
            break;
        default:
            throw OutOfRangeError("Specified argument was out of the range of valid values. (Parameter 'animation')");
    }
    // A row index outside the sheet can lead out of range; this wraps the frame back into it.
    frame = PositiveModulo(frame, frames);
    const Vector2 size = _textureSheetAnimationFrameSize;
    const float left = static_cast<float>(frame % across) * size.x;
    const float bottom = static_cast<float>(frame / across) * size.y;
    return {left, bottom, left + size.x, bottom + size.y};
}

void UIParticleSystem_Dll::FillMesh(VertexStream& stream) {
    if (!isActiveAndEnabled() || !_system) return;
    const int32_t count = _system->GetParticles(_particles);
    if (count < 1) return;

    const MainModule& settings = _system->main;
    const bool local = settings.simulationSpace == SimulationSpace::Local;
    // Particles simulated in local space are already in this object's coordinates; others are
    // brought there from world space.
    const Matrix4x4 toLocal = local ? Matrix4x4::kIdentity : _transform->worldToLocalMatrix();
    const Ref<Canvas> owner = canvas();
    // SetUp puts the system in hierarchy scaling, so this is 1 unless the mode has been changed to
    // shape since.
    const float scale = settings.scalingMode == ScalingMode::Shape && owner ? owner->scaleFactor() : 1;
    RequireRoomForQuads(count);

    for (int32_t i = 0; i < count; ++i) {
        const Particle& particle = _particles[i];
        const Vector3 at = local ? particle.position : toLocal.MultiplyPoint3x4(particle.position);
        const Vector2 centre = Vector2(at.x, at.y) / scale;
        Vector2 half;
        if (settings.startSize3D) {
            const Vector3 size = particle.GetCurrentSize3D(*_system);
            half = {size.x * 0.5f, size.y * 0.5f};
        } else {
            const float size = particle.GetCurrentSize(*_system) * 0.5f;
            half = {size, size};
        }
        Vector4 uv = FrameOf(particle);
        if (uvStartAtBottom) {
            // Flips both edges: 0.75 and 1 become 0.25 and 0.
            uv.y = 1 - uv.y;
            uv.w = 1 - uv.w;
        }

        // Degrees to radians, with the sign turned so that a positive rotation runs clockwise: at
        // 90 the quad's right side points down.
        const float theta = -particle.rotation * std::numbers::pi_v<float> / 180;
        Vector2 lowerLeft, upperLeft, upperRight, lowerRight;
        // An almost upright quad skips the sines and cosines.
        if (std::abs(theta) < 0.0001f) {
            lowerLeft = centre - half;
            upperLeft = {centre.x - half.x, centre.y + half.y};
            upperRight = centre + half;
            lowerRight = {centre.x + half.x, centre.y - half.y};
        } else {
            const Vector2 right(half.x * std::cos(theta), half.x * std::sin(theta));
            const Vector2 up(-half.y * std::sin(theta), half.y * std::cos(theta));
            lowerLeft = centre - right - up;
            upperLeft = centre - right + up;
            upperRight = centre + right + up;
            lowerRight = centre + right - up;
        }
        const Color32 tint(particle.GetCurrentColor(*_system));
        // Positions and texture corners go round in the same order, from lower left through upper
        // left; changing one without the other would twist the image.
        const std::array<std::pair<Vector2, Vector2>, 4> corners{{{lowerLeft, {uv.x, uv.y}},
                                                                  {upperLeft, {uv.x, uv.w}},
                                                                  {upperRight, {uv.z, uv.w}},
                                                                  {lowerRight, {uv.z, uv.y}}}};
        for (size_t k = 0; k < 4; ++k) {
            s_quad[k].position = Vector3(corners[k].first.x, corners[k].first.y, 0);
            s_quad[k].color = tint;
            s_quad[k].uv0 = Vector4(corners[k].second.x, corners[k].second.y, 0, 0);
        }
        stream.AddQuad(s_quad);
    }
}

}  // namespace keln
