/*
 * Turns the items collected for a frame into an ordered list of batches, merging neighbours that
 * share a state into one piece of geometry. BeginGroup and Add only record; Finish sorts the
 * groups, places their items one by one and closes a run whenever the next item cannot join it.
 * Merged geometry is kept from one Finish to the next and reused while its ingredients are
 * unchanged. The batches view storage of this list and of the items' geometry, so both must stay
 * as they are until the batches have been drawn.
 */
#include "platform/graphics/draw_list.h"

#include <algorithm>
#include <tuple>

namespace platform {
namespace {

/// Beyond this, moving the vertices whenever the object moves costs more than a call of its own.
constexpr size_t kMaxMergedVertices = 1024;
/// How far to look for a run that others have shifted by appearing or vanishing before it.
constexpr size_t kRunsSearched = 8;

// Blocks count as equal by value, but a null block equals only another null, not an empty one.
bool AreEqual(const PropertyBlock* a, const PropertyBlock* b) { return a == b || (a && b && a->HasSameValues(*b)); }

bool IsDrawnAlone(const DrawItem& item) {
    // A tint and a clip rectangle work only on vertices that have been moved into the group's space.
    if (item.tint != Color::kWhite || item.state.clip) return false;
    // Reads through the material and its shader, which Finish has checked before placing the item.
    // Exactly 1024 vertices are still merged.
    return item.geometry.vertices.size() > kMaxMergedVertices ||
           item.state.material->shader->definition().needsObjectSpace;
}

/// Carries normals as `matrix` carries surfaces, up to their length.
Matrix4x4 NormalMatrix(const Matrix4x4& matrix) {
    const Vector3 x = matrix.column(0).xyz(), y = matrix.column(1).xyz(), z = matrix.column(2).xyz();
    const float determinant = Dot(Cross(x, y), z);
    const float scale = determinant == 0 ? 1 : std::cbrt(determinant) / determinant;
    return {Vector4(Cross(y, z) * scale), Vector4(Cross(z, x) * scale), Vector4(Cross(x, y) * scale), {}};
}

}  // namespace

bool DrawState::operator==(const DrawState& other) const {
    return material == other.material && texture == other.texture && alphaTexture == other.alphaTexture &&
           clip == other.clip && AreEqual(overrides, other.overrides);
}

// The merged runs stay, since the next Finish may find them unchanged.
void DrawList::Clear() {
    groups_.clear();
    items_.clear();
}

void DrawList::BeginGroup(const DrawGroup& group) {
    // An item belongs to the group begun last, so a group's items lie side by side and a start and
    // a count describe them.
    groups_.push_back({group, items_.size(), 0});
    // NaN has no place in an order.
    if (std::isnan(group.distance)) groups_.back().distance = 0;
}

void DrawList::Add(const DrawItem& item) {
    if (item.geometry.indices.empty()) return;
    if (groups_.empty()) BeginGroup({});
    items_.push_back(item);
    ++groups_.back().itemCount;
}

std::span<const DrawBatch> DrawList::Finish() {
    batches_.clear();
    runsInUse_ = 0;
    mergedVertexCount_ = 0;
    // Has to wait until now: the order holds pointers into groups_, which adding a group could
    // move.
    SortGroups();
    for (const Group* group : order_) {
        for (const DrawItem& item : std::span(items_).subspan(group->firstItem, group->itemCount)) {
            if (item.state.material && item.state.material->shader) Place(item, group->toWorld);
        }
    }
    // The last run has no successor to close it.
    CloseRun();
    return batches_;
}

void DrawList::SortGroups() {
    order_.clear();
    for (const Group& group : groups_) order_.push_back(&group);
    // The address settles ties, since a stable sort would allocate.
    std::ranges::sort(order_, {}, [](const Group* group) {
        const bool blended = group->renderQueue > RenderQueue::kLastOpaque;
        // Opaque groups come first, whatever their sortingOrder. Blended ones at distances 10 and
        // 2 get the keys -10 and -2, so the farther is drawn first and shows through the nearer.
        // Groups that tie keep the order in which they were begun, because addresses within the
        // vector rise.
        return std::tuple(blended, group->sortingOrder, group->renderQueue, blended ? -group->distance : 0, group);
    });
}

void DrawList::Place(const DrawItem& item, const Matrix4x4& toWorld) {
    if (IsDrawnAlone(item)) {
        // The open run holds earlier items, so its batch has to go in before this one.
        CloseRun();
        batches_.push_back({item.geometry, toWorld * item.matrix, item.state});
        return;
    }
    // Groups are not compared, only their matrices, so a run may go on from one group into the
    // next.
    if (openRun_.empty() || item.state != openRun_.front()->state || toWorld != openRunToWorld_) {
        CloseRun();
        openRunToWorld_ = toWorld;
    }
    openRun_.push_back(&item);
}

void DrawList::CloseRun() {
    if (openRun_.empty()) return;
    const MergedRun& run = TakeMergedRun();
    // The views outlast a move of `run`: they are of its vectors' storage.
    batches_.push_back({{run.vertices, run.extras, run.indices, run.revision}, openRunToWorld_, openRun_[0]->state});
    openRun_.clear();
}

DrawList::MergedRun& DrawList::TakeMergedRun() {
    if (runsInUse_ == runs_.size()) runs_.emplace_back();
    // Runs before this point already belong to batches of this Finish and must not be touched.
    const std::span spare = std::span(runs_).subspan(runsInUse_++);
    for (MergedRun& candidate : spare.first(std::min(spare.size(), kRunsSearched))) {
        if (!candidate.IsMadeOf(openRun_)) continue;
        // With runs A, B, C and A's items gone, B is found second and swapped forward, giving B,
        // A, C. The next search starts at A and finds C. A swap keeps the displaced run available
        // where an overwrite would lose it.
        if (&candidate != &spare[0]) std::swap(candidate, spare[0]);
        return spare[0];
    }
    spare[0].Rebuild(openRun_);
    // Counts only the vertices merged anew, not those of reused runs.
    mergedVertexCount_ += spare[0].vertices.size();
    return spare[0];
}

bool DrawList::MergedRun::IsMadeOf(std::span<const DrawItem* const> items) const {
    return std::ranges::equal(ingredients, items, [](const Ingredient& was, const DrawItem* item) {
        // A revision of 0 never matches, so a run with such geometry is rebuilt each time. The
        // state is not compared, as the batch takes it from the items and not from the run.
        return was.revision != 0 && was.revision == item->geometry.revision && was.matrix == item->matrix &&
               was.tint == item->tint;
    });
}

void DrawList::MergedRun::Rebuild(std::span<const DrawItem* const> items) {
    ingredients.clear();
    vertices.clear();
    extras.clear();
    indices.clear();
    for (const DrawItem* item : items) Append(*item);
    // A rebuilt run gets a new revision and a reused one keeps its own, so equal revisions mean
    // equal contents.
    revision = Geometry::NewRevision();
}

void DrawList::MergedRun::Append(const DrawItem& item) {
    ingredients.push_back({item.geometry.revision, item.matrix, item.tint});
    // Taken before this item's vertices are added. If 4 are there already, its index 2 becomes 6.
    const auto first = static_cast<uint32_t>(vertices.size());
    for (const uint32_t index : item.geometry.indices) indices.push_back(first + index);
    // Mirroring reverses the winding, so each triangle of this item is turned round again: 4, 5, 6
    // becomes 6, 5, 4.
    if (item.matrix.mirrors()) {
        for (size_t i = indices.size() - item.geometry.indices.size(); i < indices.size(); i += 3) {
            std::swap(indices[i], indices[i + 2]);
        }
    }

    const bool tinted = item.tint != Color::kWhite;
    for (const Vertex& vertex : item.geometry.vertices) {
        vertices.push_back({item.matrix.MultiplyPoint3x4(vertex.position),
                            tinted ? Color32(vertex.color.ToColor() * item.tint) : vertex.color, vertex.uv});
    }

    if (item.geometry.extras.empty()) return;
    const Matrix4x4 normalMatrix = NormalMatrix(item.matrix);
    // Earlier items may have had no extras. Filling up to `first` keeps each extra at the index of
    // its vertex.
    extras.resize(first);
    for (VertexExtra extra : item.geometry.extras) {
        extra.normal = Normalized(normalMatrix.MultiplyVector(extra.normal));
        // A tangent lies in the surface and so moves with the matrix itself, unlike the normal.
        // Its w is carried over unchanged.
        extra.tangent = Vector4(Normalized(item.matrix.MultiplyVector(extra.tangent.xyz())), extra.tangent.w);
        extras.push_back(extra);
    }
}

}  // namespace platform
