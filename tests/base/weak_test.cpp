/*
 * Checks that handles and guarded callbacks go dead once their object is destroyed or retired,
 * while a copy of the object lives on.
 */
#include "base/weak.h"

#include <functional>

#include <gtest/gtest.h>

namespace kingdom {
namespace {

struct Window : Tracked {
    using Tracked::retire;
};

TEST(Weak, HandlesAndCallbacksDieWithTheirObject) {
    auto window = std::make_unique<Window>();
    const Weak handle(window.get());
    int total = 0;
    const std::function<void(int)> add = whileAlive(*window, [&](int amount) { total += amount; });

    add(1);
    window.reset();
    // The call is dropped: the total stays at 1 instead of reaching 11.
    add(10);
    EXPECT_FALSE(handle);
    EXPECT_EQ(total, 1);
}

TEST(Weak, RetiringKillsEarlierAndLaterHandlesButNotACopy) {
    Window window;
    const Weak earlier(&window);
    Window copy = window;
    window.retire();

    EXPECT_FALSE(earlier);
    EXPECT_FALSE(Weak(&window));
    EXPECT_TRUE(Weak(&copy));
}

}  // namespace
}  // namespace kingdom
