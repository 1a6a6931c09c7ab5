// Writes the yard's content into a staged content folder: the walkers' machine asset, the warden's tree and the nav
// mesh of the yard, each as the raw bytes that keln-pack deflates into one zlib stream. The same writers make the
// tests' assets (tests/support), so the sample's files are laid out exactly as the tests read them.
//
//     sample-yard-content FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sample/yard_layout.h"
#include "tests/support/machine_file_writer.h"
#include "tests/support/machine_kinds.h"
#include "tests/support/nav_mesh_builder.h"
#include "tests/support/tree_file_builder.h"

namespace m = support::machine;

namespace {

/// A transition tested once its state has finished.
constexpr int32_t kOnEnd = 4;

/// "walker": one layer, in which the Lua action "YardWalk" walks to a place of its choosing, a delay rests, and a
/// forced change into "sent" walks to where the player clicked; each state hands over when it has finished.
std::vector<uint8_t> Walkers() {
    const auto walk = [](int64_t uuid) {
        m::Action action = m::MakeAction(m::kind::kLua, uuid);
        action.fields.Text("YardWalk");
        return action;
    };
    m::Action rest = m::MakeAction(m::kind::kDelay, 21);
    rest.fields.Put(1.5f);
    m::State wander = m::ActionState(2, "wander", {walk(20)}, true);
    wander.transitions.push_back(m::MakeTransition(30, 2, 3, {}, kOnEnd));
    m::State resting = m::ActionState(3, "rest", {rest});
    resting.isDefault = true;
    resting.transitions.push_back(m::MakeTransition(31, 3, 2, {}, kOnEnd));
    m::State sent = m::ActionState(4, "sent", {walk(22)});
    sent.priority = 10;
    sent.transitions.push_back(m::MakeTransition(32, 4, 3, {}, kOnEnd));
    return m::Writer().Group(
        {m::MakeController(std::string(yard::kController),
                           {m::MakeMachine(1, "legs", {wander, resting, sent, m::OtherState(m::kStateAny, 5)})})});
}

support::TreeNodeSpec Node(int32_t code, std::vector<support::TreeNodeSpec> children = {}) {
    return {code, {}, std::move(children)};
}

/// "warden": a round of four posts with a pause at each, for as long as the yard is open.
std::vector<uint8_t> Warden() {
    std::vector<support::TreeNodeSpec> round;
    for (const auto& [x, z] : {std::pair{1.5f, 12.5f}, {24.5f, 12.5f}, {24.5f, 1.0f}, {1.5f, 1.0f}}) {
        support::TreeNodeSpec post = Node(yard::kTreePost);
        post.fields.Put(x, z);
        round.push_back(std::move(post));
        support::TreeNodeSpec pause = Node(yard::kTreePause);
        pause.fields.Put(0.6f);
        round.push_back(std::move(pause));
    }
    return support::TreeFile({std::string(yard::kTree)}, yard::kTreeRoot,
                             {Node(yard::kTreeGuard, {Node(yard::kTreeSequence, std::move(round))})});
}

std::vector<uint8_t> Ground() {
    support::GroundPlan plan;
    plan.cells.assign(yard::kPlan.begin(), yard::kPlan.end());
    return support::NavMeshBuilder(plan, support::kAllPhysics).Build();
}

void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-yard-content FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        Write(folder / "walkers.bytes", Walkers());
        Write(folder / "warden.bytes", Warden());
        Write(folder / "ground.bytes", Ground());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sample-yard-content: %s\n", e.what());
        return 1;
    }
    return 0;
}
