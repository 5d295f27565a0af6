/*
 * Checks the arithmetic behind the draws without a screen: how a wheel's run is planned and
 * stepped, and how far two kinds of bar are filled. The random numbers have fixed seeds, so a
 * failure can be repeated.
 */
#include <gtest/gtest.h>

#include "base/random.h"
#include "game/activity/hefu/draw_bars.h"
#include "game/activity/hefu/wheel_run.h"

namespace kingdom {
namespace {

TEST(WheelRun, EveryPlanEndsOnTheWonCellAfterTwoTurnsAndMore) {
    Random random(7);
    for (int from = 1; from <= WheelRun::kCells; ++from) {
        for (int to = 1; to <= WheelRun::kCells; ++to) {
            WheelRun run;
            run.start(from, to, 0, random);
            int steps = 0;
            int frames = 0;
            while (run.isOn()) steps += run.step(++frames / 60.0);
            ASSERT_EQ(WheelRun::wrap(from + steps), to);
            ASSERT_TRUE(steps >= 45 && steps <= 66) << steps;
            ASSERT_TRUE(frames > 3.5 * 60 && frames < 5.5 * 60) << frames;
        }
    }
}

TEST(WheelRun, HasFivePhasesAndDoesNotMakeUpForLostTime) {
    Random random(1);
    WheelRun run;
    run.start(5, 5, 0, random);
    const auto& [first, second, middle, fourth, last] = run.phases();
    EXPECT_EQ(first.steps, 6);
    EXPECT_EQ(second.steps, 13);
    EXPECT_TRUE(fourth.steps >= 7 && fourth.steps <= 9 && last.steps >= 5 && last.steps <= 7);
    // The middle phase takes up what the random ones leave, so the total is 6 + 13 + 47 = 66
    // steps.
    EXPECT_EQ(middle.steps, 47 - fourth.steps - last.steps);
    EXPECT_NEAR(middle.wait * middle.steps, 3.5 - 0.6 - 0.78 - 0.11 * fourth.steps - 0.3 * last.steps, 1e-9);

    EXPECT_FALSE(run.step(0.1));
    // However late the call, it moves one cell, and the next wait counts from this late step.
    EXPECT_TRUE(run.step(10));
    EXPECT_FALSE(run.step(10.05));
}

TEST(DrawBars, TheWheelsBarRunsStraightFromChestToChest) {
    const std::vector<double> five{10, 20, 50, 100, 200};
    // Chests stand in the middle of equal parts: with five, at 10, 30, 50, 70 and 90 percent. A
    // count of 30 lies a third of the way from 20 to 50, hence 30 + 20 / 3 = 36.67.
    const struct {
        std::vector<double> needs;
        double count;
        double percent;
    } cases[] = {{five, 0, 0},     {five, 5, 5},    {five, 30, 36.67},    {five, 200, 90},
                 {five, 201, 100}, {{40}, 20, 25},  {{40}, 40, 50},       {{40}, 41, 100},
                 {{}, 0, 100},     {{0, 10}, 0, 0}, {{5, 5, 9}, 7, 66.67}};
    for (const auto& [needs, count, percent] : cases) EXPECT_NEAR(getPercent(needs, count), percent, 0.01) << count;
}

TEST(DrawBars, TheToastsBarFillsOneStepBeyondItsLastChest) {
    const std::vector<double> three{5, 15, 30};
    EXPECT_EQ(ToastBar(three).width(), 560);
    // Chests stand at 110, 280 and 450. Beyond the last, 115 more are filled over a gap as wide as
    // the one before: 40 gives 450 + 115 * 10 / 15 = 526.67.
    const struct {
        std::vector<double> needs;
        double count;
        double end;
    } cases[] = {{three, 0, 0},    {three, 10, 195}, {three, 30, 450}, {three, 40, 526.67}, {three, 600, 565},
                 {{0, 8}, 0, 110}, {{0}, 1, 225},    {{5, 5}, 6, 395}, {{}, 3, 0}};
    for (const auto& [needs, count, end] : cases) EXPECT_NEAR(ToastBar(needs).fillEnd(count), end, 0.01) << count;
}

}  // namespace
}  // namespace kingdom
