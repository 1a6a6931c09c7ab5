/*
 * Checks the tree of scene objects: world placement through ancestors, reparenting, lookup by path
 * and by type, replacing a transform, loading scenes and access through reflection. Each test
 * builds a small tree, changes it and compares the result with values worked out by hand. Names
 * joins one-letter object names into a string such as "abcd", so that one comparison covers both
 * which objects were found and in what order.
 */
#include "platform/core/error.h"
#include "platform/reflect/conversion.h"
#include "tests/platform/scene/scene_fixture.h"
#include "tests/support/near_vector.h"

namespace platform::scene_test {
namespace {

using support::NearVector;
using testing::ElementsAre;
using Hierarchy = SceneTest;

// Unrelated to Component, so finding it on an object needs a cast across to a sibling base.
struct IMarked {
    virtual ~IMarked() = default;
    virtual int mark() const = 0;
};
struct Marked : Component, IMarked {
    int mark() const override { return 7; }
};
struct AnchoredTransform : Transform {};

Ref<Transform> Node(std::string name, Ref<Transform> parent = {}) {
    return SceneObject::Create(std::move(name), parent)->transform();
}

template <class T>
std::string Names(const std::vector<Ref<T>>& objects) {
    std::string names;
    for (const Ref<Object> object : objects) names += object->name();
    return names;
}

TEST_F(Hierarchy, WorldValuesFollowEveryAncestor) {
    const auto top = Node("top"), middle = Node("middle", top), leaf = Node("leaf", middle);
    middle->setLocalPosition({0, 0, 1});
    leaf->setLocalPosition({1, 0, 0});
    EXPECT_THAT(leaf->position(), NearVector({1, 0, 1}));

    // A quarter turn about y takes (x, z) to (z, -x), so (1, 0, 1) becomes (1, 0, -1).
    top->setLocalEulerAngles({0, 90, 0});
    EXPECT_THAT(leaf->position(), NearVector({1, 0, -1}));
    EXPECT_THAT(leaf->forward(), NearVector({1, 0, 0}));
    // Scale applies before rotation and translation: (1, 0, 1) scales to (2, 0, -4), turns to (-4,
    // 0, -2) and moves by 10 to (6, 0, -2).
    top->setLocalScale({2, 3, -4});
    top->setLocalPosition({10, 0, 0});
    EXPECT_THAT(leaf->position(), NearVector({6, 0, -2}));
    EXPECT_THAT(leaf->lossyScale(), NearVector({2, 3, -4}));

    // A rotation below an uneven, mirrored scale shears the space, so one combined rotation and
    // scale cannot describe leaf's placement; the inverse has to undo each level.
    middle->setLocalEulerAngles({20, 30, 40});
    const Vector3 point(1, 2, 3);
    EXPECT_THAT(leaf->InverseTransformPoint(leaf->TransformPoint(point)), NearVector(point));
    EXPECT_THAT(leaf->worldToLocalMatrix().MultiplyPoint3x4(leaf->TransformPoint(point)), NearVector(point));
    leaf->setPosition(point);
    leaf->setEulerAngles({0, 90, 0});
    EXPECT_THAT(leaf->position(), NearVector(point));
    EXPECT_THAT(leaf->forward(), NearVector({1, 0, 0}));
}

TEST_F(Hierarchy, ReparentingKeepsTheWorldOrTheLocalPlacement) {
    const auto parent = Node("parent"), child = Node("child");
    parent->setLocalPosition({5, 0, 0});
    parent->setLocalEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 1, 4});
    child->setLocalPosition({1, 2, 3});
    child->setLocalScale({8, 8, 8});

