/*
 * Checks the reports that tell what keeps engine objects in memory and how many there are. The
 * first tests plant objects in registered static members and compare the paths that the walk finds
 * to them, either directly or through a snapshot spread over frames that ends in a file. The
 * others compare counts by name with those of the print before, check long-lived objects against
 * the bundles marked as kept, and look at the form of the memory counters. Statics, modules and
 * the print history outlive a test, so they are emptied, reused or kept to a process of their own.
 */
#include <gmock/gmock.h>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/diagnostics/mem_profile.h"
#include "framework/assets/diagnostics/memory_resource_print.h"
#include "framework/assets/diagnostics/report_asset.h"
#include "framework/assets/register_types.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/scope_exit.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/texture.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

/// An engine object with nothing to walk inside it.
class Prop : public Object {};

/// A record of the game's that holds an engine object and another record.
struct Node {
    Ref<Prop> item;
    std::shared_ptr<Node> next;
};

namespace Holders {
// The walk starts from static members like these: a test puts an object here and looks for the
// path that leads to it.
Ref<Prop> door;
std::shared_ptr<Node> chain;
std::vector<int32_t> numbers;
}  // namespace Holders

namespace Others {
Ref<Prop> door;
// Registered as a property beside the field, so the same object has to be listed under both.
Ref<Prop> Gate() { return door; }
}  // namespace Others

class MemoryReports : public testing::Test {
protected:
    MemoryReports() {
        support::StartDrivenPlatform();
        RegisterAssetTypes();
        FileTools::Start();
        // A module stays for the process: the first test makes it.
        if (!Module::Find("game_test")) Module::Create("game_test", RegisterGameTypes);
    }
    // The statics outlive the fixture and are emptied for the next test. Moving `next` out node by
    // node also opens the ring that one test builds, whose nodes would otherwise keep each other
    // alive.
    ~MemoryReports() override {
        // A long chain would unwind recursively in its destructors.
        for (std::shared_ptr<Node> node = std::move(Holders::chain); node;) node = std::move(node->next);
        Holders::door = {};
        Holders::numbers.clear();
        Others::door = {};
    }

    // The order of registration matters: the snapshot test expects the types, and their share of
    // the progress, in this order.
    static void RegisterGameTypes(Module& module) {
        RegisterClass<Prop, Object>(module, "game.Prop");
        RegisterClass<Node>(module, "game.Node").Field("item", &Node::item).Field("next", &Node::next);
        RegisterStatic(module, "game.Holders")
            .StaticField("door", &Holders::door)
            .StaticField("chain", &Holders::chain)
            .StaticField("numbers", &Holders::numbers);
        RegisterStatic(module, "game.Others").StaticField("door", &Others::door).StaticProperty("gate", &Others::Gate);
        // Holds the same door as the holders, so walking this type would show up as an extra path
        // to it.
        RegisterStatic(module, "game.thread.Busy").StaticField("door", &Holders::door);
    }

    // The name has to be a registered one, as the result of the lookup is dereferenced unchecked.
    std::string Walk(std::string_view typeName) {
        ReportAsset::UsageMap usage;
        ReportAsset::WalkType(*Type::Find(typeName), usage);
        return ReportAsset::Render(usage);
    }

    const support::TempFolder& folder = PersistentFolder();
};

TEST_F(MemoryReports, EveryPathToAnObjectIsListedOnceItIsReached) {
    Holders::door = Create<Prop>();
    Holders::door->setName("door");
    const Ref<Prop> lamp = Create<Prop>();
    lamp->setName("lamp");
    // The first node holds the lamp, and the second holds the door that the static field holds
    // too.
    Holders::chain = std::make_shared<Node>(Node{lamp, std::make_shared<Node>(Node{Holders::door, nullptr})});
    Holders::chain->next->next = Holders::chain;  // a cycle
    Holders::numbers = {1, 2, 3};
    // The door has two paths, one straight from its field and one through both nodes, and the lamp
    // has one. The ring adds no further path, and the numbers add nothing. Each step down a path
    // is indented by one more tab.
    EXPECT_EQ(Walk("game.Holders"),
              "usage: [O]door[Prop]\r\n"
              "\t[C]Holders\r\n\t\t[F]door (Prop)\r\n"
              "\t[C]Holders\r\n\t\t[F]chain (Node)\r\n\t\t\t[O]Node[Node]\r\n\t\t\t\t[F]next (Node)\r\n"
              "\t\t\t\t\t[O]Node[Node]\r\n\t\t\t\t\t\t[F]item (Prop)\r\n"
              "usage: [O]lamp[Prop]\r\n"
              "\t[C]Holders\r\n\t\t[F]chain (Node)\r\n\t\t\t[O]Node[Node]\r\n\t\t\t\t[F]item (Prop)\r\n");
}

