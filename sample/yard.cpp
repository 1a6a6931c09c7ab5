#include "sample/yard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/trees/bin2tree.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/entity/complex/complex_entity.h"
#include "framework/entity/machine/asset_machine.h"
#include "framework/entity/tree/behavior_composition.h"
#include "framework/entity/tree/behavior_decorators.h"
#include "framework/entity/tree/behavior_root.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/screen_space.h"
#include "platform/canvas/vertex_stream.h"
#include "platform/core/log.h"
#include "platform/device/frame_time.h"
#include "platform/input/pointer_event.h"
#include "platform/reflect/registration.h"
#include "platform/scene/scene_object.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "sample/yard_layout.h"
#include "tests/support/machine_kinds.h"
#include "tests/support/path_buffer.h"

using namespace platform;

namespace yard {
namespace {

constexpr int16_t kPhysics =
    PhysicMode::UseGravity | PhysicMode::UseGeometry | PhysicMode::UseCollide | PhysicMode::UseRvo;
constexpr float kRadius = 0.38f;
/// How far a path keeps from the corners of walls.
constexpr float kClearance = 0.55f;
/// How close to a corner counts as there, and to the goal as arrived.
constexpr float kCornerReach = 0.35f, kGoalReach = 0.3f;
/// A walker that has come no closer for this long looks for its way again.
constexpr double kStuckAfter = 2.5;

float Flat(cpp_vector3 a, cpp_vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

class YardEntity;

/// One walker: its agent in the crowd, its path, and what drives it (a machine-run entity, or the warden's tree).
struct Mover {
    std::string name;
    Color color;
    std::vector<cpp_vector3> path;
    size_t next = 0;
    bool moving = false;
    cpp_vector3 goal{};
    float facing = 0;
    float bestLeft = 0;
    double lastProgress = 0;
    std::shared_ptr<YardEntity> entity;
    std::string state;
    /// Where a click sent it, until its "sent" state picks it up.
    bool ordered = false;
    cpp_vector3 order{};
    Ref<Text> label;
};

class YardEntity final : public keln::ComplexEntity {
public:
    void Initialize() override {}
};

struct TreeIn final : keln::IBehaviorInput {
    double now() const override { return clock; }
    keln::TimeScale GetTimeScale() const override { return keln::TimeScale::one; }
    keln::BtWorkData* workData() const override { return data.get(); }
    keln::ProcessMode mode() const override { return keln::ProcessMode::Normal; }

    World* world = nullptr;
    size_t mover = 0;
    double clock = 0;
    std::shared_ptr<keln::BtWorkData> data;
};
struct TreeOut final : keln::IBehaviorOutput {};

using TreeNode = keln::BehaviorTree<TreeIn, TreeOut>;
class TreeRoot final : public keln::BehaviorTree_Root<TreeIn, TreeOut> {};
class TreeSequence final : public keln::BehaviorTree_Sequence<TreeIn, TreeOut> {};
class TreeGuard final : public keln::BehaviorDeco_UntilFailure<TreeIn, TreeOut> {};

/// Walks its mover to (x, z) and succeeds there.
class TreePost final : public TreeNode {
public:
    float x = 0, z = 0;
    void OnStart(TreeIn& input, TreeOut& output) override;
    keln::BehaviorStatus OnUpdate(TreeIn& input, TreeOut& output) override;
};

/// Succeeds after `seconds`.
class TreePause final : public TreeNode {
public:
    struct Context final : keln::BTContext {
        double until = 0;

    protected:
        void Clean() override { until = 0; }
    };
    float seconds = 0;
    void OnStart(TreeIn& input, TreeOut&) override {
        GetContext<Context>(input).until = input.now() + seconds;
        GetContext<Context>(input).setStatus(keln::CompStatus::RUNING);
    }
    keln::BehaviorStatus OnUpdate(TreeIn& input, TreeOut&) override {
        if (input.now() < GetContext<Context>(input).until) return keln::BehaviorStatus::Running;
        GetContext<Context>(input).setStatus(keln::CompStatus::COMPLETE);
        return keln::BehaviorStatus::Success;
    }
};

}  // namespace

struct World {
    intptr_t scene = 0;
    cpp_rect bounds{};
    std::vector<Mover> movers;
    std::vector<cpp_agent> agents;
    std::shared_ptr<TreeRoot> tree;
    TreeIn input;
    TreeOut output;
    std::mt19937 random{20261229};
    std::vector<uint8_t> buffer = std::vector<uint8_t>(32 * 1024);
    double clock = 0;
    bool ready = false;
    std::string failure;
    // Kept while the yard is open: the controllers share ownership of their templates anyway.
    std::shared_ptr<keln::Asset_Machine> machine;

