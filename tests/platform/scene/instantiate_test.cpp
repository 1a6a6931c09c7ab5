/*
 * Checks that Instantiate redirects references inside a template to the copy's own parts, and that
 * SendMessage calls a method by its name. The fixture registers the sample types first, because
 * copying and messages depend on registration. Rig holds references of several kinds: into its own
 * hierarchy, out of it, to a data object and to shared plain data. The tests copy it and compare
 * the fields with the copy's parts and with the original.
 */
#include "platform/scene/instantiate.h"

#include "platform/reflect/registration.h"
#include "platform/scene/data_object.h"
#include "platform/scene/message.h"
#include "tests/platform/scene/scene_fixture.h"
#include "tests/support/error_of.h"

namespace platform::scene_test {
namespace {

using testing::ElementsAre;

struct IListener {
    virtual ~IListener() = default;
};

struct Settings : DataObject {
    float volume = 1;
    Ref<Settings> self;
};

struct Bone {
    Ref<Transform> joint;
    int simulatedSteps = 0;
};

struct Chain {
    std::vector<Bone> bones;
};

// With the interface as the first base, the Behaviour part usually does not begin at the Rig's own
// address, so going from one to the other takes a real cast.
struct Rig : IListener, Behaviour {
    Ref<SceneObject> head;
    Ref<IListener> listener;
    Ref<Transform> outside;
    Ref<Settings> settings;
    std::shared_ptr<Chain> chain;
    std::shared_ptr<Chain> sameChain;
    Action onTouch;

    std::string headAtWake;
    std::vector<std::string> heard;

