/*
 * Flattens what one sorting canvas shows into a list of items in drawing order and replays that
 * list on every draw. Walk fills the list when the tree's revision has changed, and notes canvas
 * groups and rect masks in side lists that items refer to by index. Draw then reads the live
 * alphas and mask corners, and has to bring fades and clips up to date before DrawItem uses them.
 * Matrices, bounds and filtered vertex channels are cached in the items under revision numbers, so
 * a new walk discards them too.
 */
#include "platform/canvas/canvas_contents.h"

#include <algorithm>
#include <limits>

#include "platform/canvas/canvas_group.h"
#include "platform/canvas/component_walk.h"
#include "platform/canvas/mask.h"
#include "platform/graphics/draw_list.h"

namespace platform {
namespace {

// FindExactly also returns disabled components; here those count as absent.
template <class T>
const T* FindRunning(const SceneObject& object) {
    const T* found = FindExactly<T>(object);
    return found && found->enabled() ? found : nullptr;
}

/// The box around points, seen along z.
class FlatBox {
public:
    void Add(Vector3 point) {
        min_ = {std::min(min_.x, point.x), std::min(min_.y, point.y)};
        max_ = {std::max(max_.x, point.x), std::max(max_.y, point.y)};
    }
    Rect rect() const { return Rect::FromMinMax(min_, max_); }

private:
    // Starts inside out, so the first point added sets both ends without a test for emptiness.
    // max_ is derived from min_ and has to be declared after it.
    Vector2 min_ = Vector2::kOne * std::numeric_limits<float>::max();
    Vector2 max_ = -min_;
};

// Rects that lie apart give a negative size: 0 to 10 and 20 to 30 come out as 20 to 10, a width of
// -10. Cutting further can't make that positive again, and Touches rejects such an area.
Rect Intersection(const Rect& a, const Rect& b) {
    return Rect::FromMinMax({std::max(a.x, b.x), std::max(a.y, b.y)},
                            {std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())});
}

// Zeroes the channels left out instead of dropping entries, so the extras still match the vertices
// one for one.
VertexExtra Filter(VertexExtra extra, ShaderChannels channels) {
    const auto lacks = [&](ShaderChannels channel) { return (channels | channel) != channels; };
    if (lacks(ShaderChannels::Uv1)) extra.uv1 = {};
    if (lacks(ShaderChannels::Uv2)) extra.uv2 = {};
    if (lacks(ShaderChannels::Uv3)) extra.uv3 = {};
    if (lacks(ShaderChannels::Normal)) extra.normal = {};
    if (lacks(ShaderChannels::Tangent)) extra.tangent = {};
    return extra;
}

}  // namespace

const std::vector<Ref<Graphic>>& CanvasContents::graphics() {
    Refresh();
    return graphics_;
}

const std::vector<Ref<Canvas>>& CanvasContents::nestedSortingCanvases() {
    Refresh();
    return nested_;
}

void CanvasContents::Draw(DrawList& list, float distance) {
    Refresh();
    const Transform& space = *canvas_.transform();
    const Matrix4x4 worldToCanvas = space.worldToLocalMatrix();
    // Starts at the parent because Walk records a group on the canvas's own object as a fade;
    // starting at the canvas would count that group twice.
    const SceneObject* above = canvas_.sceneObject()->parent();
    const float outerAlpha = above ? CanvasGroup::AlphaAt(*above) : 1;
    UpdateFades(outerAlpha);
    UpdateClips(worldToCanvas);

    list.BeginGroup(
        {.sortingOrder = canvas_.sortingOrder, .distance = distance, .toWorld = space.localToWorldMatrix()});
    for (Item& item : items_) DrawItem(item, list, outerAlpha, worldToCanvas);
}

void CanvasContents::Refresh() {
    const SceneObject& top = *canvas_.sceneObject();
    // The optional is empty before the first call, so that call walks whatever the revision is.
    if (std::exchange(walkedRevision_, top.treeRevision()) == top.treeRevision()) return;
    items_.clear();
    fades_.clear();
    clips_.clear();
    graphics_.clear();
    nested_.clear();
    Walk(top, {&canvas_});
}

// Goes depth first, parents before children, so later siblings are drawn over earlier ones. The
// context is passed by value: what one child adds to it reaches its own descendants but not its
// siblings.
void CanvasContents::Walk(const SceneObject& object, Context context) {
    if (!object.activeSelf() || object.isBeingDestroyed()) return;
    if (Canvas* canvas = FindExactly<Canvas>(object)) {
        // A disabled canvas hides its whole subtree, nested canvases included.
        if (!canvas->enabled()) return;
        if (canvas != &canvas_ && canvas->overrideSorting()) return nested_.push_back(canvas);
        context.canvas = canvas;
    }
    if (const CanvasGroup* group = FindRunning<CanvasGroup>(object)) {
        fades_.push_back({group, context.fade});
        // An index stays good when the vector grows, where a pointer would not.
        context.fade = static_cast<int32_t>(fades_.size()) - 1;
    }

    const CanvasRenderer* renderer = FindExactly<CanvasRenderer>(object);
    Item item{renderer, object.transform().get(), context};
    if (renderer) {
        const Ref<Graphic> graphic = renderer->graphic();
        if (graphic) graphics_.push_back(graphic);
        // Only the item loses the clip; the object's children still inherit it from the context.
        if (graphic && !graphic->maskable()) item.context.clip = kNone;
        items_.push_back(item);
    }

    const RectTransform* rect = FindRunning<RectMask>(object) ? FindExactly<RectTransform>(object) : nullptr;
    // Comes after the item was made, so a rect mask cuts its descendants and not its own graphic.
    if (rect) {
        clips_.push_back({rect, context.clip});
        context.clip = static_cast<int32_t>(clips_.size()) - 1;
    }
    for (const SceneObject* child : object.children()) Walk(*child, context);

    // The mask's renderer is listed again after the children, with the same fade and clip. A mask
    // M over a child A gives M, A, M.
    item.closesMask = renderer && FindRunning<Mask>(object);
    if (item.closesMask) items_.push_back(item);
}

