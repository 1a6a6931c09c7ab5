/*
 * Registers a handful of C++ types for reflection and checks what Lua scripts can do with them.
 * The LuaHost constructor registers the types once, loads a scene and runs a chunk that leaves P,
 * Chest, object and chest as Lua globals; the tests build on these in further chunks and then look
 * at the same chest from C++. A global stored by one Check is still there for the next, while
 * locals end with their chunk. chestLimit and the event of OnReset belong to the process, so a
 * test that changes them has to put them back.
 */
#include "platform/core/scope_exit.h"
#include "platform/math/vector.h"
#include "platform/modules/code_modules.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/script/table_adapter.h"
#include "tests/platform/script/script_fixture.h"
#include "tests/support/test_module.h"
#include "tests/support/test_process.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct IQuest {
    virtual ~IQuest() = default;
    virtual int32_t Advance(int32_t steps) = 0;
};

struct TableQuest : IQuest {
    explicit TableQuest(LuaTable self) : table(std::move(self)) {}
    // The table travels along as self, so a script function declared with a colon finds its own
    // fields. A table without an Advance function fails here, at the call, not when it is
    // converted.
    int32_t Advance(int32_t steps) override { return table.CallMethod<int32_t>("Advance", steps); }
    LuaTable table;
};

struct Route {
    std::string name = "unnamed";
    std::vector<Vector3> points;
    // Lets a route contain a route, which a nested table can fill and a table that contains itself
    // can drive to the depth limit.
    std::shared_ptr<Route> next;
    int32_t secret = 0;
    Event<> onWalked;
};

/// A value whose operators are static, as a record's often are.
struct Coins {
    int32_t count = 0;
    bool Equals(const Coins& other) const { return count == other.count; }
};

struct Chest : Behaviour {
    uint64_t id = 0;
    Vector3 offset;
    Value data;
    LuaTable table;
    Delegate<bool(int32_t)> accepts;
    std::shared_ptr<Route> route;
    std::vector<std::shared_ptr<IQuest>> quests;
    Event<std::string, int32_t> onOpened;
    // Registered as private: scripts read it as nil and cannot set it.
    int32_t code = 1234;
};

// Adds one member that Transform lacks, so that reading width from a script tells which of the two
// classes its value has.
struct WideTransform : Transform {
    float width = 3;
};

// Backs both the public static limit and the private static masterCode, so only the access given
// at registration tells the two apart.
int32_t chestLimit = 5;
// Returns a reference to one event for the whole process, so that scripts and C++ add to, invoke
// and clear the same listeners.
Event<>& OnReset() {
    static Event<> event;
    return event;
}