    ~World() {
        for (Mover& mover : movers) {
            if (mover.entity) mover.entity->Dispose();
        }
        if (tree && input.data) tree->BackWorkData(input.data);
        if (scene) nav_remove_scene(scene);
    }

    static bool IsOpen(float x, float z) {
        if (x < 0 || z < 0) return false;
        const auto col = static_cast<size_t>(x), row = static_cast<size_t>(z);
        return row < kPlan.size() && col < kPlan[row].size() && kPlan[row][col] == '.';
    }

    /// A path from where the mover stands; false when there is none.
    bool SendTo(Mover& mover, cpp_vector3 goal) {
        cpp_agent& agent = agents[static_cast<size_t>(&mover - movers.data())];
        cpp_pathfind_context context{{agent.pos.x, agent.pos.y, agent.pos.z, agent.triangle}, goal, kRadius, 0};
        int32_t size = static_cast<int32_t>(buffer.size());
        if (nav_find_path_buffer(scene, context, buffer.data(), &size, nullptr, 0) != NavError::OK || size <= 0) {
            return false;
        }
        // The yard has no jump links: one walk.
        std::vector<cpp_vector3> corners;
        for (const support::DecodedPart& part : support::DecodePath({buffer.data(), static_cast<size_t>(size)})) {
            corners.insert(corners.end(), part.points.begin(), part.points.end());
        }
        if (corners.empty()) return false;
        if (Flat(corners.front(), agent.pos) < 0.05f) corners.erase(corners.begin());
        if (corners.empty()) corners.push_back(goal);
        for (size_t corner = 0; corner + 1 < corners.size(); ++corner) KeepClear(corners[corner]);
        mover.path = std::move(corners);
        mover.next = 0;
        mover.goal = mover.path.back();
        mover.moving = true;
        mover.bestLeft = Flat(agent.pos, mover.goal);
        mover.lastProgress = clock;
        return true;
    }

    /// A path turns at the corners of walls: moves such a corner away from the walls that meet there, so that a
    /// walker passes them with its body clear.
    static void KeepClear(cpp_vector3& corner) {
        const float cx = std::round(corner.x), cz = std::round(corner.z);
        if (std::abs(corner.x - cx) > 0.05f || std::abs(corner.z - cz) > 0.05f) return;
        float ax = 0, az = 0;
        for (const auto& [dx, dz] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}}) {
            if (!IsOpen(cx + dx, cz + dz)) ax -= dx, az -= dz;
        }
        const float length = std::hypot(ax, az);
        if (length < 0.01f) return;
        const float x = cx + ax / length * kClearance, z = cz + az / length * kClearance;
        if (IsOpen(x, z)) corner.x = x, corner.z = z;
    }

    cpp_vector3 RandomOpenPoint() {
        std::uniform_int_distribution<size_t> row(0, kPlan.size() - 1), col(0, kPlan[0].size() - 1);
        for (;;) {
            const size_t r = row(random), c = col(random);
            if (kPlan[r][c] == '.') return {static_cast<float>(c) + 0.5f, 0, static_cast<float>(r) + 0.5f, -1};
        }
    }

