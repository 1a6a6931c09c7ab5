/*
 * Checks the page that describes the types scripts can use, first through Describe on a small
 * module made up here, then through the keln-script-api program on the full registry. The first
 * test compares the exact text for one example of each kind of member. The others run the program
 * in its two modes: given a path alone it writes the page, and with --check it compares an
 * existing page and reports through its exit status.
 */
#include "tools/script_api/script_api.h"

#include <gmock/gmock.h>

#include "platform/core/event.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace keln::script_api {
namespace {

using namespace platform;

// Registered below with Right first, yet the page lists Left = 1 before Right = 2, so enum values
// do not follow the order of registration as members do.
enum class Hinge { Left = 1, Right = 2 };

struct Door {
    float speed = 1;
    int hidden = 0;
    // Events are described by what their listeners take, so this field appears as an event and not
    // as a stored field.
    Event<std::string, bool> onOpened;
    static inline Event<> opening;
    static inline const int kMaxOpen = 3;

    // Registered with a getter alone, which makes the property read-only on the page; isOpen also
    // has a setter and lacks that mark.
    int width() const { return 2; }
    bool isOpen() const { return open; }
    void setOpen(bool value) { open = value; }
    // A property whose getter returns a reference to an event is listed as an event too.
    Event<int>& closing() { return closed; }
    // The optional argument is written as "string?". The second "Open", registered as a lambda,
    // takes the door as its object, so the page shows it without parameters.
    void Open(float by, std::optional<std::string> why) { open = by > 0 && why.has_value(); }
    static std::vector<Door> Find(const std::string&) { return {}; }

    bool open = false;
    Event<int> closed;
};

// Adds nothing to its base, so the page names doors.Door as inherited and does not repeat its
// members.
struct Gate : Door {};

TEST(ScriptApi, EveryMemberOfATypeIsWrittenWithItsTypesInTheOrderOfRegistration) {
    // Registered once a process, as a module is.
    static Module& module = []() -> Module& {
        Module& module = Module::Create("script_api_doors");
        RegisterEnum<Hinge>(module, "doors.Hinge", {{"Right", Hinge::Right}, {"Left", Hinge::Left}});
        RegisterClass<Door>(module, "doors.Door")
            .Constructor<>()
            .Field("speed", &Door::speed)
            .Field("_hidden", &Door::hidden, kPrivate)
            .Field("onOpened", &Door::onOpened)
            .Property("width", &Door::width)
            .Property("isOpen", &Door::isOpen, &Door::setOpen)
            .Property("closing", &Door::closing)
            .Method("Open", &Door::Open)
            .Method("Open", [](Door& door) { door.Open(1, "pushed"); })
            .StaticField("kMaxOpen", &Door::kMaxOpen)
            .StaticField("opening", &Door::opening)
            .StaticMethod("Find", &Door::Find);
        RegisterClass<Gate, Door>(module, "doors.Gate");
        RegisterStatic(module, "doors.Locks").StaticMethod("Count", [] { return int64_t{0}; });
        return module;
    }();
    Module* const modules[] = {&module};

    const std::string page = Describe(modules);

    EXPECT_THAT(page, testing::HasSubstr(R"(
## Module script_api_doors

### doors.Hinge

enum

- value `Left` = 1
- value `Right` = 2

### doors.Door

class

- constructor `new()` → `doors.Door`
- field `speed`: `float`, stored
- event `onOpened`: listeners take (string, bool)
- property `width`: `int`, read-only
- property `isOpen`: `bool`
- event `closing`: listeners take (int)
- method `Open(float, string?)` → `void`
- method `Open()` → `void`
- static field `kMaxOpen`: `int`, read-only
- static event `opening`: listeners take ()
- static method `Find(string)` → `doors.Door[]`

### doors.Gate

class; inherits doors.Door

- no members of its own

### doors.Locks

static class

- static method `Count()` → `long`
)"));
    // The field is registered with kPrivate, which keeps it off the page although it is in the
    // registry.
    EXPECT_THAT(page, testing::Not(testing::HasSubstr("_hidden")));
    EXPECT_EQ(page, Describe(modules)) << "the same registry gives the same page";
}

/// Runs keln-script-api and gives what it printed, then "status N".
std::string RunScriptApi(const std::string& arguments) {
    return support::RunPeer(
        {"sh", "-c", "ASAN_OPTIONS=detect_leaks=0 \"$0\" " + arguments + " 2>&1; echo status $?", KELN_SCRIPT_API});
}

TEST(ScriptApi, TheCommittedPageMatchesTheRegistry) {
    // The macro is a string literal that the compiler joins with its neighbours. A check that
    // succeeds prints nothing, so the status line is the whole output.
    EXPECT_EQ(RunScriptApi("--check " KELN_SOURCE_FOLDER "/docs/script-api.md"), "status 0\n");
}

TEST(ScriptApi, AStaleOrMissingPageFailsTheCheckAndSaysHowToWriteItAgain) {
    const support::TempFolder folder;
    const std::string page = folder.PathOf("script-api.md");
    ASSERT_EQ(RunScriptApi(page), "status 0\n");
    const std::string written = folder.Read("script-api.md");
    EXPECT_THAT(written, testing::HasSubstr("\n### platform.Button\n\nengine object; inherits platform.Selectable\n\n"
                                            "- event `onClick`: listeners take ()\n"));
    EXPECT_EQ(RunScriptApi("--check " + page), "status 0\n");

    // Drops just the last character, which shows that the check compares the page to its very end.
    folder.Write("script-api.md", written.substr(0, written.size() - 1));
    const std::string stale = RunScriptApi("--check " + page);
    EXPECT_THAT(stale, testing::HasSubstr("does not match the type registry: write it again with `cmake --build "
                                          "--preset release --target script-api`"));
    EXPECT_THAT(stale, testing::EndsWith("status 1\n"));
    EXPECT_THAT(RunScriptApi("--check " + folder.PathOf("none.md")), testing::EndsWith("status 1\n"));
}

}  // namespace
}  // namespace keln::script_api
