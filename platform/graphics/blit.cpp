/*
 * Draws one texture into another, or copies a rectangle between them, on the graphics device where
 * that can be done and in main memory otherwise. The device path turns either request into a
 * single textured quad in a pass of its own. The memory path gathers source pixels into a Bitmap
 * or samples them directly, then writes them to the target's pixels. Arguments are checked before
 * a path is chosen, so a bad call fails alike with and without a device.
 */
#include "platform/graphics/blit.h"

#include "platform/core/error.h"
#include "platform/core/scope_exit.h"
#include "platform/graphics/built_in_shaders.h"

namespace platform {

/// The work on pixels in main memory, which takes no notice of whether they are readable.
class SoftwareBlit {
public:
    static Bitmap Read(const Texture& source, PixelRect region) {
        if (const auto* pixels = dynamic_cast<const PixelTexture*>(&source)) {
            return Gather(region, [&](int32_t x, int32_t y) { return pixels->Load(x, y); });
        }
        // Any other kind of texture is read back whole, so even a small region costs as much as
        // the full picture.
        const Bitmap whole = source.ReadPixels();
        return Gather(region, [&](int32_t x, int32_t y) { return whole.at(x, y); });
    }

    // The caller must have checked that the picture fits, and the target must be a PixelTexture or
    // a RenderTexture, because the second cast is unchecked.
    static void Write(const Bitmap& picture, Texture& target, int32_t left, int32_t bottom) {
        auto* pixels = dynamic_cast<PixelTexture*>(&target);
        Bitmap* drawn = pixels ? nullptr : &PictureOf(static_cast<RenderTexture&>(target));
        ForEachPixel({0, 0, picture.width(), picture.height()}, [&](int32_t x, int32_t y) {
            if (pixels) return pixels->Store(left + x, bottom + y, picture.at(x, y));
            drawn->at(left + x, bottom + y) = picture.at(x, y);
        });
        // Once, after the last pixel is stored, which is why callers of CopyRegion need no
        // `Apply`.
        if (pixels) pixels->Apply();
    }

    // Goes over the target's pixels and looks up the source for each, so stretching leaves no
    // holes. Pixels outside `area` keep what they had.
    static void Stretch(const PixelTexture& source, RenderTexture& target, Rect area) {
        Bitmap& picture = PictureOf(target);
        ForEachPixel({0, 0, target.width(), target.height()}, [&](int32_t x, int32_t y) {
            // The half takes the pixel's centre. On a target 4 wide with area.x = 0.5 and
            // area.width = 0.5, pixel 2 gives (0.625 - 0.5) / 0.5 = 0.25, while pixel 1 gives
            // -0.25 and is left alone.
            const float u = ((x + 0.5f) / target.size().x - area.x) / area.width;
            const float v = ((y + 0.5f) / target.size().y - area.y) / area.height;
            if (Blit::kWholeTarget.Contains({u, v})) picture.at(x, y) = Color32(source.Sample(u, v, source.filterMode));
        });
    }

private:
    static void ForEachPixel(PixelRect region, const auto& visit) {
        for (int32_t y = region.y; y < region.y + region.height; ++y) {
            for (int32_t x = region.x; x < region.x + region.width; ++x) visit(x, y);
        }
    }

    // `load` gets coordinates of the source, and the result is counted from the region's own
    // corner. The region must not be empty, since the Bitmap constructor throws for a side of 0.
    static Bitmap Gather(PixelRect region, const auto& load) {
        Bitmap picture(region.width, region.height);
        ForEachPixel(region, [&](int32_t x, int32_t y) { picture.at(x - region.x, y - region.y) = load(x, y); });
        return picture;
    }

