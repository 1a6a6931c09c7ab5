/*
 * Loads the yard's three assets, sets up a mover, an agent and a label for each start, then steps
 * the world every frame while the scripts and clicks steer it. Open starts Load, which sets
 * `ready` last; until then OnUpdate and OnPointerClick do nothing. The Lua action comes back in
 * through Walk and Arrived, which find the world through the shared pointer `current`: Load sets
 * it, and OnDestroy or the destructor clears it. Movers and agents run in parallel, so index i is
 * the same walker in both, with the warden last. Register has to run before Open, since Load needs
 * the readers that it registers.
 */
#include "sample/yard.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/trees/bin2tree.h"
#include "framework/assets/trees/tree_factory.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/screen_space.h"
#include "platform/core/log.h"
#include "platform/device/frame_time.h"
#include "platform/input/pointer_event.h"
#include "platform/reflect/registration.h"
#include "platform/scene/scene_object.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "sample/yard_drawing.h"
#include "sample/yard_layout.h"
#include "sample/yard_world.h"
#include "tests/support/machine_kinds.h"

using namespace platform;

namespace yard {
namespace {

/// For the Lua action: the walker of `entity` sets off, to where it was sent in the state "sent", else to a place of
/// its choosing. Says where it goes.
std::string Walk(const std::shared_ptr<keln::IEntity>& entity, const std::string& state) {
    // No open yard and an entity that is not in it end alike, with the throw below.
    Mover* mover = current ? current->Find(entity) : nullptr;
    if (!mover) throw InvalidOperationError("yard: that entity does not walk in the yard");
    if (state == "sent" && mover->ordered) {
        // Used up before the way is sought, so that entering "sent" again without a new click
        // falls through to Wander and does not repeat an old order.
        mover->ordered = false;
        if (current->SendTo(*mover, mover->order)) {
            return fmt::format("{} is sent to ({:.1f}, {:.1f}) by {} corners", mover->name, mover->goal.x,
                               mover->goal.z, mover->path.size());
        }
        return mover->name + " has no way to where it was sent";
    }
    return current->Wander(*mover);
}

// Polled by the scripts after Walk. Unlike Walk it does not throw for an unknown entity or a
// closed yard: both count as arrived, so that a script waiting on it is let go when the yard goes
// away.
bool Arrived(const std::shared_ptr<keln::IEntity>& entity) {
    const Mover* mover = current ? current->Find(entity) : nullptr;
    return !mover || !mover->moving;
}

// Where a walker first stands, in yard metres, and the colour of its disc and path.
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
// Both a count and an index: with five starts it is 4, so movers 0 to 3 run the machine and mover
// 4 is the warden. The warden must therefore stay last in kStarts.
constexpr size_t kWalkers = std::size(kStarts) - 1;

/// The catalogue's record of `file` in the sheet of `kind`, loaded through the catalogue's queue.
template <class T>
Routine LoadRecord(keln::AssetType kind, std::string_view file, std::shared_ptr<T>& out) {
    // A missing catalogue, a missing sheet and a missing record all leave `out` null and meet in
    // the one throw below.
    const auto db = keln::AssetDB::instance();
    const keln::AssetSheet* sheet = db ? db->Sheet(kind) : nullptr;
    out = sheet ? sheet->SelectOne<T>(std::string(file)) : nullptr;
    if (!out) throw MissingObjectError(fmt::format("yard: the catalogue has no {}", file));
    // A record that is already loaded ends the routine here, without costing a frame.
    if (out->available()) co_return;
    // Stepped by hand, once a frame. The end of the routine does not prove success, so `available`
    // is asked again afterwards.
    Routine loading = out->Load();
    while (loading.Step()) co_yield Wait::Frame();
    if (!out->available()) throw InvalidOperationError(fmt::format("yard: {} did not load", file));
}

}  // namespace

YardView::YardView() = default;

YardView::~YardView() {
    // Cleared only if it is this view's world: another view may have opened since and put its own
    // there. The body runs before `world_` is freed, so Walk and Arrived are not left with a
    // dangling pointer.
    if (current == world_.get()) current = nullptr;
}

void YardView::Open() {
    // The world is kept after a failed load too, so a second Open neither retries nor loads twice.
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
        // The controller is looked up by name among the machine files, so the machine record must
        // have been loaded first.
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
            // This reference is used only within its own round, since the next emplace_back may
            // move the movers. The agent is pushed in the same round, which keeps the two lists in
            // step.
            Mover& mover = world.movers.emplace_back();
            mover.name = start.name;
            mover.color = start.color;
            cpp_agent agent{};
            // Ids count from 1 in the order of kStarts: Ash is 1 and the warden is 5.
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

            // Anchored to the centre of the yard's rectangle, because OnUpdate gives the label's
            // position as an offset from that centre.
            const Ref<RectTransform> place = RectTransform::Create(mover.name, rectTransform());
            place->setAnchorMin(Vector2(0.5f, 0.5f));
            place->setAnchorMax(Vector2(0.5f, 0.5f));
            place->setSizeDelta(Vector2(180, 20));
            mover.label = place->sceneObject()->AddComponent<Text>();
            mover.label->setFont(Font::BuiltIn());
            mover.label->setFontSize(13);
            mover.label->setAlignment(TextAnchor::MiddleCenter);
            mover.label->setColor(Color(0.84f, 0.86f, 0.9f));
            // Otherwise a label could take a click that was meant for the ground beneath it.
            mover.label->raycastTarget = false;
        }
        // Set before any entity gets its controller, since the controller's Lua action calls Walk,
        // which throws while this is null.
        current = &world;
        world.input.world = &world;
        world.input.mover = kWalkers;
        world.input.data = world.tree->GetWorkData();
        world.movers[kWalkers].state = "tree";
        for (size_t i = 0; i < kWalkers; ++i) {
            Mover& mover = world.movers[i];
            auto entity = std::make_shared<YardEntity>();
            // Linked before ChangeSource for the same reason: Walk looks the mover up by its
            // entity.
            mover.entity = entity;
            entity->runtimeController()->ChangeSource(controller);
            mover.state = "wander";
            World* owner = &world;
            // The listener keeps the world's address and an index, not a reference to the mover,
            // and finds the mover anew at each change. What it stores in `state` is the text that
            // OnUpdate puts on the label.
            entity->AddListener(
                0, keln::StateChangeListener([owner, i](std::string left, std::string entered) {
                    Mover& changed = owner->movers[i];
                    Log::Info(fmt::format("yard: {} leaves \"{}\" for \"{}\"", changed.name, left, entered));
                    changed.state = std::move(entered);
                }));
        }
        // Last, because stepping, drawing walkers and taking clicks all wait for it and rely on
        // everything above.
        world.ready = true;
        Log::Info(fmt::format("yard: {} walkers run \"{}\", the warden runs \"{}\"", kWalkers, kController, kTree));
    } catch (const std::exception& e) {
        // Any failure ends here: `ready` stays false, the text is there for `failure`, and the
        // view goes on drawing only ground and walls.
        world.failure = e.what();
        Log::Error(world.failure);
    }
}

