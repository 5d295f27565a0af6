/*
 * Checks how helpers place, fill, open and cull the children of scroll views. The tests set up
 * views with small round sizes, so that each expected coordinate can be worked out by hand from
 * cell size, gap and view size. Helpers that work over several frames are stepped and sampled in
 * between, and their callbacks append to the shared list heard, which records both order and
 * number of calls. The last checks of several tests make sure that timers and updates stop when
 * the work is done.
 */
#include "engine/ui/layout_library.h"
#include "engine/ui/scroll_view.h"
#include "gameui/common/grids.h"
#include "gameui/common/reward_rows.h"
#include "gameui/common/scroll_lists.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/thing_icon.h"
#include "support/gameui/toolkit_test.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;
using Floats = std::vector<float>;
using Points = std::vector<Vec2>;

// Reads one property of every child through a member pointer, in child order, so a whole layout
// can be compared in a single expectation.
template <class Value>
std::vector<Value> ofChildren(const Node& parent, Value (Node::*read)() const) {
    std::vector<Value> values;
    for (const Node* child : parent.children()) values.push_back((child->*read)());
    return values;
}

class ListsAndGridsTest : public ToolkitTest {
protected:
    ListsAndGridsTest() {
        // Has to be defined before a helper builds a "row". Its child "more" is the part that
        // folds out, 60 wide and 80 high.
        director.layouts().define("row", R"({"size": [200, 100], "children": [{"name": "more", "size": [60, 80]}]})");
    }

    ScrollView& addView(Size size, int children = 0, Size childSize = {100, 100}) {
        auto& view = scene().add<ScrollView>();
        view.setContentSize(size);
        // The children are bare widgets left at their initial position; placing them is up to the
        // helper under test.
        for (int index = 0; index < children; ++index) view.add<Widget>().setContentSize(childSize);
        return view;
    }
    /// Of rows 100 high, from the top down.
    ScrollView& addColumn(float height, int rows) {
        ScrollView& view = addView({100, height}, rows);
        setScrollNodePos(&view, 100, 100, kVerticalGrid);
        return view;
    }

    std::vector<int> heard;
};

TEST_F(ListsAndGridsTest, PercentagesOfScrollPositions) {
    ScrollView& view = addView({500, 500});
    EXPECT_EQ(getScrollToPercentVertical(&view), 0);
    EXPECT_EQ(getScrollToPercentHorizontal(&view, 30), 0);
    // Makes 1000 scrollable in both directions. The position is added to that length and divided
    // by it: (1000 - 250) / 1000 is 75 percent, and (1000 + 300) / 1000 is 130, as the result is
    // not clamped.
    view.setInnerSize({1500, 1500});
    EXPECT_EQ(getScrollToPercentVertical(&view), 0);
    EXPECT_EQ(getScrollToPercentVertical(&view, -250), 75);
    EXPECT_DOUBLE_EQ(getScrollToPercentHorizontal(&view, 300), 130);
}

TEST_F(ListsAndGridsTest, ACarouselTradesScalesAndSnapsToTheFrontItem) {
    ScrollView& view = addView({200, 200}, 4);
    view.setX(300);
    setScrollNodePos(&view, 200, 200, kHorizontalGrid, 1, 0, 0, true);
    // Items are 200 wide and scale between 0.6 and 1. The last argument brings item 2 to the
    // front, at an inner position of -200, and that first snap is reported as well.
    setScaleScrollView(
        &view, 200, 1, 0.6f, [&](int index) { heard.push_back(index); }, 2);
    wait(1.2);
    EXPECT_NEAR(view.innerPosition().x, -200, 0.01);

    input().touchBegan({480, 100});
    input().touchMoved({430, 100});
    // The finger has moved 50, a quarter of an item. A quarter of the 0.4 between the scales
    // passes from item 2 to item 3, which gives 0.9 and 0.7.
    EXPECT_THAT(ofChildren(view, &Node::scale), Pointwise(FloatNear(0.001), Floats{0.6, 0.9, 0.7, 0.6}));
    // 150 in all puts the view at -350, nearer to item 3 at -400, but neither snap nor report may
    // come before the finger is lifted.
    input().touchMoved({330, 100});
    wait(0.5);
    EXPECT_THAT(heard, ElementsAre(2)) << "the finger is still down";
    input().touchEnded({330, 100});
    step(2);
    EXPECT_THAT(heard, ElementsAre(2, 3));
    wait(1.2);
    EXPECT_NEAR(view.innerPosition().x, -400, 0.01);
    EXPECT_NEAR(view.childByTag(3)->scale(), 1, 0.001);

    // A release outside the view is no lift, so this snap waits for the glide to end.
    drag({310, 100}, {630, 100}, 3);
    // Dragging by 320 takes the view from -400 to -80, from where the first item at 0 is the
    // nearest.
    wait(4);
    EXPECT_THAT(heard, ElementsAre(2, 3, 1));
    EXPECT_NEAR(view.innerPosition().x, 0, 0.01);
}