    /// A walk of at least a few metres to somewhere open, for a walker that chooses its own way.
    std::string Wander(Mover& mover) {
        const cpp_vector3 from = agents[static_cast<size_t>(&mover - movers.data())].pos;
        for (int attempt = 0; attempt < 12; ++attempt) {
            const cpp_vector3 goal = RandomOpenPoint();
            if (Flat(from, goal) < 6 || !SendTo(mover, goal)) continue;
            return fmt::format("{} walks to ({:.1f}, {:.1f}) by {} corners", mover.name, mover.goal.x, mover.goal.z,
                               mover.path.size());
        }
        mover.moving = false;
        return mover.name + " finds nowhere to go";
    }

    void Steer(Mover& mover, cpp_agent& agent) {
        agent.mode = kPhysics;
        agent.timeHorizon = 1.5f;
        agent.prefVelocity = {0, 0, 0, -1};
        if (!mover.moving) return;
        while (mover.next + 1 < mover.path.size() && Flat(agent.pos, mover.path[mover.next]) < kCornerReach) {
            ++mover.next;
        }
        const float left = Flat(agent.pos, mover.goal);
        if (mover.next + 1 == mover.path.size() && left < kGoalReach) {
            mover.moving = false;
            return;
        }
        if (left < mover.bestLeft - 0.2f) {
            mover.bestLeft = left;
            mover.lastProgress = clock;
        } else if (clock - mover.lastProgress > kStuckAfter && !SendTo(mover, mover.goal)) {
            mover.moving = false;
            return;
        }
        const cpp_vector3 corner = mover.path[mover.next];
        const float dx = corner.x - agent.pos.x, dz = corner.z - agent.pos.z;
        const float distance = std::max(std::hypot(dx, dz), 0.001f);
        const float speed = mover.next + 1 == mover.path.size() ? std::min(agent.maxSpeed, left * 2) : agent.maxSpeed;
        agent.prefVelocity = {dx / distance * speed, 0, dz / distance * speed, -1};
    }

    void Step(float delta) {
        clock += delta;
        for (Mover& mover : movers) {
            // The mover may be gone by the end of its own tick; hold the entity.
            if (const std::shared_ptr<YardEntity> entity = mover.entity) entity->Tick(clock);
        }
        if (tree) {
            input.clock = clock;
            tree->Update(input, output);
        }
        for (size_t i = 0; i < movers.size(); ++i) Steer(movers[i], agents[i]);
        if (delta > 0)
            nav_update_agent(scene, cpp_rvo{delta}, agents.data(), static_cast<int32_t>(agents.size()), nullptr, 0);
        for (size_t i = 0; i < movers.size(); ++i) {
            const cpp_vector3 v = agents[i].velocity;
            if (std::hypot(v.x, v.z) > 0.05f) movers[i].facing = std::atan2(v.z, v.x);
        }
    }

    Mover* Find(const std::shared_ptr<keln::IEntity>& entity) {
        for (Mover& mover : movers) {
            if (mover.entity && mover.entity.get() == dynamic_cast<YardEntity*>(entity.get())) return &mover;
        }
        return nullptr;
    }
};