class LuaHost : public ScriptFixture {
protected:
    /// These types come after the state.
    LuaHost() {
        // Once in a process, as at the start of the client: the first test meets them registered after its state.
        [[maybe_unused]] static const bool registered = [] {
            Module& module = Module::Create("host_binding_test");
            // From here on a table given where a shared IQuest is wanted is wrapped in a
            // TableQuest.
            RegisterTableAdapter<IQuest, TableQuest>();
            // The dotted name nests the class: scripts reach it as Chest.Route.
            RegisterClass<Route>(module, "shop.Chest.Route")
                .Constructor<>()
                .Field("name", &Route::name)
                .Field("points", &Route::points)
                .Field("next", &Route::next)
                .Field("secret", &Route::secret, kPrivate)
                .Field("onWalked", &Route::onWalked);
            // Lua's arithmetic operators find these static methods by name. Multiply is there
            // twice because the number may stand on either side: a * 2 needs the first overload, 3
            // * a the second.
            RegisterClass<Coins>(module, "shop.Coins")
                .Constructor([](int32_t count) { return Coins{count}; })
                .Field("count", &Coins::count)
                .Method("Equals", &Coins::Equals)
                .StaticMethod("Add", [](Coins a, Coins b) { return Coins{a.count + b.count}; })
                .StaticMethod("Subtract", [](Coins a, Coins b) { return Coins{a.count - b.count}; })
                .StaticMethod("Negate", [](Coins a) { return Coins{-a.count}; })
                .StaticMethod("Multiply", [](Coins a, int32_t n) { return Coins{a.count * n}; })
                .StaticMethod("Multiply", [](int32_t n, Coins a) { return Coins{n * a.count}; })
                .StaticMethod("Divide", [](Coins a, int32_t n) { return Coins{a.count / n}; });
            // With Behaviour as its base, a chest also answers to inherited members such as name,
            // enabled and transform. The overloads of Find and Kind differ only in their parameter
            // types, so the script's argument has to decide between them.
            RegisterClass<Chest, Behaviour>(module, "shop.Chest")
                .Field("id", &Chest::id)
                .Field("offset", &Chest::offset)
                .Field("data", &Chest::data)
                .Field("table", &Chest::table)
                .Field("accepts", &Chest::accepts)
                .Field("route", &Chest::route)
                .Field("quests", &Chest::quests)
                .Field("onOpened", &Chest::onOpened)
                .Field("code", &Chest::code, kPrivate)
                .Method("Find", [](Chest&, int32_t slot) { return std::tuple(slot > 0, Value(), "gem"); })
                .Method("Find",
                        [](Chest&, std::string) {
                            // A vector reaches Lua as one table, whereas the tuple of the other
                            // overload spreads into three results.
                            return std::vector{1, 2};
                        })
                .Method("Abandon", [](Chest& self, std::shared_ptr<IQuest> quest) { std::erase(self.quests, quest); })
                .StaticField("limit", &chestLimit)
                .StaticField("masterCode", &chestLimit, kPrivate)
                .StaticProperty("onReset", &OnReset)
                .StaticMethod("Sum", [](int a, int b, int c, int d, int e) { return a + b + c + d + e; })
                .StaticMethod("Kind", [](Vector3) { return "vector"; })
                .StaticMethod("Kind", [](const Route&) { return "route"; })
                .StaticMethod("Kind", [](std::vector<int32_t>) { return "list"; })
                .StaticMethod("NameOf", [](const Route& route) { return route.name; });
            RegisterClass<WideTransform, Transform>(module, "shop.WideTransform").Field("width", &WideTransform::width);
            return true;
        }();

        Scene::Load("scene");
        // The names are deliberately not local: later chunks use them. The returned chest is the
        // same component that the scripts hold.
        chest = state->Run<Ref<Chest>>(R"(
            P, Chest = host.platform, host.shop.Chest
            object = P.SceneObject('box')
            chest = object:AddComponent(Chest)
            return chest)");
    }

    Ref<Chest> chest;
};

