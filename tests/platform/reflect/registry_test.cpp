#include <gmock/gmock.h>

#include <cmath>

#include "platform/core/routine.h"
#include "platform/reflect/registration.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

using support::ErrorOf;
using testing::ElementsAre;

enum class Mood : int32_t { Calm = 0, Angry = 2 };
enum class Sides : int32_t { None = 0, Left = 1, Right = 2, Both = 3, Top = 4, All = -1 };

struct INamed {
    virtual ~INamed() = default;
    virtual std::string Title() const = 0;
};

struct Creature {
    virtual ~Creature() = default;
    int32_t health = 10;
};

struct Hero : Creature, INamed {
    Hero() = default;
    explicit Hero(int64_t roleId) : id(roleId) {}

    std::string Title() const override { return "hero " + std::to_string(id); }
    float speed() const noexcept { return speed_; }
    void setSpeed(float speed) { speed_ = std::min(speed, 9.0f); }

    int64_t id = 0;
    float speed_ = 1;
    Delegate<int(int)> onHit;
};

struct Banner : Object, INamed {
    std::string Title() const override { return "banner"; }
};
struct TornBanner : Banner {};

int32_t heroCount = 0;

Routine CountTo(int32_t last) {
    for (heroCount = 1; heroCount < last; ++heroCount) co_yield Wait::Frame();
}

/// What a game declares about a class beside its members.
struct BuildVersion {
    int32_t value = 0;
};

Module& GameModule() {
    if (Module* known = Module::Find("registry_test")) return *known;
    Module& module = Module::Create("registry_test");
    RegisterEnum<Mood>(module, "game.Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    RegisterEnum<Sides>(module, "game.Sides",
                        {{"None", Sides::None},
                         {"Left", Sides::Left},
                         {"Right", Sides::Right},
                         {"Both", Sides::Both},
                         {"Top", Sides::Top},
                         {"All", Sides::All}},
                        EnumStyle::Flags);
    // Before its bases: the order of registration must not matter.
    RegisterClass<Hero, Creature, INamed>(module, "game.units.Hero")
        .Attribute(BuildVersion{3})
        .Constructor<>()
        .Constructor<int64_t>()
        .Field("id", &Hero::id)
        .Field("onHit", &Hero::onHit)
        .Field("_speed", &Hero::speed_, kPrivate)
        .Property("speed", &Hero::speed, &Hero::setSpeed)
        .Property("alive", [](const Hero& hero) { return hero.health > 0; })
        .Method("Heal", [](Hero& hero, int32_t amount,
                           std::optional<int32_t> times) { return hero.health += amount * times.value_or(1); })
        .Method("TryGetId", [](const Hero& hero) { return std::tuple(true, hero.id); })
        .StaticField("count", &heroCount)
        .StaticMethod("CountTo", &CountTo);
    RegisterClass<Creature>(module, "game.Creature").Field("health", &Creature::health);
    RegisterClass<INamed>(module, "game.INamed").Method("Title", &INamed::Title);
    RegisterClass<Banner, Object, INamed>(module, "game.Banner");
    RegisterStatic(module, "game.Pick")
        .StaticMethod("Of", [](const Value&) { return "any"; })
        .StaticMethod("Of", [](float) { return "float"; })
        .StaticMethod("Of", [](int32_t) { return "int32"; })
        .StaticMethod("Of", [](int64_t) { return "int64"; })
        .StaticMethod("Of", [](std::string_view) { return "text"; })
        .StaticMethod("Of", [](const INamed&) { return "named"; })
        .StaticMethod("Of", [](std::shared_ptr<Hero>) { return "hero"; })
        .StaticMethod("Of", [](const std::vector<int32_t>&) { return "ints"; })
        .StaticMethod("Of", [](bool, Mood) { return "two"; });
    return module;
}

class Registry : public testing::Test {
protected:
    Module& module = GameModule();
    const Type& hero = TypeOf<Hero>();
};