namespace {

/// The open yard, for the walkers' Lua action; one at a time.
World* current = nullptr;

void TreePost::OnStart(TreeIn& input, TreeOut&) {
    Mover& mover = input.world->movers[input.mover];
    const bool found = input.world->SendTo(mover, {x, 0, z, -1});
    Log::Info(fmt::format("yard: the tree \"{}\" walks {} to the post at ({:.1f}, {:.1f}){}", kTree, mover.name, x, z,
                          found ? "" : ", which has no way there"));
    SetStatus(input, found ? keln::CompStatus::RUNING : keln::CompStatus::FAILURE);
}

keln::BehaviorStatus TreePost::OnUpdate(TreeIn& input, TreeOut&) {
    if (GetStatus(input) == keln::CompStatus::FAILURE) return keln::BehaviorStatus::Failure;
    if (input.world->movers[input.mover].moving) return keln::BehaviorStatus::Running;
    SetStatus(input, keln::CompStatus::COMPLETE);
    return keln::BehaviorStatus::Success;
}

/// For the Lua action: the walker of `entity` sets off, to where it was sent in the state "sent", else to a place of
/// its choosing. Says where it goes.
std::string Walk(const std::shared_ptr<keln::IEntity>& entity, const std::string& state) {
    Mover* mover = current ? current->Find(entity) : nullptr;
    if (!mover) throw InvalidOperationError("yard: that entity does not walk in the yard");
    if (state == "sent" && mover->ordered) {
        mover->ordered = false;
        if (current->SendTo(*mover, mover->order)) {
            return fmt::format("{} is sent to ({:.1f}, {:.1f}) by {} corners", mover->name, mover->goal.x,
                               mover->goal.z, mover->path.size());
        }
        return mover->name + " has no way to where it was sent";
    }
    return current->Wander(*mover);
}

bool Arrived(const std::shared_ptr<keln::IEntity>& entity) {
    const Mover* mover = current ? current->Find(entity) : nullptr;
    return !mover || !mover->moving;
}

struct Start {
    const char* name;
    float x, z;
    Color color;
};
// Four walkers of the machine and the warden of the tree, last.
constexpr Start kStarts[] = {
    {"Ash", 5.5f, 4.5f, Color(0.86f, 0.66f, 0.36f)},    {"Birch", 13.5f, 6.5f, Color(0.42f, 0.72f, 0.70f)},
    {"Cedar", 19.5f, 3.5f, Color(0.60f, 0.76f, 0.46f)}, {"Dune", 8.5f, 11.5f, Color(0.80f, 0.52f, 0.56f)},
    {"Warden", 1.5f, 9.5f, Color(0.56f, 0.64f, 0.94f)},
};
constexpr size_t kWalkers = std::size(kStarts) - 1;

/// The catalogue's record of `file` in the sheet of `kind`, loaded through the catalogue's queue.
template <class T>
Routine LoadRecord(keln::AssetType kind, std::string_view file, std::shared_ptr<T>& out) {
    const auto db = keln::AssetDB::instance();
    const keln::AssetSheet* sheet = db ? db->Sheet(kind) : nullptr;
    out = sheet ? sheet->SelectOne<T>(std::string(file)) : nullptr;
    if (!out) throw MissingObjectError(fmt::format("yard: the catalogue has no {}", file));
    if (out->available()) co_return;
    Routine loading = out->Load();
    while (loading.Step()) co_yield Wait::Frame();
    if (!out->available()) throw InvalidOperationError(fmt::format("yard: {} did not load", file));
}

Vector2 ToLocal(const Rect& area, cpp_vector3 p, float& scale) {
    const float cols = static_cast<float>(kPlan[0].size()), rows = static_cast<float>(kPlan.size());
    scale = std::min(area.width / cols, area.height / rows);
    const float ox = area.x + (area.width - cols * scale) / 2, oy = area.y + (area.height - rows * scale) / 2;
    return {ox + p.x * scale, oy + p.z * scale};
}

Color32 Shade(Color color, float alpha = 1) {
    const auto c = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return Color32(c(color.r), c(color.g), c(color.b), c(color.a * alpha));
}

/// Triangles wound clockwise, as a front face runs.
void Triangle(VertexStream& stream, Vector2 a, Vector2 b, Vector2 c, Color32 color) {
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0) std::swap(b, c);
    const int32_t first = stream.vertexCount();
    for (const Vector2 p : {a, b, c}) stream.AddVertex(Vector3(p.x, p.y, 0), color, Vector2(0, 0));
    stream.AddTriangle(first, first + 1, first + 2);
}

void Box(VertexStream& stream, Vector2 min, Vector2 max, Color32 color) {
    stream.AddQuad(min, max, color, Vector2(0, 0), Vector2(0, 0));
}

void Line(VertexStream& stream, Vector2 a, Vector2 b, float width, Color32 color) {
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    if (length < 0.01f) return;
    const Vector2 n((a.y - b.y) / length * width / 2, (b.x - a.x) / length * width / 2);
    Triangle(stream, a - n, a + n, b + n, color);
    Triangle(stream, b + n, b - n, a - n, color);
}