TEST_F(MemoryReports, ADeepChainIsWalkedWithoutRecursion) {
    Holders::chain = std::make_shared<Node>();
    Node* last = Holders::chain.get();
    // Together with the first node this makes 50,001, and only the last one holds an object, so
    // the walk has to go through them all to find it.
    for (int i = 0; i < 50'000; ++i) last = (last->next = std::make_shared<Node>()).get();
    last->item = Create<Prop>();
    ReportAsset::UsageMap usage;
    ReportAsset::WalkType(*Type::Find("game.Holders"), usage);
    ASSERT_EQ(usage.records().size(), 1u);
    // The path starts with the class and its `chain` field, then takes two entries for each node,
    // the object and the field that leads on: 2 + 2 * 50,001 = 100,004.
    EXPECT_EQ(usage.records()[0]._pathList[0].size(), 2u + 2 * 50'001);
}

TEST_F(MemoryReports, OnlyCheckableTypesAreWalked) {
    EXPECT_TRUE(ReportAsset::IsCheckable(Type::Find("game.Holders")));
    // This type is registered with the same door as the holders, yet it is refused.
    EXPECT_FALSE(ReportAsset::IsCheckable(Type::Find("game.thread.Busy")));
    EXPECT_FALSE(ReportAsset::IsCheckable(Type::Find("keln.GlobalLogger")));
    EXPECT_FALSE(ReportAsset::IsCheckable(&TypeOf<std::string>()));
    EXPECT_FALSE(ReportAsset::IsCheckable(&TypeOf<int32_t>()));
    EXPECT_TRUE(ReportAsset::IsSearched(*Module::Find("game_test")));
    EXPECT_FALSE(ReportAsset::IsSearched(*Module::Find("platform")));
}

TEST_F(MemoryReports, TheClientsLayersAndTheGamesCodeModulesAreSearched) {
    for (const std::string_view name : {"foundation", "runtime", "assets"}) {
        EXPECT_TRUE(ReportAsset::IsSearched(*Module::Find(name))) << name;
    }
    // A module stays for the process, so one made by an earlier run of this test is used again.
    Module& loaded = Module::Find("hotfix_test") ? *Module::Find("hotfix_test") : Module::Create("hotfix_test");
    EXPECT_FALSE(ReportAsset::IsSearched(loaded));
    // Being listed among the hot assemblies is what makes the module searched. The list is shared,
    // so the entry is taken off again below.
    HotfixDll::hotAssemblies().push_back(&loaded);
    EXPECT_TRUE(ReportAsset::IsSearched(loaded));
    HotfixDll::hotAssemblies().pop_back();
}

TEST_F(MemoryReports, ASnapshotWhoseCallbackFailsIsNoLongerRunning) {
    // The error comes out of `SnapMemory` itself, so the first progress report is made inside that
    // call. The running mark has to be cleared on this way out as well.
    EXPECT_THROW(ReportAsset::SnapMemory([](std::string, float) { throw Error("spoilt"); }, {}), Error);
    EXPECT_FALSE(ReportAsset::running());
    // A later one runs to its end.
    ReportAsset::SnapMemory({}, {});
    EXPECT_TRUE(ReportAsset::running());
    // The limit on frames turns a snapshot that does not end into a failed check instead of a
    // hang.
    for (int frame = 0; frame < 5000 && ReportAsset::running(); ++frame) CoroutineTask::Update();
    EXPECT_FALSE(ReportAsset::running());
}

TEST_F(MemoryReports, ASnapshotTakesATypePerFrameAndWritesItsFile) {
    Holders::door = Create<Prop>();
    Holders::door->setName("door");
    // A second static holder of the same door, so the report has to gather paths from two types
    // under one object.
    Others::door = Holders::door;
    std::vector<std::string> progress;
    bool complete = false;
    // Each report is kept as the type's name and the first four characters of the fraction, so 0.2
    // is noted as "0.20".
    ReportAsset::SnapMemory(
        [&progress](std::string o, float p) { progress.push_back(o + " " + std::to_string(p).substr(0, 4)); },
        [&complete] { complete = true; });
    EXPECT_TRUE(ReportAsset::running());
    for (int frame = 0; frame < 5000 && ReportAsset::running(); ++frame) CoroutineTask::Update();
    EXPECT_FALSE(ReportAsset::running());
    EXPECT_TRUE(complete);
    // The framework's own types are reported too; they are left out so that the list does not
    // depend on them.
    std::erase_if(progress,
                  [](const std::string& line) { return !line.starts_with("game.") && !line.starts_with("write"); });
    // The fraction is the type's place among the five of its module: 0/5, 1/5, 2/5 and 3/5. The
    // refused `game.thread.Busy` is not reported, but it still counts in the five.
    EXPECT_THAT(progress, ElementsAre("game.Prop 0.00", "game.Node 0.20", "game.Holders 0.40", "game.Others 0.60",
                                      "write file 0.50"));
    // The file is named after the clock's date and minute. The door is listed once with three
    // paths: the field of the holders, then the field and the property of the others.
    EXPECT_THAT(folder.Read("runTime/memory_snap/23-11-14_22-13.mem"),
                testing::HasSubstr("usage: [O]door[Prop]\r\n"
                                   "\t[C]Holders\r\n\t\t[F]door (Prop)\r\n"
                                   "\t[C]Others\r\n\t\t[F]door (Prop)\r\n"
                                   "\t[C]Others\r\n\t\t[P]gate (Prop)\r\n"));
}

TEST_F(MemoryReports, StoppingEndsTheWalk) {
    Holders::door = Create<Prop>();
    Holders::door->setName("door");
    bool complete = false;
    std::string walked;
    ReportAsset::SnapMemory([&walked](std::string type, float) { walked = type; }, [&complete] { complete = true; });
    // Runs until the holders are reported, which leaves the others still to come.
    for (int frame = 0; frame < 5000 && walked != "game.Holders"; ++frame) CoroutineTask::Update();
    // Stopped between two steps, the snapshot still finishes on the next update: it writes the
    // paths found so far and calls the completion.
    ReportAsset::Stop();
    CoroutineTask::Update();
    EXPECT_TRUE(complete);
    const std::string report = folder.Read("runTime/memory_snap/23-11-14_22-13.mem");
    EXPECT_THAT(report, testing::HasSubstr("usage: [O]door[Prop]\r\n\t[C]Holders\r\n\t\t[F]door (Prop)\r\n"));
    EXPECT_THAT(report, testing::Not(testing::HasSubstr("[C]Others")));

    // Stopped from inside a step: nothing is written and nobody is told.
    complete = false;
    // A snapshot in the same minute takes the same name, so anything it wrote would replace this
    // text.
    folder.Write("runTime/memory_snap/23-11-14_22-13.mem", "old");
    ReportAsset::SnapMemory([](std::string, float) { ReportAsset::Stop(); }, [&complete] { complete = true; });
    CoroutineTask::Update();
    EXPECT_FALSE(complete);
    EXPECT_EQ(folder.Read("runTime/memory_snap/23-11-14_22-13.mem"), "old");
}

TEST_F(MemoryReports, CountsAreComparedWithThePreviousOnes) {
    // Each print compares with the process's previous one, and these count from its first.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        support::LogCapture log;
        // Empty until the first print, which therefore shows a history of 0 and has no list of
        // differences.
        std::optional<MemoryResourcePrint::History> history;
        MemoryResourcePrint::PrintKind("platform.Material", {"stone", "stone", "wood"}, history);
        // Unchanged counts still give the heading of the differences, with nothing under it.
        MemoryResourcePrint::PrintKind("platform.Material", {"stone", "stone", "wood"}, history);
        // Wood goes from 1 to 6, glass is new and both stones are gone, which covers a change, an
        // addition and a deletion in one print.
        MemoryResourcePrint::PrintKind("platform.Material", {"glass", "wood", "wood", "wood", "wood", "wood", "wood"},
                                       history);
        MemoryResourcePrint::PrintKind("platform.Material", {"glass", "wood", "wood"}, history);
        // A change is written as the current count, then the previous one, then the difference:
        // "wood 6=>1 +5" means 6 now and 1 before. Names that are gone come after those still
        // there. In the last print glass stays at 1 and so has no line.
        EXPECT_THAT(
            log.messages(LogType::Log),
            ElementsAre("-------- count of <platform.Material> current:3 ,history:0--------",
                        "-------- count of <platform.Material> current:3 ,history:3--------",
                        "dif<platform.Material>--------------\r\n",
                        "-------- count of <platform.Material> current:7 ,history:3--------",
                        "dif<platform.Material>--------------\r\nglass add 1\r\nwood 6=>1 +5\r\nstone delete 2\r\n",
                        "-------- count of <platform.Material> current:3 ,history:7--------",
                        "dif<platform.Material>--------------\r\nwood 2=>6 -4\r\n"));
    });
}