    // Records which hierarchy `head` points into at wake time. A copy woken before its references
    // were redirected would note "Knight" instead of "Knight(Clone)".
    void OnWake() override { headAtWake = head ? head->transform()->root()->name() : "none"; }
    void Hear(std::string text) {
        // Stored before the throw, so that `heard` also lists the message that fails.
        heard.push_back(text);
        if (text == "fail") throw Error("deaf");
    }
};

class Templates : public SceneTest {
protected:
    Templates() {
        // Types are registered once in a process, as at the start of the client.
        [[maybe_unused]] static const bool registered = [] {
            Module& module = Module::Create("instantiate_test");
            RegisterClass<Settings, DataObject>(module, "game.Settings")
                .Field("volume", &Settings::volume)
                .Field("self", &Settings::self);
            // A transient field is not copied: the 9 set in the test below comes out as 0. A
            // private one, such as Rig's chain, is copied like the others.
            RegisterClass<Bone>(module, "game.Bone")
                .Field("joint", &Bone::joint)
                .Field("simulatedSteps", &Bone::simulatedSteps, kTransient);
            RegisterClass<Chain>(module, "game.Chain").Field("bones", &Chain::bones);
            RegisterClass<Rig, Behaviour>(module, "game.Rig")
                .Field("head", &Rig::head)
                .Field("listener", &Rig::listener)
                .Field("outside", &Rig::outside)
                .Field("settings", &Rig::settings)
                .Field("chain", &Rig::chain, kPrivate)
                .Field("sameChain", &Rig::sameChain)
                .Field("onTouch", &Rig::onTouch)
                .Method("Hear", &Rig::Hear);
            return true;
        }();
    }
};

TEST_F(Templates, EachCopyRefersToItsOwnParts) {
    const Ref<SceneObject> knight = SceneObject::CreateTemplate("Knight");
    const Ref<SceneObject> head = SceneObject::Create("head", knight->transform());
    const Ref<Transform> camp = SceneObject::Create("camp")->transform();
    camp->setLocalPosition({100, 0, 0});
    knight->transform()->setLocalPosition({1, 0, 0});
    head->transform()->setLocalPosition({0, 2, 0});
    head->layer = 5;
    head->SetActive(false);
    const Ref<Rig> rig = knight->AddComponent<Rig>();
    rig->head = head;
    rig->listener = head->AddComponent<Rig>();
    head->GetComponent<Rig>()->setEnabled(false);
    rig->outside = camp;
    rig->settings = Create<Settings>();
    // Both fields share one Chain, so a copy must get a single new Chain used in both places, not
    // two equal ones.
    rig->chain = rig->sameChain = std::make_shared<Chain>(Chain{{{head->transform(), 9}, {camp, 9}}});
    rig->onTouch = [] {};

    const Ref<Rig> first = Instantiate(knight)->GetComponent<Rig>();
    // Copying a component copies its whole object and returns the matching component. The local
    // position is kept under camp, so the head ends at x = 100 + 1 = 101.
    const Ref<Rig> second = Instantiate(rig, camp);
    EXPECT_EQ(first->head->transform()->position(), Vector3(1, 2, 0));
    EXPECT_EQ(second->head->transform()->position(), Vector3(101, 2, 0));
    EXPECT_EQ(first->headAtWake, "Knight(Clone)");
    EXPECT_EQ(rig->headAtWake, "");

    for (const Ref<Rig> copy : {first, second}) {
        const Ref<Transform> ownHead = copy->transform()->Find("head");
        EXPECT_EQ(copy->head, ownHead->sceneObject());
        EXPECT_EQ(copy->listener, ownHead->GetComponent<Rig>());
        EXPECT_EQ(copy->chain->bones[0].joint, ownHead);
        EXPECT_EQ(copy->chain, copy->sameChain);
        EXPECT_EQ(copy->head->layer, 5);
        EXPECT_FALSE(copy->head->activeSelf() || ownHead->GetComponent<Rig>()->enabled());

        // References that lead out of the copied hierarchy keep their target. The data object
        // counts as outside and is shared, while the callback is not carried over.
        EXPECT_EQ(copy->outside, camp);
        EXPECT_EQ(copy->chain->bones[1].joint, camp);
        EXPECT_EQ(copy->settings, rig->settings);
        EXPECT_EQ(copy->chain->bones[0].simulatedSteps, 0);
        EXPECT_FALSE(copy->onTouch);
    }
    // Redirecting must not touch the template, or the next copy would point into the previous one.
    EXPECT_EQ(rig->chain->bones[0].joint, head->transform());
}

TEST_F(Templates, ADataObjectIsCopiedToo) {
    const Ref<Settings> original = Create<Settings>();
    original->volume = 0.5f;
    original->self = original;
    // Copied directly, a data object does get a copy of its own, and its reference to itself is
    // redirected.
    const Ref<Settings> copy = Instantiate(original);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->volume, 0.5f);
    EXPECT_EQ(copy->self, copy);
}

TEST_F(Templates, AnUnregisteredClassIsNamedAndLeavesNothingBehind) {
    const Ref<SceneObject> top = SceneObject::CreateTemplate("top");
    // The component sits on a child, so the message has to name leaf rather than the object passed
    // in.
    SceneObject::Create("leaf", top->transform())->AddComponent<Probe>();
    // Counts every live object, so a half-built copy left after the exception would show as a
    // difference.
    const size_t before = AllObjects<Object>().size();
    EXPECT_EQ(support::ErrorOf([&] { Instantiate(top); }),
              "Cannot instantiate leaf (platform::scene_test::Probe): its class is not registered");
    EXPECT_EQ(AllObjects<Object>().size(), before);
    EXPECT_THROW(Instantiate(Ref<SceneObject>()), MissingObjectError);
}

TEST_F(Templates, AMessageReachesEveryComponentThatTakesIt) {
    const Ref<SceneObject> bridge = SceneObject::Create("Bridge");
    const Ref<Rig> first = bridge->AddComponent<Rig>();
    const Ref<Rig> second = bridge->AddComponent<Rig>();
    EXPECT_TRUE(SendMessage("Bridge", "Hear", "xin chào"));
    // The exception from `first` is logged and `second` still gets the message. A handler that
    // throws has taken the message all the same, hence true.
    EXPECT_TRUE(SendMessage("Bridge", "Hear", "fail"));
    EXPECT_THAT(first->heard, ElementsAre("xin chào", "fail"));
    EXPECT_EQ(second->heard, first->heard);
    EXPECT_THAT(log.messages(LogType::Exception), ElementsAre("deaf", "deaf"));

    // A message that nobody takes is reported by the return value and in the log, not by an
    // exception.
    EXPECT_FALSE(SendMessage("Bridge", "Destroy", ""));
    EXPECT_FALSE(SendMessage("Nobody", "Hear", ""));
    EXPECT_THAT(log.messages(LogType::Error),
                ElementsAre("The message Destroy is lost: no component of Bridge takes it",
                            "The message Hear is lost: there is no active object named Nobody"));
}

}  // namespace
}  // namespace platform::scene_test