void Disc(VertexStream& stream, Vector2 centre, float radius, Color32 color, int segments = 28) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
        Triangle(stream, centre, centre + Vector2(std::cos(a0), std::sin(a0)) * radius,
                 centre + Vector2(std::cos(a1), std::sin(a1)) * radius, color);
    }
}

}  // namespace

YardView::YardView() = default;

YardView::~YardView() {
    if (current == world_.get()) current = nullptr;
}

void YardView::Open() {
    if (world_) return;
    world_ = std::make_unique<World>();
    StartRoutine(Load());
}

bool YardView::ready() const { return world_ && world_->ready; }
std::string YardView::failure() const { return world_ ? world_->failure : std::string(); }
int32_t YardView::walkerCount() const { return world_ ? static_cast<int32_t>(world_->movers.size()) : 0; }

Routine YardView::Load() {
    World& world = *world_;
    try {
        co_await LoadRecord(keln::AssetType::Machine, kMachineFile, world.machine);
        std::shared_ptr<keln::Asset_Buffer> tree, ground;
        co_await LoadRecord(keln::AssetType::Buffer, kTreeFile, tree);
        co_await LoadRecord(keln::AssetType::Buffer, kNavFile, ground);
        std::shared_ptr<keln::CpxController> controller;
        if (!keln::MachineFileUtils::TryGet(std::string(kController), controller)) {
            throw MissingObjectError(fmt::format("yard: no machine asset holds the controller \"{}\"", kController));
        }
        world.tree = keln::Bin2Tree::Read<TreeRoot>(*tree->buffer, kTree);
        if (!world.tree) throw InvalidOperationError("yard: the warden's tree did not read");
        world.scene =
            nav_init_scene(ground->buffer->data(), static_cast<int32_t>(ground->buffer->size()), &world.bounds);
        if (!world.scene) throw InvalidOperationError("yard: the nav mesh did not read");
        nav_set_pmode(world.scene, kPhysics);
        Log::Info(fmt::format("yard: machine asset {} holds {} controller(s); tree \"{}\"; nav mesh {} bytes",
                              kMachineFile, world.machine->count(), kTree, ground->buffer->size()));

        for (const Start& start : kStarts) {
            Mover& mover = world.movers.emplace_back();
            mover.name = start.name;
            mover.color = start.color;
            cpp_agent agent{};
            agent.id = static_cast<int64_t>(world.agents.size()) + 1;
            agent.triangle = -1;
            agent.weight = 1;
            agent.radius = kRadius;
            agent.maxSpeed = mover.name == "Warden" ? 1.4f : 1.8f;
            agent.mode = kPhysics;
            agent.pos = {start.x, 0, start.z, -1};
            agent.velocity = agent.prefVelocity = {0, 0, 0, -1};
            agent.neighborDistance = 3;
            agent.timeHorizon = 1.5f;
            agent.timeHorizonObst = 0.5f;
            agent.obstDistance = 1.5f;
            world.agents.push_back(agent);

            const Ref<RectTransform> place = RectTransform::Create(mover.name, rectTransform());
            place->setAnchorMin(Vector2(0.5f, 0.5f));
            place->setAnchorMax(Vector2(0.5f, 0.5f));
            place->setSizeDelta(Vector2(180, 20));
            mover.label = place->sceneObject()->AddComponent<Text>();
            mover.label->setFont(Font::BuiltIn());
            mover.label->setFontSize(13);
            mover.label->setAlignment(TextAnchor::MiddleCenter);
            mover.label->setColor(Color(0.84f, 0.86f, 0.9f));
            mover.label->raycastTarget = false;
        }
        current = &world;
        world.input.world = &world;
        world.input.mover = kWalkers;
        world.input.data = world.tree->GetWorkData();
        world.movers[kWalkers].state = "tree";
        for (size_t i = 0; i < kWalkers; ++i) {
            Mover& mover = world.movers[i];
            auto entity = std::make_shared<YardEntity>();
            mover.entity = entity;
            entity->runtimeController()->ChangeSource(controller);
            mover.state = "wander";
            World* owner = &world;
            entity->AddListener(
                0, keln::StateChangeListener([owner, i](std::string left, std::string entered) {
                    Mover& changed = owner->movers[i];
                    Log::Info(fmt::format("yard: {} leaves \"{}\" for \"{}\"", changed.name, left, entered));
                    changed.state = std::move(entered);
                }));
        }
        world.ready = true;
        Log::Info(fmt::format("yard: {} walkers run \"{}\", the warden runs \"{}\"", kWalkers, kController, kTree));
    } catch (const std::exception& e) {
        world.failure = e.what();
        Log::Error(world.failure);
    }
}