TEST_F(LuaHost, ScriptsReachMembersMethodsAndConstants) {
    // The variable outlives the test, and another test would otherwise start from 20 instead of 5.
    const ScopeExit restoreLimit([limit = chestLimit] { chestLimit = limit; });
    Check(R"(
        chest.id = math.mininteger + 1
        Chest.limit = Chest.limit + Chest.Sum(1, 2, 3, 4, 5.0)
        assert(chest.id == math.mininteger + 1 and chest.name == 'box' and chest.enabled)
        assert(object:GetComponent(P.Transform) == chest.transform and P.Transform.fullName == 'platform.Transform')
        assert(#object:GetComponentsInChildren(P.Component, P.Inactive.Include) == 2)
        assert(Chest.Route().name == 'unnamed' and tostring(Chest) == 'shop.Chest')

        local found, nothing, item = chest:Find(1)
        assert(found == true and nothing == nil and item == 'gem')
        assert(select('#', chest:Find('all')) == 1 and chest:Find('all')[2] == 2)
        assert(select('#', object:SetActive(true)) == 0)

        assert(chest.code == nil and Chest.masterCode == nil and Chest.id == nil and chest[1] == nil)
        assert(host.nowhere == nil and P.Nothing == nil and host.plat == nil)
    )");
    // Lua integers are signed, so the upper half of the unsigned range shows as negative numbers
    // there; math.mininteger + 1 has exactly these bits and must survive the way in and out.
    EXPECT_EQ(chest->id, 0x8000000000000001u);
    // 5 + (1 + 2 + 3 + 4 + 5) = 20. The float 5.0 passes as an int because it has no fraction,
    // unlike the 1.5 refused in the misuse cases.
    EXPECT_EQ(chestLimit, 20);
}

TEST_F(LuaHost, MisuseIsAnErrorThatSaysWhy) {
    // Each chunk is paired with a part of the message it must raise. A true fits neither overload
    // of Find, so that message lists both; a dot in place of a colon makes the first argument the
    // object; and a table with an entry at 2 but none at 1 is no sequence.
    const std::pair<const char*, const char*> cases[] = {
        {"chest.code = 1", "Chest has no member code to set"},
        {"Chest.masterCode = 1", "Chest has no member masterCode to set"},
        {"chest.Find = 1", "Chest has no member Find to set"},
        {"chest.transform = nil", "transform is read-only"},
        {"chest.id = 1.5", "Chest.id: Expected unsigned long, got 1.5"},
        {"chest.table = print", "Expected table, got function"},
        {"chest.offset = io.stdout", "Expected Vector3, got userdata"},
        {"chest:Find(true)", "Cannot call Chest.Find(int), Chest.Find(string) with (true)"},
        {"object.SetActive(true)", "without an object"},
        {"object.SetActive(io.stdout, true)", "without an object"},
        {"object.SetActive(chest, true)", "Expected SceneObject, got Chest"},
        {"P.Transform()", "platform.Transform has no constructor"},
        {"Chest.NameOf{ nmae = 'x' }", "Route has no member nmae to set"},
        {"chest.route = { secret = 1 }", "Route has no member secret to set"},
        {"chest.route = { name = 1 }", "Route.name: Expected string, got 1"},
        {"chest.route = { points = { [2] = {} } }", "no sequence"},
        {"local loop = {} loop.next = loop chest.route = loop", "nested too deeply"},
        {"chest.transform:SetParent({})", "Expected Transform, got table"},
        {"chest.accepts = {}", "Expected function, got table"},
    };
    for (const auto& [chunk, message] : cases) EXPECT_THAT(ErrorOfChunk(chunk), HasSubstr(message)) << chunk;
    // Several cases fail in the middle of converting a table to a route. The field is assigned
    // only after a whole conversion, so no half-filled route may show up here.
    EXPECT_FALSE(chest->route);
}

TEST_F(LuaHost, VectorsAreValues) {
    // Comparing a vector with something of another type must give false, not an error. The second
    // half changes a, zero and copy after they were passed or read, to prove that each is a value
    // of its own.
    Check(R"(
        local V = P.Vector3
        local a = V(1, 2, 3)
        assert(a + a == 2 * a and a * 2 - a == a and -a / 2 == V(-0.5, -1, -1.5) and V.Add(a, a) == a:Add(a))
        assert(a ~= V.zero and a ~= P.Vector2(1, 2) and a ~= chest and chest ~= a and a ~= io.stdout)
        assert(tostring(a) == a:ToString() and P.Quaternion.identity * a == a)

        chest.offset = a
        a.x = 9
        local zero, copy = V.zero, chest.offset
        zero.x, copy.y = 9, 9
        assert(V.zero.x == 0 and a.x == 9)
    )");
    // Neither a.x = 9 after the assignment nor copy.y = 9 on the value read back has reached the
    // field.
    EXPECT_EQ(chest->offset, Vector3(1, 2, 3));
}

TEST_F(LuaHost, StaticOperatorsAreOperatorsToo) {
    // With 6 coins: 6 + 6 = 12, 6 - 1 = 5, 6 * 2 = 12, 3 * 6 = 18 and 6 / 2 = 3. The last line
    // compares separately made values, so == must go by count and not by identity.
    Check(R"(
        local C = host.shop.Coins
        local a = C(6)
        assert((a + a).count == 12 and (a - C(1)).count == 5 and (-a).count == -6)
        assert((a * 2).count == 12 and (3 * a).count == 18 and (a / 2).count == 3)
        assert(a + a == C(12) and C.Add(a, a) == C(12))
    )");
}

TEST_F(LuaHost, OneObjectIsOneValue) {
    // Table keys are matched by raw identity, without any __eq. The lookups in seen therefore
    // succeed only if the host hands out the very same Lua value again, even after a collection.
    Check(R"(
        local route = Chest.Route()
        local seen = { [object] = 1, [route] = 2, [Chest] = 3 }
        chest.route, chest.data = route, Chest
        collectgarbage()
        assert(seen[chest.sceneObject] == 1 and seen[chest.route] == 2 and seen[chest.data] == 3)
        assert(chest.route ~= Chest.Route())
    )");
    // The chunk's locals are gone and this takes the field's share away, so after a full
    // collection nothing in Lua may still keep the route alive.
    const std::weak_ptr<Route> route = std::exchange(chest->route, nullptr);
    state->CollectGarbage();
    EXPECT_TRUE(route.expired());
}

TEST_F(LuaHost, ObjectThatChangesItsClassGainsItsMembers) {
    Check("transform = object.transform assert(transform.width == nil)");
    // The script's transform was fetched before this and is not fetched again, yet it must show
    // the new member and still equal object.transform.
    chest->sceneObject()->AddComponent<WideTransform>();
    Check("assert(transform.width == 3 and transform == object.transform)");
}

TEST_F(LuaHost, DestroyedObjectRaisesAnErrorThatNamesIt) {
    // Fetched while the object lives, since reading them from it later would itself raise the
    // error.
    Check("opened, transform, other = chest.onOpened, object.transform, P.SceneObject('other')");
    // Renamed after the scripts took hold of it, so the messages below must say coffer and not
    // box.
    chest->setName("coffer");
    DestroyImmediate(chest->sceneObject());
    support::RunFrames(1);

    EXPECT_EQ(ErrorOfChunk("return chest.id"), "The Chest \"coffer\" has been destroyed but is still in use");
    // Setting, calling and reading all raise, even for a name that does not exist, which on a
    // living object would read as nil.
    for (const char* chunk : {"object.layer = 1", "object:SetActive(true)", "return object.unknown"})
        EXPECT_THAT(ErrorOfChunk(chunk), HasSubstr("SceneObject \"coffer\"")) << chunk;
    EXPECT_THAT(ErrorOfChunk("P.Engine.Instantiate(transform)"), HasSubstr("Transform \"coffer\""));
    EXPECT_THAT(ErrorOfChunk("opened:AddListener(print)"), HasSubstr("destroyed"));
    // IsAlive and tostring are the exceptions that still answer, so a script can test a value
    // before using it.
    Check(R"(assert(other:IsAlive() and not object:IsAlive() and tostring(chest) == 'destroyed Chest "coffer"'))");
}

TEST_F(LuaHost, ScriptsListenToEvents) {
    // Adding listen twice must count once: a single gem2 is expected below, and one removal
    // empties the event. The route behind walked is held by nothing else when the collection runs,
    // so the event has to keep its owner alive.
    Check(R"(
        heard = {}
        function listen(item, count) heard[#heard + 1] = tostring(item) .. tostring(count) end
        chest.onOpened:AddListener(listen)
        chest.onOpened:AddListener(listen)
        Chest.onReset:AddListener(listen)
        local walked = Chest.Route().onWalked
        collectgarbage()
        walked:AddListener(listen)
    )");
    chest->onOpened.Invoke("gem", 2);
    OnReset().Invoke();
    // onReset would carry its listener into later tests, so it is emptied here.
    Check("chest.onOpened:RemoveListener(listen) Chest.onReset:RemoveAllListeners()");
    EXPECT_TRUE(chest->onOpened.Empty() && OnReset().Empty());
    EXPECT_THAT(state->globals().Get<std::vector<std::string>>("heard"), ElementsAre("gem2", "nilnil"));
}

TEST_F(LuaHost, FunctionsAndTablesComeBackAsThemselves) {
    // Returning nil instead of false for odd numbers checks that a missing result converts to
    // false. The functions and tables read back must be the originals, not wrappers around them.
    Check(R"(
        local function even(n) return n % 2 == 0 or nil end
        local bag, thread = {}, coroutine.create(even)
        chest.accepts, chest.table, chest.data = even, bag, thread
        assert(chest.accepts == even and chest.table == bag and chest.data == thread)
        chest.data = bag
    )");
    EXPECT_TRUE(chest->accepts(2));
    EXPECT_FALSE(chest->accepts(3));
    EXPECT_EQ(chest->data, ToValue(chest->table));

    const Delegate<bool(int32_t)> large = [limit = 10](int32_t number) { return number > limit; };
    chest->accepts = large;
    // Assigning the field to itself sends the C++ delegate into Lua and back; it has to arrive as
    // the same delegate, not as one that calls through Lua.
    Check("assert(chest.accepts(11)) chest.accepts = chest.accepts");
    EXPECT_EQ(chest->accepts, large);

    // A table counts as a function when its metatable has __call; a plain table is refused.
    Check("chest.accepts = setmetatable({ 7 }, { __call = function(self, n) return n == self[1] end })");
    EXPECT_TRUE(chest->accepts(7));
}

TEST_F(LuaHost, TablesBecomeListsAndRecordsWhereOneIsWanted) {
    // The keys of a table choose the overload of Kind: x belongs to a vector, name to a route, and
    // a sequence makes a list.
    Check(R"(
        chest.route = { points = { { x = 1 }, P.Vector3(4, 5, 6) }, next = { name = 'back' } }
        assert(Chest.Kind{ x = 1 } == 'vector' and Chest.Kind{ name = '' } == 'route' and Chest.Kind{ 1 } == 'list')
        assert(Chest.NameOf{ name = 'north' } == 'north')
    )");
    // Fields the table leaves out keep their defaults: the outer route stays unnamed, and { x = 1
    // } becomes (1, 0, 0).
    EXPECT_EQ(chest->route->name, "unnamed");
    EXPECT_THAT(chest->route->points, ElementsAre(Vector3(1, 0, 0), Vector3(4, 5, 6)));
    EXPECT_EQ(chest->route->next->name, "back");
    EXPECT_EQ(state->Run<Delegate<Vector2()>>("return function() return { y = 2 } end")(), Vector2(0, 2));
}

TEST_F(LuaHost, TableStandsForAnInterface) {
    // Lua marks an object for finalization only if __gc is in the metatable when setmetatable is
    // called, so it is set first.
    Check(R"(
        local Quest = { __gc = function() ended = true end }
        Quest.__index = Quest
        function Quest:Advance(steps) self.done = self.done + steps return self.done end
        first, second = setmetatable({ done = 1 }, Quest), {}
        chest.quests = { first, second }
        assert(chest.quests[1] == first)
    )");
    // done starts at 1, and 1 + 2 = 3.
    EXPECT_EQ(chest->quests[0]->Advance(2), 3);
    EXPECT_EQ(support::ErrorOf([&] { chest->quests[1]->Advance(1); }), "The Lua table has no function Advance");

    // Abandon compares shared pointers, so it finds the quest only if converting the same table
    // again yields the adapter already in the list. With the global cleared as well, the table can
    // be collected.
    Check("chest:Abandon(first) first = nil collectgarbage() collectgarbage() assert(ended)");
    EXPECT_THAT(chest->quests, ElementsAre(state->globals().GetTable("second").As<std::shared_ptr<IQuest>>()));
}

TEST_F(LuaHost, ModulesLoadedLaterAreReachedAndListedOnesComeFirst) {
    // Code modules stay loaded for the life of the process.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        Check("assert(host.game == nil)");
        CodeModules::Load(support::TestModule("alpha"));
        const Module& beta = CodeModules::Load(support::TestModule("beta"));
        state->AddSearchedModule(beta);
        // Added twice on purpose: the list must hold the module once, after platform.
        state->AddSearchedModule(beta);
        EXPECT_THAT(state->searchedModules(), ElementsAre(Module::Find("platform"), &beta));
        // alpha was loaded first but is not listed, so the answer has to come from beta.
        Check(R"(
            assert(host.game.Entry.Who() == 'beta')
            local spinner = object:AddComponent(host.game.Spinner)
            spinner.onTurn:AddListener(print)
            assert(spinner.turns == 0 and spinner.transform == object.transform)
        )");
    });
}

}  // namespace
}  // namespace platform
