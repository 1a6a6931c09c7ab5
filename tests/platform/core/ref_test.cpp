/*
 * Follows objects from Create through destruction while Ref values watch them. A Ref owns nothing:
 * it turns false when its object is destroyed, and using it then raises an error naming the class.
 * Destruction takes effect in two stages, the reference dying first and the destructor running in
 * Engine::RunFrame.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/core/object.h"
#include "platform/scene/engine.h"
#include "tests/support/error_of.h"

namespace platform {
namespace {

// Being trivially copyable, a Ref cannot keep a count of its copies.
static_assert(std::is_trivially_copyable_v<Ref<Object>> && sizeof(Ref<Object>) == 8);

struct IShiny {
    virtual ~IShiny() = default;
    int shine = 3;
};

// Object is the second base, so converting between Ref<IShiny> and Ref<Object> has to adjust the
// pointer.
struct Coin : IShiny, Object {
    explicit Coin(bool* freed = nullptr, bool counterfeit = false) : freed(freed) {
        if (counterfeit) throw Error("counterfeit");
    }
    ~Coin() override {
        if (freed) *freed = true;
    }
    bool* freed;
};

TEST(Ref, DestructionIsDeferredOrImmediateAndMemoryGoesBetweenFrames) {
    bool laterFreed = false, nowFreed = false;
    const Ref<Coin> later = Create<Coin>(&laterFreed);
    const Ref<Coin> now = Create<Coin>(&nowFreed);
    // The second round repeats both calls on objects already condemned, which must do no harm.
    for (int twice = 0; twice < 2; ++twice) {
        Destroy(later);
        DestroyImmediate(now);
    }
    EXPECT_TRUE(later);
    // After DestroyImmediate the reference is dead, but the destructor has not run yet; it runs
    // during the frame.
    EXPECT_FALSE(now || nowFreed);

    Engine::RunFrame();
    EXPECT_FALSE(later);
    EXPECT_TRUE(laterFreed && nowFreed);
}

TEST(Ref, StaysDeadAndKeepsItsIdentityWhenItsSlotIsReused) {
    const Ref<Coin> old = Create<Coin>();
    // The hash is taken while the coin lives and looked up after its death, so it must not depend
    // on the object still being there.
    const std::unordered_set<Ref<Coin>> purse = {old};
    DestroyImmediate(old);
    const Ref<Coin> fresh = Create<Coin>();

    EXPECT_EQ(old.get(), nullptr);
    EXPECT_TRUE(old == nullptr);
    EXPECT_TRUE(purse.contains(old) && !purse.contains(fresh));
    EXPECT_EQ(support::ErrorOf([&] { old->name(); }), "The platform::Coin has been destroyed but is still in use");
    EXPECT_EQ(support::ErrorOf([] { Ref<Coin>()->name(); }), "A null reference to a platform::Coin was used");
}

TEST(Ref, ConvertsBetweenClassesAndInterfaces) {
    struct Gem : Object {};
    const Ref<Coin> coin = Create<Coin>();
    const Ref<IShiny> shiny = coin;
    const Ref<Object> object = shiny;
    EXPECT_EQ(shiny->shine, 3);
    // A Ref can be rebuilt from a raw interface pointer and still equals the Ref to the whole
    // object.
    EXPECT_EQ(Ref<IShiny>(shiny.get()), coin);
    EXPECT_EQ(object.As<Coin>().get(), coin.get());
    EXPECT_TRUE(object.As<Gem>().isNull());
}

TEST(Ref, OnlyWhatCreateFinishesEntersTheTable) {
    // The constructor throws after the Object base is built, so Create has to undo the
    // registration.
    EXPECT_THROW(Create<Coin>(nullptr, true), Error);
    EXPECT_THROW(std::make_unique<Coin>(), InvalidOperationError);
    EXPECT_TRUE(AllObjects<Object>().empty());
}

}  // namespace
}  // namespace platform
