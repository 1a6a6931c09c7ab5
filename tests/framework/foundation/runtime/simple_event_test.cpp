/*
 * Pins down how SimpleEvent keeps and calls its listeners. A listener is known by its object and
 * method, adding it again moves it to the end, and Invoke works on the list as it stood when the
 * call began. Listeners may therefore change, empty or even destroy the event while it runs. The
 * Listeners helper records the calls in one trace, so that both order and count can be checked.
 */
#include "framework/foundation/runtime/simple_event.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace keln {
namespace {

using testing::ElementsAre;

/// Listeners that write their name, and the argument, into one trace.
struct Listeners {
    std::vector<std::string> trace;
    // Called after each note when set; tests use it to act on the event from inside a listener.
    std::function<void(const std::string&)> hook;

    void A(int value) { Note("a", value); }
    void B(int value) { Note("b", value); }
    void C(int value) { Note("c", value); }

    void Note(const std::string& name, int value) {
        // The note is written before the hook runs, so a listener that throws still shows in the
        // trace.
        trace.push_back(name + std::to_string(value));
        if (hook) hook(name);
    }
};

TEST(SimpleEvent, AListenerRunsOnceInThePlaceOfItsLatestAddition) {
    Listeners on;
    SimpleEvent<int> event;
    EXPECT_TRUE(event.Empty());
    event.AddListener({&on, &Listeners::A});
    event.AddListener({&on, &Listeners::B});
    event.AddListener({&on, &Listeners::A});
    event.AddListener({&on, &Listeners::B});
    // After A, B, A, B, A each listener is kept once, at its last place: B, then A.
    event.AddListener({&on, &Listeners::A});
    // A null listener is ignored on adding, and below on removal.
    event.AddListener(nullptr);
    event.Invoke(1);
    EXPECT_THAT(on.trace, ElementsAre("b1", "a1"));

    // C was never added; removing it leaves the list as it is.
    event.RemoveListener({&on, &Listeners::C});
    event.RemoveListener(nullptr);
    event.Invoke(2);
    event.RemoveListener({&on, &Listeners::B});
    event.Invoke(3);
    EXPECT_THAT(on.trace, ElementsAre("b1", "a1", "b2", "a2", "a3"));

    event.RemoveAllListeners();
    EXPECT_TRUE(event.Empty());
    EXPECT_NO_THROW(event.Invoke(4));
    EXPECT_EQ(on.trace.size(), 5u);
}

TEST(SimpleEvent, AnInvocationCallsTheListenersThatWereThereWhenItBegan) {
    Listeners on;
    SimpleEvent<int> event;
    event.AddListener({&on, &Listeners::A});
    event.AddListener({&on, &Listeners::B});
    on.hook = [&](const std::string& name) {
        // Only A changes the list. B still runs in that pass although it was removed, and C waits
        // for the next one: a1, b1, then c2.
        if (name != "a") return;
        event.RemoveListener({&on, &Listeners::A});
        event.RemoveListener({&on, &Listeners::B});
        event.AddListener({&on, &Listeners::C});
    };
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_THAT(on.trace, ElementsAre("a1", "b1", "c2"));

    // C runs first and empties the list, yet A is still called in the same pass.
    on.hook = [&](const std::string&) { event.RemoveAllListeners(); };
    event.AddListener({&on, &Listeners::A});
    event.Invoke(3);
    EXPECT_THAT(on.trace, ElementsAre("a1", "b1", "c2", "c3", "a3"));
}

TEST(SimpleEvent, AListenerThatThrowsEndsThePassButLeavesTheList) {
    Listeners on;
    SimpleEvent<int> event;
    event.AddListener({&on, &Listeners::A});
    event.AddListener({&on, &Listeners::B});
    on.hook = [](const std::string& name) {
        if (name == "a") throw std::runtime_error("a failed");
    };
    // The exception reaches the caller and B is not called. The next pass finds both listeners in
    // place.
    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    on.hook = nullptr;
    event.Invoke(2);
    EXPECT_THAT(on.trace, ElementsAre("a1", "a2", "b2"));
}

TEST(SimpleEvent, AListenerMayDestroyTheEventItRunsIn) {
    auto event = std::make_unique<SimpleEvent<const std::string&, bool, float>>();
    std::vector<std::string> trace;
    event->AddListener([&](const std::string& text, bool, float) {
        trace.push_back("first " + text);
        // The event is gone while its Invoke is still running. The second listener must be called
        // all the same, with arguments that are still valid.
        event.reset();
    });
    event->AddListener([&](const std::string& text, bool flag, float value) {
        trace.push_back(text + (flag ? " on " : " off ") + std::to_string(static_cast<int>(value)));
    });
    event->Invoke("press", true, 2.0f);
    EXPECT_EQ(event, nullptr);
    EXPECT_THAT(trace, ElementsAre("first press", "press on 2"));
}

/// A source that shows its event to scripts.
class Clicker : public IEventDispatcher<std::string> {
public:
    void AddListener(const Listener& action) override { onClick.AddListener(action); }
    void RemoveListener(const Listener& action) override { onClick.RemoveListener(action); }
    void RemoveAllListeners() override { onClick.RemoveAllListeners(); }

    SimpleEvent<std::string> onClick;
};

TEST(SimpleEvent, SourcesForwardTheDispatcherInterfaceToTheirEvent) {
    Clicker clicker;
    std::vector<std::string> heard;
    // Kept in a variable so that the same delegate is handed to adding and to removal.
    const Delegate<void(std::string)> listener = [&](std::string text) { heard.push_back(text); };
    IEventDispatcher<std::string>& source = clicker;
    source.AddListener(listener);
    clicker.onClick.Invoke("ok");
    source.RemoveListener(listener);
    clicker.onClick.Invoke("lost");
    source.AddListener(listener);
    // This base does not depend on the argument type, so listeners can be cleared without knowing
    // it.
    static_cast<IEventInvoker&>(clicker).RemoveAllListeners();
    clicker.onClick.Invoke("lost");
    EXPECT_THAT(heard, ElementsAre("ok"));
}

}  // namespace
}  // namespace keln