    // The world placement is kept by default. The parent's quarter turn lines the child's x axis
    // up with the parent's z axis, so the local scale becomes 8 / 4 = 2 in x and 8 / 2 = 4 in z.
    child->SetParent(parent);
    EXPECT_THAT(child->position(), NearVector({1, 2, 3}));
    EXPECT_THAT(child->forward(), NearVector({0, 0, 1}));
    EXPECT_THAT(child->localScale(), NearVector({2, 8, 4}));
    // The local position from the first move now becomes the world one: (1, 2, 3) - (5, 0, 0) =
    // (-4, 2, 3), turned back to (-3, 2, -4) and divided by (2, 1, 4).
    child->SetParent(nullptr, Keep::Local);
    EXPECT_THAT(child->position(), NearVector({-1.5f, 2, -1}));

    // A zero scale cannot be inverted, so no local position would keep the world one. It becomes
    // zero rather than infinite or NaN, and the local scale stays as it was.
    parent->setLocalScale({});
    child->SetParent(parent);
    EXPECT_EQ(child->localPosition(), Vector3());
    EXPECT_THAT(child->localScale(), NearVector({2, 8, 4}));
    // Both moves would close a loop. A refusal has to leave the tree unchanged, which the root
    // below confirms.
    EXPECT_THROW(parent->SetParent(child), InvalidOperationError);
    EXPECT_THROW(parent->SetParent(parent), InvalidOperationError);
    EXPECT_EQ(child->root(), parent);
}

TEST_F(Hierarchy, ChildrenKeepTheirOrderAndAreFoundByPath) {
    const auto top = Node("top"), a = Node("a", top), b = Node("b", top), secondA = Node("a", top),
               c = Node("c", secondA);
    c->sceneObject()->SetActive(false);
    // The first child of a name wins, but a longer path is not bound to it: the first a has no
    // child c, so "a/c" is found below the second. Paths also lead to inactive objects, which
    // SceneObject::Find passes over.
    EXPECT_EQ(top->Find("a"), a);
    EXPECT_EQ(top->Find("a/c"), c);
    EXPECT_EQ(top->Find(""), top);
    EXPECT_FALSE(top->Find("c") || top->Find("a/c/d") || top->Find("/a"));
    EXPECT_EQ(SceneObject::Find("b"), b->sceneObject());
    EXPECT_FALSE(SceneObject::Find("c"));

    // Indices out of range are clamped: -5 moves b to the front and 99 moves a to the end.
    b->setSiblingIndex(-5);
    a->setSiblingIndex(99);
    EXPECT_THAT(top->children(), ElementsAre(b, secondA, a));
    EXPECT_EQ(a->siblingIndex(), 2);
    EXPECT_THROW(top->GetChild(3), OutOfRangeError);
}

TEST_F(Hierarchy, ComponentsAreFoundByClassOrInterface) {
    const auto a = Node("a"), b = Node("b", a), c = Node("c", b), d = Node("d", a);
    // Added in the reverse of tree order, so that a walk through the tree ("abcd") can be told
    // from AllObjects, which goes by creation ("dcba").
    for (const auto& node : {d, c, b, a}) node->sceneObject()->AddComponent<Marked>();
    b->sceneObject()->SetActive(false);

    EXPECT_EQ(a->GetComponent<IMarked>()->mark(), 7);
    EXPECT_FALSE(a->GetComponent<Probe>());
    EXPECT_EQ(Names(a->GetComponentsInChildren<IMarked>()), "ad");
    EXPECT_EQ(Names(a->GetComponentsInChildren<Marked>(Inactive::Include)), "abcd");
    // c counts although b makes it inactive in the hierarchy; b itself is skipped and the search
    // goes on to a.
    EXPECT_EQ(Names(c->GetComponentsInParent<IMarked>()), "ca");
    EXPECT_EQ(Names(c->GetComponentsInParent<IMarked>(Inactive::Include)), "cba");
    EXPECT_EQ(Names(AllObjects<IMarked>()), "dcba");
    EXPECT_EQ(Names(AllActiveComponents<IMarked>()), "da");

    DestroyImmediate(a->GetComponent<IMarked>());
    EXPECT_EQ(a->GetComponentInChildren<IMarked>(), d->GetComponent<Marked>());
    EXPECT_THROW(Create<Marked>(), InvalidOperationError);
}