TEST_F(MemoryReports, LoadedMaterialsTexturesAndMeshesAreCounted) {
    // Each print compares with the process's previous one, and these count from its first.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        support::LogCapture log;
        const Ref<Material> first = Create<Material>(BuiltInShaders::UiMaterial());
        // A copy of the first material; both get the name "stone" below, so that name counts two.
        const Ref<Material> second = Create<Material>(first);
        const Ref<Mesh> mesh = Create<Mesh>();
        const Ref<PixelTexture> picture = Create<PixelTexture>(2, 2);
        const Ref<RenderTexture> target = Create<RenderTexture>(2, 2);
        picture->setName("stone");
        target->setName("stone");
        first->setName("stone");
        second->setName("stone");
        mesh->setName("quad");
        // Keeps the headings and whatever mentions "stone", since the platform may have materials
        // and meshes of its own that would make the full log hard to predict.
        const auto counts = [&] {
            std::vector<std::string> found;
            for (const std::string& line : log.messages(LogType::Log)) {
                if (line.find("count of <") != std::string::npos || line.find("stone") != std::string::npos) {
                    found.push_back(line);
                }
            }
            return found;
        };
        MemoryResourcePrint::Print();
        const std::vector<std::string> firstCounts = counts();
        // A first print has no differences, so the three headings are all that is found.
        ASSERT_EQ(firstCounts.size(), 3u);
        EXPECT_THAT(firstCounts[0], testing::HasSubstr("count of <platform.Material> current:"));
        // The 2D textures, which the render target is not.
        EXPECT_THAT(firstCounts[1], testing::HasSubstr("count of <platform.PixelTexture> current:1 "));
        EXPECT_THAT(firstCounts[2], testing::HasSubstr("count of <platform.Mesh> current:"));
        // One of the two materials called "stone" goes, while the picture of that name stays;
        // kinds are counted apart, so the material's line reads 1 now and 2 before.
        DestroyImmediate(second);
        MemoryResourcePrint::Print();
        // The capture still holds the lines of the first print, so the check looks for one line
        // among them.
        EXPECT_THAT(counts(), testing::Contains(testing::HasSubstr("stone 1=>2 -1\r\n")));
    });
}