TEST_F(ListsAndGridsTest, ADetailPanelOpensUnderTheTappedRow) {
    ScrollView& view = addColumn(600, 4);
    for (Node* row : view.children()) row->attach<ListPart>();
    auto& panel = view.add<Layout>(Size(100, 150));
    panel.attach<ListPart>().state = ListPart::State::Hide;
    view.childAt(2).attach<ListTarget>().data = 70;
    // Folds index and data into one number: the third row with its data of 70 is heard as 73, a
    // row without data as its bare index.
    const auto onShow = [&](const std::any& data, Widget&, int index, const std::string&, int) {
        heard.push_back(index + (data.has_value() ? std::any_cast<int>(data) : 0));
    };

    // The closing 1 opens the first row at once, so a report is heard before any tap.
    showHideList(&view, {"box", "absent"}, onShow, 600, 0, 1);
    // The panel, last in the list, stands 150 below the first row, and the second row 100 below
    // the panel: opening makes room of exactly the panel's height.
    EXPECT_THAT(ofChildren(view, &Node::y), ElementsAre(650, 400, 300, 200, 500));
    EXPECT_EQ(view.childAt(0).worldBox().top(), 600);
    EXPECT_FALSE(view.isTouchEnabled()) << "all of it fits";
    tap(view.childAt(2));
    EXPECT_THAT(ofChildren(view, &Node::y), ElementsAre(650, 550, 450, 200, 300));

    // While the term returns false, a tap on another row is ignored; it is neither reported nor
    // does it move the panel.
    view.attach<ListTerm>().term = [] { return false; };
    tap(view.childAt(0));
    view.removeAttachment<ListTerm>();
    // A tap on the open row closes it without a report, and the inner height falls back to the 600
    // passed in.
    tap(view.childAt(2));
    EXPECT_THAT(heard, ElementsAre(1, 73));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(view.childAt(0).y(), 500);
    EXPECT_EQ(view.innerSize().height, 600);
}

TEST_F(ListsAndGridsTest, OneRowAtATimeIsOpen) {
    ScrollView& view = addView({200, 400});
    const auto toggle = upScrollList(&view, 6, nullptr, {.itemName = "row", .openName = "more"});
    // Rows count from 1. A size of 0 means that the part's own height is used: 6 * 100 + 80 = 680.
    EXPECT_TRUE(toggle(3, 0));
    EXPECT_EQ(view.innerSize().height, 680);
    // Opening row 5 closes row 3, so the total stays the same. The gap of 80 lies between row 5 at
    // 180 and the top of row 6 at 100.
    EXPECT_TRUE(toggle(5, 0));
    EXPECT_THAT(ofChildren(view, &Node::y), ElementsAre(580, 480, 380, 280, 180, 0));
    EXPECT_FALSE(view.childAt(2).childByName("more")->isVisible());
    EXPECT_FALSE(toggle(5, 0));
    // There is no row 7; the call reports false and leaves the layout alone.
    EXPECT_FALSE(toggle(7, 0));
    EXPECT_THAT(ofChildren(view, &Node::y), ElementsAre(500, 400, 300, 200, 100, 0));

    ScrollView& across = addView({400, 100});
    const auto unfold =
        upScrollList(&across, std::vector{7, 8, 9}, [&](Node&, int entry) { heard.push_back(entry); },
                     {.itemName = "row", .openName = "more", .isLandscape = true, .isDynamic = true, .scheKey = "k"});
    // Dynamic rows are filled from a later frame, so nothing is heard until step() runs.
    EXPECT_THAT(heard, testing::IsEmpty());
    step();
    EXPECT_THAT(heard, ElementsAre(7, 8, 9));
    unfold(3, 50);
    unfold(1, 120);
    // Rows run from right to left here. The 120 passed in replaces the part's own width of 60: row
    // 1 starts at 200 + 200 + 120 = 520, and the 50 of row 3 has gone.
    EXPECT_THAT(ofChildren(across, &Node::x), ElementsAre(520, 200, 0));
    EXPECT_EQ(across.innerSize().width, 720);
}