void YardView::OnUpdate() {
    if (!world_ || !world_->ready) return;
    world_->Step(std::min(Time::deltaTime(), 0.1f));
    const Rect area = GetPixelAdjustedRect();
    for (size_t i = 0; i < world_->movers.size(); ++i) {
        const Mover& mover = world_->movers[i];
        float scale = 0;
        const Vector2 at = ToLocal(area, world_->agents[i].pos, scale);
        mover.label->setText(mover.name + ": " + mover.state);
        // Over the disc, or under it along the yard's far edge, where the label would leave the yard.
        const float above = world_->agents[i].pos.z < static_cast<float>(kPlan.size()) - 1.2f ? 1.0f : -1.0f;
        mover.label->rectTransform()->setAnchoredPosition(at - area.center() +
                                                          Vector2(0, above * (kRadius * scale + 12)));
    }
    SetVerticesDirty();
}

void YardView::OnDestroy() {
    if (current == world_.get()) current = nullptr;
    world_.reset();
    MaskableGraphic::OnDestroy();
}

Vector2 YardView::ScreenPointOf(float x, float z) const {
    float scale = 0;
    const Vector2 local = ToLocal(GetPixelAdjustedRect(), {x, 0, z, -1}, scale);
    const Vector3 world = rectTransform()->TransformPoint(Vector3(local.x, local.y, 0));
    return WorldToScreen({}, world);
}

void YardView::OnPointerClick(PointerEvent& event) {
    if (!world_ || !world_->ready) return;
    const std::optional<Vector2> local = ScreenToLocal(*rectTransform(), event.position, event.pressCamera);
    if (!local) return;
    float scale = 0;
    const Rect area = GetPixelAdjustedRect();
    const Vector2 origin = ToLocal(area, {0, 0, 0, -1}, scale);
    const float x = (local->x - origin.x) / scale, z = (local->y - origin.y) / scale;
    Mover& mover = world_->movers.front();
    if (!World::IsOpen(x, z)) {
        Log::Info(fmt::format("yard: a click at ({:.1f}, {:.1f}) is not on open ground", x, z));
        return;
    }
    mover.ordered = true;
    mover.order = {x, 0, z, -1};
    Log::Info(fmt::format("yard: a click at ({:.1f}, {:.1f}) sends {} there", x, z, mover.name));
    // The machine is forced into "sent", whose Lua action picks the order up.
    const std::shared_ptr<YardEntity> entity = mover.entity;
    entity->ChangeState("sent", 0, Value());
}