// A component that says it comes from a template but cannot name one, which is the case the check
// reports as an error.
class LostSource : public Behaviour, public IPrefabSource {
public:
    Ref<SceneObject> prefab() const override { return {}; }
};

/// A catalogue whose templates "villain" and "hero" sit in bundles of their own with dependencies.
std::shared_ptr<AssetDB> BundleCatalogue() {
    auto db = std::make_shared<AssetDB>();
    const auto bundle = [&](const std::string& name, bool keepForever, std::vector<std::string> dependencies) {
        auto record = std::make_shared<Asset_Bundle>();
        record->file = "Assets/Bundles/" + name + ".ab";
        record->keepForever = keepForever;
        // Dependencies are given by short name and turned into the full path that the records are
        // filed under.
        for (std::string& dependency : dependencies) dependency = "Assets/Bundles/" + dependency + ".ab";
        record->dependencies = std::move(dependencies);
        db->Add(AssetType::Bundle, record);
    };
    // Each bundle stands for one case: "common" is kept and needed, "hero" and "fx" are needed but
    // not kept, "ui" is kept but not needed, and "villain" is neither.
    bundle("common", true, {});
    bundle("hero", false, {"common", "fx"});
    bundle("fx", false, {});
    bundle("ui", true, {});
    bundle("villain", false, {"common"});
    for (const std::string name : {"villain", "hero"}) {
        auto prefab = std::make_shared<Asset_Prefab>();
        prefab->file = "Assets/Prefabs/" + name + ".prefab";
        prefab->bundleName = "Assets/Bundles/" + name + ".ab";
        db->Add(AssetType::Prefab, prefab);
    }
    return db;
}