    // A render texture gets its picture in main memory on first use, and later calls go on with
    // the same one.
    static Bitmap& PictureOf(RenderTexture& target) {
        if (!target.picture_) target.picture_.emplace(target.width(), target.height());
        return *target.picture_;
    }
};

namespace Blit {
namespace {

constexpr Rect kWholeSource{0, 0, 1, 1};

// In a 64 by 64 texture, the region {16, 0, 16, 32} becomes {0.25, 0, 0.25, 0.5}.
Rect InFractions(PixelRect region, const Texture& texture) {
    const Vector2 size = texture.size();
    return {region.x / size.x, region.y / size.y, region.width / size.x, region.height / size.y};
}

void DrawQuad(GraphicsDevice& device, const DrawState& state, int32_t shaderPass, Rect uv, const RenderTexture& target,
              Rect area) {
    constexpr Color32 kWhite(255, 255, 255);
    const Vertex corners[] = {{{area.x, area.y, 0}, kWhite, uv.min()},
                              {{area.x, area.yMax(), 0}, kWhite, {uv.x, uv.yMax()}},
                              {{area.xMax(), area.yMax(), 0}, kWhite, uv.max()},
                              {{area.xMax(), area.y, 0}, kWhite, {uv.xMax(), uv.y}}};
    const uint32_t triangles[] = {0, 1, 2, 2, 3, 0};
    const DrawBatch quad{.geometry = {.vertices = corners, .indices = triangles}, .state = state};
    // The projection maps the unit square onto the whole target, so `area` can serve directly as
    // vertex positions. The batch and its geometry are locals that are only viewed here, so the
    // device must be done with them when Draw returns.
    device.Draw({.target = &target,
                 .usesDepth = false,
                 .projection = Matrix4x4::Orthographic(0, 1, 0, 1, -1, 1),
                 .batches = {&quad, 1},
                 .shaderPass = shaderPass});
}

/// Lends `use` a copy of the region that is in main memory and is sampled as `source` is.
void WithCopyOf(const Texture& source, PixelRect region, const auto& use) {
    const Ref<PixelTexture> copy = Create<PixelTexture>(SoftwareBlit::Read(source, region));
    // Destroys the copy even if `use` throws, so `use` must not keep it.
    const ScopeExit discard([&] { DestroyImmediate(copy); });
    copy->wrapMode = source.wrapMode;
    copy->filterMode = source.filterMode;
    use(copy);
}

}  // namespace

void Draw(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material, int32_t shaderPass, Rect area) {
    if (&*source == &*target) throw ArgumentError("A texture cannot be drawn into itself");
    const Ref<Material> used = material ? material : BuiltInShaders::CopyMaterial();
    // A pass that is not there is the caller's fault with or without a device.
    used->StateOf(shaderPass == RenderPass::kEveryShaderPass ? 0 : shaderPass);

    if (GraphicsDevice* device = GraphicsDevice::Installed()) {
        return DrawQuad(*device, {.material = used, .texture = source}, shaderPass, kWholeSource, *target, area);
    }
    // A material's shader cannot run in main memory, so the target stays as it was.
    if (material) return;
    const auto stretch = [&](Ref<PixelTexture> pixels) { SoftwareBlit::Stretch(*pixels, *target, area); };
    if (const Ref<PixelTexture> pixels = source.As<PixelTexture>()) return stretch(pixels);
    WithCopyOf(*source, {0, 0, source->width(), source->height()}, stretch);
}

void CopyRegion(Ref<Texture> source, PixelRect region, Ref<Texture> target, int32_t x, int32_t y) {
    const PixelRect landing{x, y, region.width, region.height};
    // Both checks come before the return for empty regions, so an empty region out of range still
    // throws.
    region.RequireWithin(source->width(), source->height());
    landing.RequireWithin(target->width(), target->height());
    if (region.pixelCount() == 0) return;

    GraphicsDevice* device = GraphicsDevice::Installed();
    const Ref<RenderTexture> drawnTarget = target.As<RenderTexture>();
    // Read finishes its own Bitmap before Write begins, so overlapping regions of one texture copy
    // correctly.
    if (!device || !drawnTarget) return SoftwareBlit::Write(SoftwareBlit::Read(*source, region), *target, x, y);

    const auto draw = [&](Ref<Texture> texture, Rect uv) {
        DrawQuad(*device, {.material = BuiltInShaders::CopyMaterial(), .texture = texture}, 0, uv, *drawnTarget,
                 InFractions(landing, *target));
    };
    // Within one texture the quad would sample what it is drawing over, so the region is copied
    // out first. That copy holds nothing but the region, hence the whole of it is the source.
    if (source != target) return draw(source, InFractions(region, *source));
    WithCopyOf(*source, region, [&](Ref<Texture> copy) { draw(copy, kWholeSource); });
}

}  // namespace Blit
}  // namespace platform