TEST_F(Registry, TypesAreFoundByNameAndKnowTheirBases) {
    EXPECT_EQ(Type::Find("game.units.Hero"), &hero);
    EXPECT_EQ(Type::Find("Hero"), nullptr);
    EXPECT_EQ(hero.name(), "Hero");
    ASSERT_NE(hero.attribute<BuildVersion>(), nullptr);
    EXPECT_EQ(hero.attribute<BuildVersion>()->value, 3);
    EXPECT_EQ(TypeOf<Creature>().attribute<BuildVersion>(), nullptr);
    EXPECT_TRUE(hero.Is(TypeOf<INamed>()));
    EXPECT_FALSE(TypeOf<Creature>().Is(hero));
    EXPECT_EQ(&Type::Of(*Create<TornBanner>()), &TypeOf<Banner>());

    std::vector<std::string> stored;
    for (const Member* member : hero.Members()) {
        if (member->isStored) stored.push_back(member->name + (member->isPublic ? "" : " private"));
    }
    EXPECT_THAT(stored, ElementsAre("health", "id", "_speed private"));
}

TEST_F(Registry, ANameMayRecurInAnotherModuleButATypeMayNot) {
    // A module lives as long as the process.
    static Module& patch = []() -> Module& {
        Module& created = Module::Create("registry_test_patch");
        RegisterStatic(created, "game.Pick");
        return created;
    }();
    EXPECT_EQ(Type::Find("game.Pick"), module.FindType("game.Pick"));
    EXPECT_NE(patch.FindType("game.Pick"), module.FindType("game.Pick"));

    EXPECT_THROW(RegisterStatic(patch, "game.Pick"), InvalidOperationError);
    EXPECT_THROW(RegisterClass<Hero>(patch, "game.Hero2"), InvalidOperationError);
    EXPECT_THROW(Module::Create("registry_test"), InvalidOperationError);
    EXPECT_EQ(patch.types().size(), 1u);
}

TEST_F(Registry, MembersAndMethodsAreReachedThroughEveryBase) {
    constexpr int64_t kRoleId = (int64_t{1} << 53) + 1;
    const Value self = hero.Construct({{kRoleId}});

    EXPECT_EQ(hero.FindMember("id")->Get(self), Value(kRoleId));
    EXPECT_EQ(hero.Call("Title", self), Value("hero 9007199254740993"));
    EXPECT_THAT(*hero.Call("TryGetId", self).ifList(), ElementsAre(Value(true), Value(kRoleId)));

    hero.FindMember("speed")->Set(self, 20);
    EXPECT_EQ(FromValue<Hero>(self).speed(), 9);
    hero.FindMember("health")->Set(self, 0);
    EXPECT_EQ(hero.FindMember("alive")->Get(self), Value(false));
    EXPECT_EQ(hero.Call("Heal", self, {{2}}), Value(2));
    EXPECT_EQ(hero.Call("Heal", self, {{2, 3}}), Value(8));

    Routine counting = FromValue<Routine>(hero.Call("CountTo", {}, {{3}}));
    while (counting.Step()) {
    }
    EXPECT_EQ(hero.FindMember("count")->Get(), Value(3));
}

TEST_F(Registry, ASharedObjectKeepsItsClassAndIdentityBehindAnInterface) {
    const auto original = std::make_shared<Hero>(7);
    const Value value = ToValue(std::shared_ptr<INamed>(original));
    EXPECT_EQ(value.type(), &hero);
    EXPECT_EQ(value, ToValue(original));
    EXPECT_EQ(FromValue<std::shared_ptr<Creature>>(value), original);
    EXPECT_NE(&FromValue<Hero>(ToValue(*original)), original.get());
}

TEST_F(Registry, TheOverloadThatSuitsBestIsCalled) {
    const std::pair<std::vector<Value>, const char*> cases[] = {
        {{5}, "int32"},
        {{int64_t{1} << 40}, "int64"},
        {{5.0}, "float"},
        {{"five"}, "text"},
        {{true}, "any"},
        {{hero.Construct()}, "hero"},
        {{Create<Banner>()}, "named"},
        {{ToValue(std::vector{1, 2})}, "ints"},
        {{ToValue(std::vector{1.5})}, "any"},
        {{true, "Angry"}, "two"},
    };
    for (const auto& [arguments, chosen] : cases) {
        EXPECT_EQ(*module.FindType("game.Pick")->Call("Of", {}, arguments).ifString(), chosen);
    }
}

