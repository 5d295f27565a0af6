/*
 * Drives the timer helpers with a simulated clock and checks what runs in which frame. Item calls
 * and freed nodes append their numbers to one shared list and push the processor clock forward by
 * hand, so the share of work that fits into a frame is exact. A test schedules work, steps frames
 * and compares the list. The last test closes views that reopen each other.
 */
#include "gameui/common/timers.h"

#include "services/guide_gate.h"
#include "support/gameui/toolkit_test.h"
#include "tolmmvc/view.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TimersTest : public ToolkitTest {
protected:
    /// An item call that notes its position and takes that much processor time.
    ItemCall work(double seconds) {
        return [this, seconds](int position) {
            done.push_back(position);
            clocks.processor += seconds;
        };
    }
    std::vector<int> doneInAFrame() {
        step();
        return std::exchange(done, {});
    }

    Lifetime holder;
    std::vector<int> done;
};

TEST_F(TimersTest, NamedTimersReplaceEachOtherAndEndWithTheirTestOrHolder) {
    int ticks = 0;
    addScheduler(holder, "clock", [&] { ticks += 100; });
    // Takes the place of the +100 timer under the same name before that one ticks, and ends by its
    // own test at 2 although five seconds pass.
    addScheduler(
        holder, "clock", [&] { ++ticks; }, [&] { return ticks == 2; });
    wait(5);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(getScheduleByKey(holder, "clock"));

    Node& row = scene().add();
    addScheduler(row, "clock", [&] { ticks += 10; });
    mOpenScheduleFunc(row, "clock", 1, [&] { ticks += 100; });
    mOpenScheduleFunc(row, "other", 1, [&] { ticks += 1000; });
    mCloseScheduleFunc(row, "other");
    wait(1);
    EXPECT_TRUE(getScheduleFuncByKey(row, "clock"));
    mCloseAllScheduleFunc(row);
    EXPECT_FALSE(getScheduleFuncByKey(row, "clock"));
    wait(1);
    row.removeFromParent();
    wait(1);
    // The sum is 2 from the holder, 2 × 10 from addScheduler and one 100 from mOpenScheduleFunc.
    // The two families keep their names apart: mCloseAllScheduleFunc stops the 100s but not the
    // 10s, which end with the row.
    EXPECT_EQ(ticks, 122);
}

TEST_F(TimersTest, WorkIsSlicedByProcessorTime) {
    scheduleLoad(holder, "rows", 7, work(0.003));
    // A count of 0 starts nothing and leaves the seven waiting items in place.
    scheduleLoad(holder, "rows", 0, work(0));
    EXPECT_THAT(done, IsEmpty());
    // Two items use 6 ms and leave room for another; the third brings it to 9 ms and ends the
    // slice.
    EXPECT_THAT(doneInAFrame(), ElementsAre(1, 2, 3));
    EXPECT_THAT(doneInAFrame(), ElementsAre(4, 5, 6));

    // Replaces the old run, so its item 7 is not called. An item longer than a whole slice still
    // runs, one in each frame.
    scheduleLoad(holder, "rows", 2, work(1));
    EXPECT_THAT(doneInAFrame(), ElementsAre(1));
    EXPECT_THAT(doneInAFrame(), ElementsAre(2));
    EXPECT_EQ(director.scheduler().timerCount(), 0);
}

TEST_F(TimersTest, AnItemMayCancelOrRestartItsKey) {
    scheduleLoad(holder, "rows", 5, [&](int position) {
        done.push_back(-position);
        if (position < 2) return;
        scheduleLoad(holder, "rows", 2, [&](int second) {
            done.push_back(second);
            // The key is given up before the last item is called, so item 1 still finds it and
            // item 2 does not.
            EXPECT_EQ(getScheduleByKey(holder, "rows").has_value(), second == 1);
        });
    });
    EXPECT_THAT(doneInAFrame(), ElementsAre(-1, -2));
    EXPECT_THAT(doneInAFrame(), ElementsAre(1, 2));

    const auto cancelling = [&](int position) {
        done.push_back(position);
        mCloseScheduleFunc(holder, "rows");
    };
    mScheduleScriptFunc(holder, "rows", 3, cancelling, [&] { done.push_back(0); });
    step(3);
    EXPECT_THAT(done, ElementsAre(1));
}