TEST_F(ListsAndGridsTest, GridPositions) {
    // Seven cells in threes make three lines: 3 * 330 plus four gaps of 10 is 1030. With the last
    // flag, positions are cell centres, so the first is at 7 + 120 = 127 and 1030 - 10 - 165 =
    // 855.
    const auto rows = getScrollNodePos(&addView({750, 1000}), 7, 240, 330, kVerticalGrid, 3, 7, 10, true);
    EXPECT_EQ(rows->scrollHeight, 1030);
    EXPECT_EQ(rows->positions,
              (Points{{127, 855}, {374, 855}, {621, 855}, {127, 515}, {374, 515}, {621, 515}, {127, 175}}));
    // Now the view is taller than the content, so lines hang from its top, and without the flag
    // the corner is given: 1200 - 10 - 330 = 860.
    EXPECT_EQ(getScrollNodePos(&addView({750, 1200}), 7, 240, 330, 1, 3, 7, 10)->positions[0], Vec2(7, 860));
    EXPECT_FALSE(getScrollNodePos(&scene(), 0, 1, 1, kVerticalGrid));

    ScrollView& view = addView({300, 300}, 5);
    // Columns fill downwards first: five children in twos need three columns, 3 * 100 plus four
    // gaps of 10.
    setScrollNodePos(&view, 100, 100, kHorizontalGrid, 2, 10, 10);
    EXPECT_EQ(ofChildren(view, &Node::position), (Points{{10, 190}, {10, 80}, {120, 190}, {120, 80}, {230, 190}}));
    EXPECT_EQ(view.innerSize().width, 340);
    EXPECT_EQ(view.childAt(0).anchor(), kAnchorCenter);

    view.setContentSize({500, 300});
    // Four cells of 120 fit into 500. The 20 left over are shared between the sides, so centres
    // start at 70, and the flag fills each line from the right. Vertically the two lines are
    // centred in 300.
    layoutBox(&view, 120, 100, true);
    EXPECT_EQ(ofChildren(view, &Node::position), (Points{{430, 200}, {310, 200}, {190, 200}, {70, 200}, {430, 100}}));
    // At least one column is kept even when a cell exceeds the box. Five lines of 10 are centred
    // in 300, so the first centre is at 175 - 5 = 170.
    layoutBox(&view, 600, 10);
    EXPECT_EQ(view.childAt(0).position(), Vec2(250, 170)) << "cells wider than the box";
}

TEST_F(ListsAndGridsTest, RectanglesThatOnlyTouchDoNotIntersect) {
    const Rect view(0, 0, 100, 50);
    const std::pair<Rect, bool> cases[] = {
        {{100, 0, 10, 10}, false},  {{-10, 0, 10, 10}, false},  {{0, 50, 10, 10}, false},
        {{0, -10, 10, 10}, false},  {{100, 50, 10, 10}, false}, {{99, 49, 10, 10}, true},
        {{-10, -10, 11, 11}, true}, {{10, 10, 1, 1}, true},     {{-10, -10, 200, 200}, true}};
    // Each pair is tried both ways round, because a check of one rectangle's corners alone would
    // miss the case where it encloses the other.
    for (const auto& [row, intersects] : cases) {
        EXPECT_EQ(rectIntersectsRect(view, row), intersects) << row.x << "," << row.y;
        EXPECT_EQ(rectIntersectsRect(row, view), intersects) << row.x << "," << row.y;
    }
}

TEST_F(ListsAndGridsTest, AFillAddsABatchEveryThirdFrame) {
    Node& box = scene().add();
    const auto fill = [&](std::size_t count, std::function<void(Node&, std::size_t)> setItem = {}) {
        // Every point has the count as its x, so a row's position tells which fill put it there.
        delayedLoadList(&box, count, Points(count, {count, 0}), "row", std::move(setItem), 3, 4);
    };
    fill(10);
    // An empty fill must not cancel the one still running on the same box.
    fill(0);
    // The count is read before each step: three rows at once, then up to four more at every third
    // frame, the last batch holding the remaining three.
    for (int frame = 0; frame <= 6; ++frame, step()) heard.push_back(static_cast<int>(box.childCount()));
    EXPECT_THAT(heard, ElementsAre(3, 3, 3, 7, 7, 7, 10));
    EXPECT_EQ(director.scheduler().timerCount(), 0u);

    fill(20, [&](Node&, std::size_t index) {
        // Index 4 falls in the middle of the second batch, so a new fill starts while the old one
        // is still adding rows. The old one has to stop there and its rows must go, leaving just
        // the two at x = 2.
        if (index == 4) fill(2);
    });
    wait(1);
    EXPECT_THAT(ofChildren(box, &Node::x), ElementsAre(2, 2));
}