TEST_F(Registry, MisuseIsExplainedAndChangesNothing) {
    const Value self = hero.Construct();
    const Ref<Banner> banner = Create<Banner>();
    DestroyImmediate(banner);

    EXPECT_EQ(ErrorOf([&] { hero.Call("Heal", self, {{"secret"}}); }), "Cannot call Hero.Heal(int, int?) with (text)");
    EXPECT_EQ(ErrorOf([&] { hero.Call("Heal", self); }), "Cannot call Hero.Heal(int, int?) with ()");
    EXPECT_EQ(ErrorOf([&] { hero.Call("Heal", {}, {{1}}); }), "Cannot call Hero.Heal(int, int?) without an object");
    EXPECT_EQ(ErrorOf([&] { hero.Call("Heal", Create<Banner>(), {{1}}); }), "Expected Hero, got Banner");
    EXPECT_EQ(ErrorOf([&] { hero.Call("Title", banner); }), "The INamed has been destroyed but is still in use");
    EXPECT_EQ(ErrorOf([&] { hero.Call("Fly", self); }), "game.units.Hero has no method Fly");
    EXPECT_EQ(ErrorOf([&] { hero.FindMember("alive")->Set(self, true); }), "Hero.alive is read-only");
    EXPECT_EQ(ErrorOf([&] { hero.FindMember("health")->Set(self, 1.5); }), "Creature.health: Expected int, got 1.5");
    EXPECT_EQ(ErrorOf([&] { TypeOf<INamed>().Construct(); }), "game.INamed has no constructor");
    EXPECT_EQ(FromValue<Hero>(self).health, 10);
}

TEST_F(Registry, NumbersConvertOnlyWhenNothingIsLost) {
    EXPECT_EQ(FromValue<int64_t>(-0x1p63), INT64_MIN);
    EXPECT_EQ(FromValue<uint8_t>(255.0), 255);
    EXPECT_EQ(FromValue<uint64_t>(ToValue(UINT64_MAX)), UINT64_MAX);
    for (const Value& bad :
         {Value(0x1p63), Value(0.5), Value(NAN), Value(INFINITY), Value("1"), Value(true), Value()}) {
        EXPECT_THROW(FromValue<int64_t>(bad), ConversionError) << bad.Describe();
    }
    EXPECT_THROW(FromValue<int32_t>(int64_t{1} << 31), ConversionError);
    EXPECT_THROW(FromValue<uint32_t>(-1), ConversionError);
}

TEST_F(Registry, EnumsTravelByNameOrByAnyNumber) {
    EXPECT_EQ(FromValue<Mood>("Angry"), Mood::Angry);
    EXPECT_EQ(EnumName(FromValue<Mood>(77)), "77");
    EXPECT_EQ(FromValue<Sides>("Top, Left"), Sides{5});
    for (const auto& [number, names] :
         {std::pair(0, "None"), {5, "Left, Top"}, {7, "Both, Top"}, {-1, "All"}, {9, "9"}}) {
        EXPECT_EQ(EnumName(Sides{number}), names);
    }
    for (const char* bad : {"angry", "", "Calm, Angry"}) EXPECT_THROW(FromValue<Mood>(bad), ConversionError) << bad;
    EXPECT_THROW(FromValue<Sides>("Left,"), ConversionError);
}

TEST_F(Registry, OneScriptFunctionConvertsToEqualDelegates) {
    using OnHit = Delegate<int(int)>;
    const auto scriptFunction = [](int64_t factor) {
        return Value(Value::Function(
            [factor](std::span<const Value> arguments) { return Value(*arguments[0].ifInteger() * factor); }));
    };
    const Value doubling = scriptFunction(2);
    const Value self = hero.Construct();
    hero.FindMember("onHit")->Set(self, doubling);

    const OnHit& stored = FromValue<Hero>(self).onHit;
    EXPECT_EQ(stored(21), 42);
    EXPECT_EQ(stored, FromValue<OnHit>(doubling));
    EXPECT_NE(stored, FromValue<OnHit>(scriptFunction(2)));
    EXPECT_EQ(hero.FindMember("onHit")->Get(self), doubling);

    const OnHit native = [](int damage) { return damage + 1; };
    EXPECT_EQ((*ToValue(native).ifFunction())({{1}}), Value(2));
    EXPECT_EQ(FromValue<OnHit>(ToValue(native)), native);
}

TEST_F(Registry, ACallAllocatesNothing) {
    const Value self = hero.Construct();
    const auto overloads = hero.FindMethods("Heal");
    const support::AllocationCounter allocations;
    Invoke(overloads, self, {{1, 2}});
    EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace platform
