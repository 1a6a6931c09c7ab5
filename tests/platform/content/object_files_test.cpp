/*
 * Checks how prefabs, data objects and scenes are built from JSON files in bundles. The fixture
 * registers a few types whose fields cover numbers, enums, lists, optional values and references,
 * and the tests load files that fill them. They follow references within a file, between files and
 * across bundles, and compare templates with their copies. The remaining tests cover long chains,
 * deep nesting, the exact text of fault messages and the removal of whatever a failed load had
 * begun.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "platform/content/text_asset.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/data_object.h"
#include "platform/scene/instantiate.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using support::BundleOf;
using Lines = std::vector<std::string>;

enum class Swing { In, Out };

struct Stop {
    // Not zero, so a file that leaves the angle out can be told from one that sets it.
    float angle = 5;
    Ref<TextAsset> label;
};

struct Style : DataObject {
    Color tint;
    Color32 edge;
    std::vector<Color> shades;
    Curve curve;
    // Starts with a value, so that a null in a file visibly clears it.
    std::optional<int32_t> limit = 3;
    std::shared_ptr<Stop> stop;
    Ref<Style> next;
    Ref<SceneObject> model;
};

struct Door : Behaviour {
    void OnWake() override {
        // Records at waking whether the hinge was already set and active, which shows if
        // references are filled in before objects wake.
        hingeAtWake = hinge && hinge->sceneObject()->activeInHierarchy() ? hinge->name() : "none";
    }

    // Eight bits wide, so 200 fits and 256 must be refused instead of wrapping to 0.
    uint8_t width = 1;
    Swing swing = Swing::In;
    // A field called type must stay apart from the $type key that selects the class.
    std::string type;
    Ref<Transform> hinge;
    Ref<Door> twin;
    Ref<Style> style;
    std::vector<Stop> stops;
    std::string hingeAtWake;
};

// Adds nothing to Transform. It shows that a file can give an object a derived transform and that
// a field of the base type accepts it.
struct Frame : Transform {};

class ObjectFiles : public testing::Test {
protected:
    ObjectFiles() {
        support::StartDrivenPlatform();
        // Types are registered once in a process, as at the start of the client.
        [[maybe_unused]] static const bool registered = [] {
            Module& module = Module::Create("game");
            RegisterEnum<Swing>(module, "game.Swing", {{"In", Swing::In}, {"Out", Swing::Out}});
            // The order of the fields matters: a Stop may be written as a list, so [90, null] sets
            // the angle and then the label.
            RegisterClass<Stop>(module, "game.Stop").Field("angle", &Stop::angle).Field("label", &Stop::label);
            RegisterClass<Frame, Transform>(module, "game.Frame");
            RegisterClass<Style, DataObject>(module, "game.Style")
                .Field("tint", &Style::tint)
                .Field("edge", &Style::edge)
                .Field("shades", &Style::shades)
                .Field("curve", &Style::curve)
                .Field("limit", &Style::limit)
                .Field("stop", &Style::stop)
                .Field("next", &Style::next)
                .Field("model", &Style::model);
            // The last field is transient, so files may not set it. It is registered all the same,
            // and naming it in a file is reported as a fault.
            RegisterClass<Door, Behaviour>(module, "game.Door")
                .Field("width", &Door::width)
                .Field("swing", &Door::swing)
                .Field("type", &Door::type)
                .Field("hinge", &Door::hinge)
                .Field("twin", &Door::twin)
                .Field("style", &Door::style)
                .Field("stops", &Door::stops)
                .Field("hingeAtWake", &Door::hingeAtWake, kTransient);
            return true;
        }();
    }

    support::LogCapture log;
};

TEST_F(ObjectFiles, TemplateSleepsUntilItIsCopiedWithItsReferences) {
    // References starting with # stay inside the file and match a name or an $id. Two children are
    // called Hinge, but the second has the $id spare, so #Hinge is not ambiguous. The root has no
    // name in the file and takes door from the file name, which is what #door finds.
    const Ref<Bundle> bundle = BundleOf({{"label.txt", "wide"}, {"props/door.prefab", R"({
        "layer": 5,
        "components": [
            {"$type": "game.Door", "width": 200, "swing": "Out", "type": "oak", "hinge": "#Hinge", "twin": "#second",
             "stops": [{"label": "label.txt"}, [90, null]]},
            {"$type": "platform.Transform", "localPosition": [1, 2, 3], "localRotation": [0, 90, 0], "localScale": {"y": 2}}],
        "children": [
            {"name": "Hinge", "components": [{"$type": "game.Frame", "localPosition": [4, 0, 0]}]},
            {"name": "Hinge", "$id": "spare", "active": false, "components": [
                {"$type": "game.Door"}, {"$type": "game.Door", "$id": "second", "enabled": false, "twin": "#door"}]}]})"}});
    const Ref<Door> original = bundle->Load<Door>("props/door.prefab");
    EXPECT_EQ(original->name(), "door");
    // OnWake would have stored the hinge's name or "none", so the template has not been woken by
    // loading.
    EXPECT_EQ(original->hingeAtWake, "");
    EXPECT_FALSE(original->sceneObject()->scene());

    // Copying through a component copies its whole object with the children and returns the
    // matching component of the copy.
    const Ref<Door> door = Instantiate(original);
    const Ref<Transform> root = door->transform();
    EXPECT_EQ(door->hingeAtWake, "Hinge");
    EXPECT_EQ(std::tuple(door->sceneObject()->layer, door->width, door->swing, door->type),
              std::tuple(5, 200, Swing::Out, "oak"));
    EXPECT_EQ(root->localPosition(), Vector3(1, 2, 3));
    // The file gives y alone, and the other axes keep their default of 1.
    EXPECT_EQ(root->localScale(), Vector3(1, 2, 1));
    // Rotations are written in degrees: 90 about y turns forward from z to x.
    EXPECT_NEAR(root->forward().x, 1, 1e-6);
    // References within the template lead to the copy's own children, not back to the template's.
    EXPECT_EQ(door->hinge, root->GetChild(0));
    EXPECT_EQ(door->hinge.As<Frame>()->localPosition(), Vector3(4, 0, 0));
    // The second of two doors on the same object, which can be told apart by its $id.
    EXPECT_EQ(door->twin, root->GetChild(1)->GetComponents<Door>().at(1));
    EXPECT_EQ(door->twin->twin, door);
    EXPECT_FALSE(door->twin->enabled() || door->twin->sceneObject()->activeSelf());
    EXPECT_EQ(std::tuple(door->stops.at(0).angle, door->stops.at(1).angle), std::tuple(5, 90));
    // The label lies outside the prefab, so the copy shares the loaded asset instead of getting
    // one of its own.
    EXPECT_EQ(door->stops[0].label, bundle->Load<TextAsset>("label.txt"));
}

TEST_F(ObjectFiles, DataObjectTakesTheShortForms) {
    const Ref<Style> style = BundleOf({{"dark.asset", R"({
        "$type": "game.Style", "tint": "#ff000000", "edge": "#102030", "limit": null, "stop": {"angle": 7},
        "shades": [[0, 0.5, 1], [0, 0, 0, 0.25]], "curve": {"keys": [[1, 8, 0, 0], {"value": 2}]}})"}})
                                 ->Load<Style>("dark.asset");
    EXPECT_EQ(style->name(), "dark");
    // Eight digits include the alpha, here zero. The six digits of the edge colour below leave
    // alpha at its default.
    EXPECT_EQ(style->tint, Color(1, 0, 0, 0));
    EXPECT_EQ(style->edge, Color32(16, 32, 48));
    EXPECT_EQ(style->shades, (std::vector{Color(0, 0.5f, 1), Color(0, 0, 0, 0.25f)}));
    // The keys are written with time 1 first, and the second names no time and gets 0. The curve
    // still has them in order of time.
    EXPECT_EQ(style->curve, Curve({{0, 2}, {1, 8}}));
    EXPECT_EQ(style->limit, std::nullopt);
    // A value held by pointer is created when the file gives an object for it.
    EXPECT_EQ(style->stop->angle, 7);
}

TEST_F(ObjectFiles, ReferencesPreferTheirOwnBundleAndMayCircleThroughOthers) {
    // Both bundles hold a label.txt, but a.asset exists in this one alone. Its model points back
    // into the other bundle, so the two files refer to each other.
    const Ref<Bundle> styles = BundleOf(
        {{"label.txt", "theirs"}, {"a.asset", R"({"$type": "game.Style", "model": "door.prefab#Knob"})"}}, "styles");
    const Ref<Bundle> doors = BundleOf({{"label.txt", "ours"}, {"door.prefab", R"({"children": [{"name": "Knob"}],
        "components": [{"$type": "game.Door", "style": "a.asset", "stops": [[0, "label.txt"]]}]})"}});

    const Ref<Door> door = doors->Load<Door>("door.prefab");
    // The door's own bundle is searched first, although the other one was opened earlier.
    EXPECT_EQ(door->stops.at(0).label->text(), "ours");
    EXPECT_EQ(door->style->model, door->transform()->GetChild(0)->sceneObject());
    const Ref<Style> style = door->style;
    doors->Unload();
    // Unloading the doors does not touch the style, which is still the same object. Its model
    // belonged to the unloaded bundle and now reads as none.
    EXPECT_EQ(styles->Load<Style>("a.asset"), style);
    EXPECT_TRUE(style && !style->model);
}

TEST_F(ObjectFiles, LongChainsLoadAndDeepTreesAreBounded) {
    constexpr int kLength = 10'000;
    support::BundleEntries entries;
    for (int index = 0; index < kLength; ++index) {
        // Doubled braces are literal ones to the formatter. The remainder makes the last entry
        // name 0.asset, closing a ring of 10,000 files.
        entries[fmt::format("{}.asset", index)] =
            fmt::format(R"({{"$type": "game.Style", "next": "{}.asset"}})", (index + 1) % kLength);
    }
    // One nesting within the accepted depth and one far beyond it, which has to fail as an
    // ordinary fault and not exhaust the stack.
    for (const int depth : {120, 100'000}) {
        std::string& text = entries[fmt::format("{}.prefab", depth)];
        for (int level = 0; level < depth; ++level) text += R"({"name": "n", "children": [)";
        for (int level = 0; level < depth; ++level) text += "]}";
    }
    const Ref<Bundle> bundle = BundleOf(entries);

    // Loading one file brings in the whole ring, so references between data objects cannot be
    // followed by unbounded recursion.
    const Ref<Style> first = bundle->Load<Style>("0.asset");
    Ref<Style> style = first;
    for (int step = 0; step < kLength; ++step) style = style->next;
    EXPECT_EQ(style, first);
    EXPECT_FALSE(bundle->Load<SceneObject>("100000.prefab"));
    // One object for each level, each with a single transform.
    EXPECT_EQ(bundle->Load<SceneObject>("120.prefab")->GetComponentsInChildren<Transform>().size(), 120u);
}

TEST_F(ObjectFiles, FaultIsReportedWithFileAndNameAndLeavesNothing) {
    // Each door also refers to good.asset, so its fault arises in a prefab that involves another
    // file as well.
    const auto door = [](std::string_view fields) {
        return fmt::format(R"("components": [{{"$type": "game.Door", "style": "good.asset", {}}}])", fields);
    };
    // A message names the file, then the path of the object with the component's type, then the
    // field, down to an index such as stops[1].angle.
    const std::string inDoor = "a.prefab: a/Part (game.Door): ";
    const std::pair<std::string, std::string> cases[] = {
        {R"("components": [{"$type": "game.Gate"}])", "a.prefab: a/Part: Unknown type game.Gate"},
        {R"("components": [{"$type": "game.Style"}])",
         "a.prefab: a/Part: game.Style is not a component that can be added"},
        {R"("components": [7])", "a.prefab: a/Part: Expected an object with a $type"},
        {R"("components": {})", "a.prefab: a/Part: components: Expected a list"},
        {R"("children": [{}])", "a.prefab: a/Part: Expected an object with a name"},
        {R"("name": 5)", "a.prefab: a: name: Expected string, got 5"},
        {R"("childern": [])", "a.prefab: a/Part: Unknown key childern"},
        {R"("active": 0)", "a.prefab: a/Part: active: Expected bool, got 0"},
        {door(R"("widht": 1)"), inDoor + "Door has no stored field widht"},
        {door(R"("hingeAtWake": "x")"), inDoor + "Door has no stored field hingeAtWake"},
        {door(R"("width": 256)"), inDoor + "width: Expected unsigned char, got 256"},
        {door(R"("width": 1.5)"), inDoor + "width: Expected unsigned char, got 1.5"},
        {door(R"("type": null)"), inDoor + "type: Expected string, got null"},
        {door(R"("swing": "Up")"), inDoor + R"(swing: Expected Swing, got "Up")"},
        {door(R"("stops": [{}, {"angle": "5"}])"), inDoor + R"(stops[1].angle: Expected float, got "5")"},
        {door(R"("stops": [[1]])"), inDoor + "stops[0]: Expected Stop, got a list of 1"},
        {door(R"("hinge": {})"), inDoor + "hinge: Expected Transform, got an object"},
        {door(R"("hinge": "#Nobody")"), inDoor + "hinge: #Nobody leads to no Transform"},
        {door(R"("hinge": "#Same")"), inDoor + "hinge: More than one Transform is named Same"},
        {door(R"("twin": "good.asset")"), inDoor + "twin: good.asset leads to no Door"},
        {door(R"("twin": "gone.prefab")"), inDoor + "twin: No open bundle holds gone.prefab"},
        {door(R"("style": "bad.asset")"), R"(bad.asset: tint: Expected Color, got "#12345g")"},
        {door(R"("style": "door.asset")"), inDoor + "style: door.asset: game.Door is not a data object"},
    };
    // Kept in a bundle of its own that stays open through all cases. A fault inside bad.asset is
    // reported under that file's name, not under the door that asked for it.
    const Ref<Bundle> others = BundleOf({{"good.asset", R"({"$type": "game.Style"})"},
                                         {"bad.asset", R"({"$type": "game.Style", "tint": "#12345g"})"},
                                         {"door.asset", R"({"$type": "game.Door"})"}},
                                        "others");
    for (const auto& [part, message] : cases) {
        // The tested text is put inside the object called Part, after its name. The case with
        // "name": 5 therefore repeats a key, the later value counts, and the message can give no
        // path below a. The two children called Same make #Same ambiguous.
        const Ref<Bundle> bundle = BundleOf(
            {{"a.prefab", R"({"children": [{"name": "Same"}, {"name": "Same"}, {"name": "Part", )" + part + "}]}"}});
        // The second attempt must not find what the first one began.
        for (int attempt = 0; attempt < 2; ++attempt) EXPECT_FALSE(bundle->Load<SceneObject>("a.prefab")) << part;
        EXPECT_EQ(log.lines().back().message, message);
        // The count is the same whether or not a door referred to good.asset, so neither the
        // half-built prefab nor what it brought in remains.
        EXPECT_EQ(AllObjects<Object>().size(), 2u) << part;
        // The next case opens a bundle under the same name, which is possible only after this one
        // is unloaded.
        bundle->Unload();
    }
    // A failed load logs one line, not a series of follow-up faults: two attempts for each case.
    EXPECT_EQ(log.lines().size(), 2 * std::size(cases));
    EXPECT_TRUE(others->Load<Style>("good.asset"));
}

TEST_F(ObjectFiles, SceneWakesWholeOutlivesItsBundleAndIsKeptWhenTheNextIsFaulty) {
    // Gate comes before Post in the file, so its hinge refers to an object that is listed later.
    const Ref<Bundle> bundle = BundleOf({{"maps/town.scene", R"({"objects": [
            {"name": "Gate", "components": [{"$type": "game.Door", "hinge": "#Post"}]}, {"name": "Post"}]})"},
                                         {"bad.scene", R"({"objects": [
            {"name": "Gate", "components": [{"$type": "game.Door", "hinge": "#Post"}]}]})"}});
    const Ref<Scene> replaced = bundle->LoadScene("maps/town.scene");
    const Ref<Scene> town = bundle->LoadScene("maps/town.scene");
    const Ref<Scene> added = bundle->LoadScene("maps/town.scene", LoadMode::Additive);
    // Loading the second scene without a mode replaced the first, while the additive one joined
    // what was there.
    EXPECT_FALSE(replaced);
    EXPECT_EQ(town->name(), "town");

    // A scene fault is thrown to the caller. The scenes already loaded must survive it, so the old
    // ones may not be dropped before the new one is complete.
    EXPECT_EQ(support::ErrorOf([&] { bundle->LoadScene("bad.scene"); }),
              "bad.scene: Gate (game.Door): hinge: #Post leads to no Transform");
    EXPECT_THROW(bundle->LoadScene("gone.scene"), ArgumentError);
    bundle->Unload();
    // Two scenes with Gate and Post each. Nothing remains of the faulty scene, and unlike prefabs
    // the scenes do not go with their bundle.
    EXPECT_EQ(AllObjects<SceneObject>().size(), 4u);
    EXPECT_EQ(Scene::Loaded(), (std::vector{town, added}));
    for (const Ref<Scene> scene : {town, added}) {
        const Ref<Door> door = scene->roots().at(0)->GetComponent<Door>();
        // The hinge was set and active when Gate woke, although Post is listed after it: the whole
        // scene is built before its objects wake.
        EXPECT_EQ(door->hingeAtWake, "Post");
        // Both scenes come from the same file, yet each door leads to the Post of its own scene.
        EXPECT_EQ(door->hinge, scene->roots().at(1)->transform());
    }
}

}  // namespace
}  // namespace platform