TEST_F(ListsAndGridsTest, CullingLoadsEachRowOnceAsItComesIntoView) {
    ScrollView& view = addColumn(200, 5);
    const auto load = [&](Node& row) { heard.push_back(static_cast<int>(row.y())); };
    addCheckScrollGroup(&scene(), &view, {.showCallBack = load});
    // The first check is delayed; two frames are too few for any row to load.
    step(2);
    EXPECT_THAT(heard, testing::IsEmpty());
    wait(0.5);
    EXPECT_THAT(ofChildren(view, &Node::isVisible), ElementsAre(true, true, false, false, false));
    view.jumpToBottom();
    wait(0.1);
    view.jumpToTop();
    wait(0.1);
    // The row at 200 stays unloaded: the jumps skip it, and seen from the bottom it merely touches
    // the view's edge. Returning to the top loads nothing twice.
    EXPECT_THAT(heard, ElementsAre(400, 300, 100, 0));

    view.removeFromParent();
    step();
    // Culling has to notice that its view is gone and take the update off its owner.
    EXPECT_FALSE(scene().hasUpdate());
}

TEST_F(ListsAndGridsTest, CullingEndsByItselfOnlyWhenAllRowsFit) {
    // Two rows fit into the view. Checking then ends, unless loading is manual or a delayed list
    // still waits for more rows than it has, as with a maximum of 3.
    const std::pair<CullOptions, bool> cases[] = {{{}, false},
                                                  {{.manualLoad = true}, true},
                                                  {{.isDelayed = true, .max = 2}, false},
                                                  {{.isDelayed = true, .max = 3}, true}};
    for (const auto& [options, goesOn] : cases) {
        Node& owner = scene().add();
        checkScrollGroup(&owner, &addColumn(200, 2), options);
        wait(0.7);
        EXPECT_EQ(owner.attachment<CullOwner>()->isOpenCheck, goesOn);
        EXPECT_EQ(owner.hasUpdate(), goesOn);
    }

    ScrollView& view = addColumn(200, 2);
    const auto replace = [&](Node& row) {
        heard.push_back(0);
        // The substitute is marked as loaded, or it would be replaced in its turn without end. Its
        // size is read before the old row is removed.
        view.add<Layout>(row.contentSize()).attach<CulledRow>().isLoad = true;
        row.removeFromParent();
    };
    addCheckScrollGroup(&view, &view, {.showCallBack = replace, .manualLoad = true});
    // Takes away the delay between checks, so two frames are enough. The callback changes the list
    // of children while rows are being checked, and each original row must still be handled once.
    view.attachment<CulledScroll>()->setCurCheckTime(0);
    step(2);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ListsAndGridsTest, RewardsAreCentredOrGrowTheirPanel) {
    const struct {
        std::size_t count;
        Floats xs;
        float growth;
    } cases[] = {{0, {}, 0},
                 {3, {190, 312, 434}, 0},
                 {5, {68, 190, 312, 434, 556}, 0},
                 {7, {68, 190, 312, 434, 556, 68, 190}, 125}};
    // Up to five rewards are centred on 312 in steps of 122. Beyond that, the next line starts at
    // the left, and the background grows by the 125 that the title moves up.
    for (const auto& [count, xs, growth] : cases) {
        auto& stu = scene().add<PanelUI>("common.rewardPanel");
        const float titleY = stu.getChild("title").y();
        const float height = stu.getChild("imgBg").height();
        setCommandRwd(&stu, std::vector(count, Reward{.id = ItemId::coin}));
        EXPECT_EQ(ofChildren(stu.getChild("ScrollView_3"), &Node::x), xs);
        EXPECT_EQ(stu.getChild("title").y() - titleY, growth);
        EXPECT_EQ(stu.getChild("imgBg").height() - height, growth);
    }

    Node& box = scene().add();
    showRewardItemsMM(&box, {Thing{}, Thing{}}, false, true);
    // The second call adds to the box instead of clearing it, so three icons are left: a pair 135
    // apart centred on 0, and a single one in the middle.
    showRewardItems(&box, {Thing{}}, true);
    EXPECT_EQ(ofChildren(box, &Node::position), (Points{{-67.5, 120}, {67.5, 120}, {0, 6}}));
    EXPECT_FALSE(box.childByName<ThingIcon>("thingIcon")->isTouchEnabled());
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

}  // namespace
}  // namespace kingdom::UICommon