TEST_F(MemoryReports, TheBundleCheckComparesLongLivedTemplatesWithKeptBundles) {
    support::LogCapture log;
    const Ref<SceneObject> hero = SceneObject::Create("hero");
    // No component here names a template, so the object is matched with "hero" by its name.
    hero->transform()->SetParent(SceneObjectUtils::longLiveObject()->transform());
    const Ref<SceneObject> lost = SceneObject::Create("lost");
    lost->AddComponent<LostSource>();
    lost->transform()->SetParent(SceneObjectUtils::longLiveObject()->transform());
    // The check walks every long-lived object and the current catalogue: the next test meets neither of these.
    const ScopeExit undo([&] {
        DestroyImmediate(Ref<Object>(hero));
        DestroyImmediate(Ref<Object>(lost));
        AssetDB::SetInstance(nullptr);
    });

    // There is no current catalogue yet, so the comparison comes out as an empty message.
    MemoryResourcePrint::PrintSceneObjectPoolUsage();
    BundleCatalogue()->MakeCurrent();
    MemoryResourcePrint::PrintSceneObjectPoolUsage();
    // The long-lived hero needs its own bundle and the two it depends on. "common" is marked as
    // kept and passes, while "fx" and "hero" are not and are listed as missed. "ui" is kept
    // without a user, and "villain" is neither kept nor used, so it is not mentioned.
    EXPECT_THAT(log.messages(LogType::Log),
                ElementsAre("", "miss deleted: fx\r\nmiss deleted: hero\r\nnot using but keep: ui\r\n"));
    const std::vector<std::string> errors = log.messages(LogType::Error);
    // The object without a template is reported by each of the two prints, with or without a
    // catalogue.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "lost (SceneObject) has info lost (Behaviour) but no prefab");
}

TEST_F(MemoryReports, CountersAreShownInMegabytes) {
    std::string text = "head\n";
    // The counters are added after the text already there, and a level of 1 indents each line by
    // four spaces.
    MemProfile::SampleMemory(text, 1);
    // The amounts depend on the process, so only the labels, their order and the single decimal
    // are checked.
    EXPECT_THAT(text, MatchesRegex("head\n"
                                   "    Managed Heap Size :  [0-9]*\\.[0-9] M\n"
                                   "    Managed Used Size :  [0-9]*\\.[0-9] M\n"
                                   "    Total Reserved :  [0-9]*\\.[0-9] M\n"
                                   "    Total Unused Reserved :  [0-9]*\\.[0-9] M\n"
                                   "    Total Allocated :  [0-9]*\\.[0-9] M\n"));
    EXPECT_THAT(MemProfile::Sample(), testing::StartsWith("Managed Heap Size :  "));
}

}  // namespace
}  // namespace keln