void CanvasContents::UpdateFades(float outerAlpha) {
    // Outer groups were recorded before inner ones, so one forward pass finds the outer alpha
    // ready. With an outer alpha of 0.5, a group at 0.4 comes to 0.2, or stays at 0.4 if it
    // ignores its parents.
    for (Fade& fade : fades_) {
        const float inherited = fade.outer == kNone ? outerAlpha : fades_[fade.outer].alpha;
        fade.alpha = fade.group->alpha() * (fade.group->ignoreParentGroups() ? 1 : inherited);
    }
}

void CanvasContents::UpdateClips(const Matrix4x4& worldToCanvas) {
    for (Clip& clip : clips_) {
        FlatBox box;
        for (const Vector3 corner : clip.rect->GetWorldCorners()) box.Add(worldToCanvas.MultiplyPoint3x4(corner));
        // The box sorts the corners, which would turn a negative size into a positive one, so the
        // sign is taken from the rect itself.
        const bool isInsideOut = clip.rect->rect().width < 0 || clip.rect->rect().height < 0;
        clip.area = isInsideOut ? Rect() : box.rect();
        if (clip.outer != kNone) clip.area = Intersection(clip.area, clips_[clip.outer].area);
    }
}

void CanvasContents::DrawItem(Item& item, DrawList& list, float outerAlpha, const Matrix4x4& worldToCanvas) const {
    const CanvasRenderer& renderer = *item.renderer;
    Color tint = renderer.color * renderer.stateTint;
    tint.a *= item.context.fade == kNone ? outerAlpha : fades_[item.context.fade].alpha;
    // Written as a negation so that a NaN alpha is skipped as well.
    if (!(tint.a > 0) || renderer.mesh().indexCount() == 0) return;

    if (std::exchange(item.worldRevision, item.transform->worldRevision()) != item.transform->worldRevision()) {
        item.toCanvas = worldToCanvas * item.transform->localToWorldMatrix();
        // The old bounds were measured with the old matrix, so Touches has to measure again even
        // if the mesh is the same.
        item.boundsRevision = 0;
    }
    DrawState state{.material = item.closesMask ? renderer.closingMaterial : renderer.material,
                    .texture = renderer.texture,
                    .alphaTexture = renderer.alphaTexture};
    if (item.context.clip != kNone) {
        state.clip = clips_[item.context.clip].area;
        if (!Touches(item, *state.clip)) return;
    }
    list.Add({GeometryOf(item), item.toCanvas, tint, state});
}

bool CanvasContents::Touches(Item& item, const Rect& area) {
    if (std::exchange(item.boundsRevision, item.renderer->meshRevision()) != item.renderer->meshRevision()) {
        FlatBox box;
        for (const Vertex& vertex : item.renderer->mesh().vertices()) {
            box.Add(item.toCanvas.MultiplyPoint3x4(vertex.position));
        }
        item.bounds = box.rect();
    }
    // The area may be empty or inside out after intersecting, so its size is tested before the
    // overlap.
    return area.width > 0 && area.height > 0 && item.bounds.Overlaps(area);
}

Geometry CanvasContents::GeometryOf(Item& item) {
    const VertexStream& mesh = item.renderer->mesh();
    const uint64_t revision = item.renderer->meshRevision();
    if (mesh.extras().empty()) return {mesh.vertices(), {}, mesh.indices(), revision};

    ShaderChannels channels = ShaderChannels::None;
    // Channels add up outwards: one enabled on an outer canvas also reaches the items of the
    // canvases within it.
    for (const Canvas* canvas = item.context.canvas; canvas; canvas = canvas->outer()) {
        channels = channels | canvas->additionalShaderChannels;
    }
    if (item.extrasSource != revision || item.extrasChannels != channels) {
        item.extrasSource = revision;
        item.extrasChannels = channels;
        // The filtered copy needs a revision of its own, since the same mesh gives different
        // extras when the canvases' channels change.
        item.extrasRevision = Geometry::NewRevision();
        item.extras.clear();
        for (const VertexExtra& extra : mesh.extras()) item.extras.push_back(Filter(extra, channels));
    }
    return {mesh.vertices(), item.extras, mesh.indices(), item.extrasRevision};
}

}  // namespace platform