void YardView::FillMesh(VertexStream& stream) {
    const Rect area = GetPixelAdjustedRect();
    float scale = 0;
    const Vector2 low = ToLocal(area, {0, 0, 0, -1}, scale);
    const Vector2 high = low + Vector2(static_cast<float>(kPlan[0].size()), static_cast<float>(kPlan.size())) * scale;
    Box(stream, low, high, Shade(Color(0.105f, 0.115f, 0.14f)));
    const Color32 grid = Shade(Color(0.14f, 0.155f, 0.19f));
    for (size_t col = 2; col < kPlan[0].size(); col += 2) {
        Line(stream, low + Vector2(static_cast<float>(col) * scale, 0),
             Vector2(low.x + static_cast<float>(col) * scale, high.y), 1, grid);
    }
    for (size_t row = 2; row < kPlan.size(); row += 2) {
        Line(stream, low + Vector2(0, static_cast<float>(row) * scale),
             Vector2(high.x, low.y + static_cast<float>(row) * scale), 1, grid);
    }
    const Color32 wall = Shade(Color(0.38f, 0.41f, 0.48f));
    for (size_t row = 0; row < kPlan.size(); ++row) {
        for (size_t col = 0; col < kPlan[row].size(); ++col) {
            if (kPlan[row][col] != '#') continue;
            const Vector2 corner = low + Vector2(static_cast<float>(col), static_cast<float>(row)) * scale;
            Box(stream, corner, corner + Vector2(scale, scale), wall);
        }
    }
    if (!world_ || !world_->ready) return;
    for (size_t i = 0; i < world_->movers.size(); ++i) {
        const Mover& mover = world_->movers[i];
        if (!mover.moving) continue;
        const Color32 trail = Shade(mover.color, 0.55f);
        Vector2 from = ToLocal(area, world_->agents[i].pos, scale);
        for (size_t corner = mover.next; corner < mover.path.size(); ++corner) {
            const Vector2 to = ToLocal(area, mover.path[corner], scale);
            Line(stream, from, to, 2.5f, trail);
            from = to;
        }
        const Vector2 goal = ToLocal(area, mover.goal, scale);
        Line(stream, goal - Vector2(6, 6), goal + Vector2(6, 6), 2.5f, trail);
        Line(stream, goal - Vector2(6, -6), goal + Vector2(6, -6), 2.5f, trail);
    }
    for (size_t i = 0; i < world_->movers.size(); ++i) {
        const Mover& mover = world_->movers[i];
        const Vector2 at = ToLocal(area, world_->agents[i].pos, scale);
        const float radius = kRadius * scale;
        Disc(stream, at, radius + 2, Shade(Color(0.05f, 0.055f, 0.07f)));
        Disc(stream, at, radius, Shade(mover.color));
        const Vector2 ahead(std::cos(mover.facing), std::sin(mover.facing));
        const Vector2 side(-ahead.y, ahead.x);
        Triangle(stream, at + ahead * (radius * 0.95f), at + ahead * (radius * 0.2f) + side * (radius * 0.45f),
                 at + ahead * (radius * 0.2f) - side * (radius * 0.45f), Shade(Color(0.07f, 0.08f, 0.1f)));
    }
}

void Register(Module& module) {
    support::machine::RegisterBuiltinKinds();
    keln::TreeFactory::Register<TreeRoot>(kTreeRoot);
    keln::TreeFactory::Register<TreeSequence>(kTreeSequence);
    keln::TreeFactory::Register<TreeGuard>(kTreeGuard);
    keln::TreeFactory::Register<TreePost>(
        kTreePost, keln::TreeFactory::ReadCall([](keln::IByteReader& reader, keln::StringTable, keln::TreeCore& node) {
            auto& post = static_cast<TreePost&>(node);
            post.x = reader.ReadFloat();
            post.z = reader.ReadFloat();
        }));
    keln::TreeFactory::Register<TreePause>(
        kTreePause, keln::TreeFactory::ReadCall([](keln::IByteReader& reader, keln::StringTable, keln::TreeCore& node) {
            static_cast<TreePause&>(node).seconds = reader.ReadFloat();
        }));
    RegisterClass<YardView, MaskableGraphic>(module, "main.YardView")
        .Method("Open", &YardView::Open)
        .Property("ready", &YardView::ready)
        .Property("failure", &YardView::failure)
        .Property("walkerCount", &YardView::walkerCount)
        .Method("ScreenPointOf", &YardView::ScreenPointOf)
        .Method("OnPointerClick", &YardView::OnPointerClick);
    RegisterStatic(module, "main.Yard").StaticMethod("Walk", &Walk).StaticMethod("Arrived", &Arrived);
}

}  // namespace yard
