/*
 * Pins down a ring of fixed capacity: what it overwrites when full, which position it reports for
 * an item, how removal closes gaps in a wrapped ring, and when it throws. Items reads a queue
 * through its iterator, so the order checks also cover iteration from oldest to newest.
 */
#include "framework/foundation/containers/repeat_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/error_of.h"

namespace keln {
namespace {

using ::testing::ElementsAre;

template <class T>
std::vector<T> Items(const RepeatQueue<T>& queue) {
    std::vector<T> items;
    for (const T& item : queue) items.push_back(item);
    return items;
}

TEST(RepeatQueue, FullQueueOverwritesItsOldest) {
    RepeatQueue<int> queue(3);
    for (int value : {1, 2, 3, 4}) queue.Enqueue(value);
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_THAT(Items(queue), ElementsAre(2, 3, 4));
    EXPECT_EQ(queue.Peek(), 2);
    EXPECT_EQ(queue.Dequeue(), 2);
    // Positions run on with each Enqueue and are not slots or offsets from the oldest: 1, 2, 3 and
    // 4 went in at 0 to 3, so 4 is still at 3 although two items are left. Clear starts again from
    // 0.
    EXPECT_EQ(queue.GetItemIndex(4), 3);
    EXPECT_EQ(queue.GetItemIndex(2), -1);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    queue.Enqueue(9);
    EXPECT_EQ(queue.GetItemIndex(9), 0);
}

TEST(RepeatQueue, EmptyQueueThrows) {
    RepeatQueue<int> queue(1);
    EXPECT_EQ(support::ErrorOf([&] { queue.Dequeue(); }), "Queue is Empty");
    EXPECT_EQ(support::ErrorOf([&] { queue.Peek(); }), "Queue is Empty");
    EXPECT_THROW(RepeatQueue<int>(0), platform::OutOfRangeError);
}

TEST(RepeatQueue, RemovalInTheMiddleKeepsTheOrder) {
    RepeatQueue<std::shared_ptr<int>> queue(4);
    const auto a = std::make_shared<int>(1);
    const auto b = std::make_shared<int>(2);
    const auto c = std::make_shared<int>(3);
    for (const auto& item : {a, b, c, a, b}) queue.Enqueue(item);  // Wraps: b, c, a, b.
    queue.Remove(a);
    EXPECT_THAT(Items(queue), ElementsAre(b, c, b));
    queue.Enqueue(nullptr);
    queue.Remove(nullptr);
    EXPECT_EQ(queue.Count(), 4);
    EXPECT_TRUE(queue.Contains(nullptr));
    // The five calls used positions 0 to 4, and b, c, a, b remain at 1 to 4. Removing a moves the
    // last b to 3, so null goes in at 4.
    EXPECT_EQ(queue.GetItemIndex(nullptr), 4);
}

struct Shape {
    virtual ~Shape() = default;
    int size = 0;
};
struct Circle : Shape {};

TEST(RepeatQueue, PredicateRemovalSkipsNullsAndOtherClasses) {
    RepeatQueue<std::shared_ptr<Shape>> queue(5);
    auto square = std::make_shared<Shape>();
    square->size = 5;
    auto small = std::make_shared<Circle>();
    small->size = 1;
    auto large = std::make_shared<Circle>();
    large->size = 5;
    for (const std::shared_ptr<Shape>& item : std::vector<std::shared_ptr<Shape>>{nullptr, square, small, large}) {
        queue.Enqueue(item);
    }
    // The type argument narrows the predicate to circles. The square also has size 5 but stays,
    // and the lambda is not run on null, which it would dereference.
    queue.Remove<std::shared_ptr<Circle>>([](const std::shared_ptr<Circle>& circle) { return circle->size == 5; });
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_FALSE(queue.Contains(large));
    EXPECT_TRUE(queue.Contains(square));
    queue.Remove([](const std::shared_ptr<Shape>& shape) { return shape->size == 5; });
    EXPECT_THAT(Items(queue), ElementsAre(nullptr, small));
}

TEST(RepeatQueue, ChangeDuringAWalkThrowsOnTheNextStep) {
    RepeatQueue<int> queue(4);
    for (int value : {1, 2, 3}) queue.Enqueue(value);
    const auto walk = [&](auto change) {
        return support::ErrorOf([&] {
            for (int value : queue) {
                if (value == 1) change();
            }
        });
    };
    // The three walks share one queue. The 4 fits the free slot and neither removal takes 1, so 1
    // stays in front and sets off the change in each walk.
    EXPECT_EQ(walk([&] { queue.Enqueue(4); }), "InvalidOperation_EnumFailedVersion");
    EXPECT_EQ(walk([&] { queue.Remove(3); }), "InvalidOperation_EnumFailedVersion");
    EXPECT_EQ(walk([&] { queue.Remove([](int v) { return v == 2; }); }), "InvalidOperation_EnumFailedVersion");

    auto enumerator = queue.GetEnumerator();
    EXPECT_EQ(support::ErrorOf([&] { enumerator.Current(); }), "InvalidOperation_EnumOpCantHappen");
    while (enumerator.MoveNext()) {
    }
    EXPECT_EQ(support::ErrorOf([&] { enumerator.Current(); }), "InvalidOperation_EnumOpCantHappen");
    // Reset checks for changes as well, so an enumerator that has run to its end cannot be
    // restarted after a Dequeue.
    queue.Dequeue();
    EXPECT_EQ(support::ErrorOf([&] { enumerator.Reset(); }), "InvalidOperation_EnumFailedVersion");
}

}  // namespace
}  // namespace keln