TEST_F(TimersTest, APooledRunCompletesOneTickAfterItsLastItem) {
    mScheduleScriptFunc(holder, "rows", 1, work(0), [&] { done.push_back(0); });
    mScheduleScriptFunc(holder, "rows", 0, work(0), [&] { done.push_back(-1); });
    // The empty run completes without replacing the waiting one, so -1 stands before item 1.
    EXPECT_THAT(doneInAFrame(), ElementsAre(-1, 1));
    EXPECT_THAT(doneInAFrame(), ElementsAre(0));
    EXPECT_THAT(doneInAFrame(), IsEmpty());
}

TEST_F(TimersTest, AnActionTimerCallsFirstAndThenWaits) {
    int calls = 0;
    schedule(
        &scene(), [&] { ++calls; }, 0.5, 7);
    step();
    EXPECT_EQ(calls, 1);
    wait(1);
    scene().stopActionByTag(7);
    wait(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(TimersTest, RetiredWidgetsAreFreedInSlicesOneAfterAnother) {
    struct Costly : Node {
        Costly(ItemCall onFree, int id) : onFree(std::move(onFree)), id(id) {}
        ~Costly() override { onFree(id); }
        ItemCall onFree;
        int id;
    };
    Node& first = scene().add();
    Node& second = scene().add();
    for (int id = 1; id <= 5; ++id) (id <= 3 ? first : second).add<Costly>(work(0.005), id);
    const Weak<Node> childless = &scene().add();
    const Weak<Node> last = &second;

    // The childless widget is freed at once; the others are first detached and hidden. Handing in
    // the first one twice must not free it twice.
    for (Node* item : {childless.get(), &first, &second, &first}) addRelease(item);
    EXPECT_FALSE(childless);
    EXPECT_FALSE(second.parent() || second.isVisible());
    EXPECT_THAT(doneInAFrame(), ElementsAre(1, 2));
    // Item 3 ends the first widget, and the second waits for the next frame although 5 ms leaves
    // room.
    EXPECT_THAT(doneInAFrame(), ElementsAre(3));
    EXPECT_THAT(doneInAFrame(), ElementsAre(4, 5));
    EXPECT_FALSE(last);
}

using ClosingKey = ViewKey<std::function<void()>>;

class ClosingView : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    explicit ClosingView(std::function<void()> onClose) : onClose_(std::move(onClose)) {}
    void using_() {}

private:
    void used() override { callHandler(onClose_); }

    std::function<void()> onClose_;
};

TEST_F(TimersTest, ClosingAllViewsHoldsTheGuideBackAndGivesUpAfterTenPasses) {
    const ClosingKey keys[] = {{"guide"}, {"popup"}, {"screen"}, {"ping"}, {"pong"}};
    for (const ClosingKey& key : keys) hub.defineView<ClosingView>(key);
    for (int index = 0; index < 3; ++index) hub.show(keys[index]);
    const GuideGate& gate = hub.getProxy<GuideGate>();
    int closings = 0;
    const std::function<void()> openTheOther = [&] {
        EXPECT_TRUE(gate.noShowGuide);
        // Closing 1 opens pong, closing 2 opens ping, and so on; closing 10 opens ping, which is
        // therefore left in the pool.
        hub.show(keys[3 + ++closings % 2], openTheOther);
    };
    hub.show(keys[3], openTheOther);

    closeAllView();
    EXPECT_EQ(closings, 10);
    EXPECT_THAT(hub.viewPool(), ElementsAre("guide", "popup", "ping"));
    EXPECT_FALSE(gate.noShowGuide);
}

}  // namespace
}  // namespace kingdom::UICommon