void YardView::OnUpdate() {
    if (!world_ || !world_->ready) return;
    // A long frame is cut short, so that walkers do not leap: after a hitch of 0.5 s the yard
    // moves on by 0.1 s.
    world_->Step(std::min(Time::deltaTime(), 0.1f));
    const Rect area = GetPixelAdjustedRect();
    for (size_t i = 0; i < world_->movers.size(); ++i) {
        const Mover& mover = world_->movers[i];
        float scale = 0;
        const Vector2 at = ToLocal(area, world_->agents[i].pos, scale);
        mover.label->setText(mover.name + ": " + mover.state);
        // Over the disc, or under it along the yard's far edge, where the label would leave the yard.
        const float above = world_->agents[i].pos.z < static_cast<float>(kPlan.size()) - 1.2f ? 1.0f : -1.0f;
        // The centre is taken off to match the label's anchors. The label's middle sits 12 units
        // beyond the disc's edge, above or below it.
        mover.label->rectTransform()->setAnchoredPosition(at - area.center() +
                                                          Vector2(0, above * (kRadius * scale + 12)));
    }
    // The walkers have moved, so the mesh must be filled again.
    SetVerticesDirty();
}

void YardView::OnDestroy() {
    // Cleared before the world is freed, so that a script calling Walk or Arrived later finds no
    // yard instead of a freed one.
    if (current == world_.get()) current = nullptr;
    world_.reset();
    MaskableGraphic::OnDestroy();
}

// The way back from OnPointerClick: yard to rectangle, to world, to screen. It needs only the plan
// and the rectangle, so it works before the yard has loaded.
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
    // ToLocal is undone by taking off where yard point (0, 0) lands and dividing by the scale.
    // With the origin at x = -200 and a scale of 20, a click at local x = 50 gives (50 + 200) / 20
    // = 12.5 metres.
    const Vector2 origin = ToLocal(area, {0, 0, 0, -1}, scale);
    const float x = (local->x - origin.x) / scale, z = (local->y - origin.y) / scale;
    Mover& mover = world_->movers.front();
    if (!World::IsOpen(x, z)) {
        Log::Info(fmt::format("yard: a click at ({:.1f}, {:.1f}) is not on open ground", x, z));
        return;
    }
    // The order must be complete before ChangeState below, as Walk reads it on entering "sent" and
    // clears the flag.
    mover.ordered = true;
    mover.order = {x, 0, z, -1};
    Log::Info(fmt::format("yard: a click at ({:.1f}, {:.1f}) sends {} there", x, z, mover.name));
    // The machine is forced into "sent", whose Lua action picks the order up.
    const std::shared_ptr<YardEntity> entity = mover.entity;
    entity->ChangeState("sent", 0, Value());
}

void Register(Module& module) {
    support::machine::RegisterBuiltinKinds();
    keln::TreeFactory::Register<TreeRoot>(kTreeRoot);
    keln::TreeFactory::Register<TreeSequence>(kTreeSequence);
    keln::TreeFactory::Register<TreeGuard>(kTreeGuard);
    // The reader takes x and then z, the order in which the content writer puts them; the two must
    // change together. The three nodes above carry no fields and so need no reader.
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
    // Registered so that scripts handed a walker reach it as the complex entity it is.
    RegisterClass<YardEntity, keln::ComplexEntity>(module, "main.YardEntity");
    RegisterStatic(module, "main.Yard").StaticMethod("Walk", &Walk).StaticMethod("Arrived", &Arrived);
}

}  // namespace yard