TEST_F(Hierarchy, AKindOfTransformTakesThePlainOnesPlace) {
    const auto top = Node("top"), node = Node("node", top), leaf = Node("leaf", node);
    node->setLocalPosition({1, 0, 0});
    EXPECT_EQ(leaf->position().x, 1);

    // The new transform takes over position, parent and children, and references to the plain one
    // compare equal to it. That is why leaf ends at x = 2 + 1 = 3.
    const Ref<AnchoredTransform> anchored = node->sceneObject()->AddComponent<AnchoredTransform>();
    RunFrame();
    EXPECT_EQ(node, anchored);
    EXPECT_THAT(node->GetComponents<Transform>(), ElementsAre(anchored));
    top->setLocalPosition({2, 0, 0});
    EXPECT_EQ(leaf->position().x, 3);
    EXPECT_THROW(node->sceneObject()->AddComponent<AnchoredTransform>(), InvalidOperationError);
}

TEST_F(Hierarchy, LoadingASceneUnloadsAllButWhatIsKept) {
    const Ref<Probe> old = AddProbe("old");
    const Ref<Probe> kept = AddProbe("kept");
    const Ref<Probe> adopted = AddProbe("adopted");
    KeepAcrossScenes(kept->sceneObject());
    // Becoming a child of a kept object moves `adopted` into the persistent scene as well.
    adopted->transform()->SetParent(kept->transform());
    const Ref<Scene> extra = Scene::Load("extra", {}, LoadMode::Additive);
    EXPECT_EQ(Scene::Active(), old->sceneObject()->scene());

    const Ref<SceneObject> roots[] = {SceneObject::CreateTemplate("a"), SceneObject::CreateTemplate("b")};
    // All roots are in the scene before the first one wakes, so a can already find b.
    roots[0]->AddComponent<Probe>()->reactions["wake"] = [] { EXPECT_TRUE(SceneObject::Find("b")); };
    roots[1]->AddComponent<Probe>();
    TakeTrace();
    const Ref<Scene> town = Scene::Load("town", roots);
    EXPECT_EQ(TakeTrace(), "old.disable old.destroy a.wake b.wake a.enable b.enable");
    EXPECT_THAT(Scene::Loaded(), ElementsAre(town));
    EXPECT_FALSE(extra);
    EXPECT_EQ(AddProbe("new")->sceneObject()->scene(), town);
    EXPECT_EQ(adopted->sceneObject()->scene(), Scene::Persistent());

    // These roots already belong to a scene. The refusal has to come before anything is unloaded,
    // or town would be gone.
    EXPECT_THROW(Scene::Load("again", roots), ArgumentError);
    EXPECT_TRUE(town && roots[0]);
}

TEST_F(Hierarchy, ScriptsBuildAndSearchItByName) {
    const Type& objectType = *Type::Find("platform.SceneObject");
    const Type& transformType = *Type::Find("platform.Transform");
    const Value parent = objectType.FindMember("transform")->Get(objectType.Construct({{"parent"}}));
    const Value child = objectType.Construct({{"child", parent}});
    transformType.FindMember("position")->Set(parent, Type::Find("platform.Vector3")->Construct({{1, 2.5, 3}}));
    EXPECT_EQ(FromValue<SceneObject>(child).transform()->position(), Vector3(1, 2.5f, 3));

    const Value behaviour = objectType.Call("AddComponent", child, {{ToValue(Type::Find("platform.Behaviour"))}});
    objectType.Call("SetActive", child, {{false}});
    const Value wanted = ToValue(behaviour.type());
    EXPECT_EQ(transformType.Call("GetComponentInChildren", parent, {{wanted}}), Value());
    // The string is converted to the enumerator Inactive::Include.
    EXPECT_EQ(transformType.Call("GetComponentInChildren", parent, {{wanted, "Include"}}), behaviour);
    EXPECT_THROW(objectType.Call("AddComponent", child, {{ToValue(&objectType)}}), ArgumentError);
}

}  // namespace
}  // namespace platform::scene_test
