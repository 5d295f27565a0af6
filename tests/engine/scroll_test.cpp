/*
 * Drives scroll views, lists and page views with touches, wheel turns and passing time, and checks
 * where their content comes to rest. The view is 500 high and starts with the top of its content
 * showing, so vertical positions run from 500 minus the inner height up to 0 at the bottom:
 * content of 1500 goes from -1000 to 0. The fixture collects the scroll events and clicks that the
 * tests compare with those positions. Expected values build on the moves before them, so the steps
 * within a test cannot be reordered.
 */
#include <algorithm>
#include <cstdint>

#include <fmt/core.h>

#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using enum ScrollEvent;

// GoogleTest builds a new fixture for each test, so the events and the click count start empty
// every time.
class ScrollTest : public StageTest {
protected:
    /// 500 by 500, at the bottom left of the canvas.
    template <class T = ScrollView>
    T& makeView(Size inner = {}) {
        T& view = scene().add<T>();
        view.setContentSize({500, 500});
        view.setInnerSize(inner);
        // Hooked up after the sizes are set, so a test hears only what happens to a finished view.
        view.onScroll([this](ScrollEvent event) { events.push_back(event); });
        return view;
    }

    // Buttons share one click count, so a test with several can tell how often they were clicked,
    // but not which one was.
    Layout& addButton(Node& parent, Size size) {
        auto& button = parent.add<Layout>(size);
        button.setTouchEnabled(true);
        button.onClick([this] { ++clicks; });
        return button;
    }

    /// A drag whose finger rests before it lets go.
    void pull(Vec2 from, Vec2 to) {
        input().touchBegan(from);
        input().touchMoved(to);
        // The rest takes the speed out of the finger. Without it the view would glide on after the
        // release, and the exact positions checked after a pull would not hold.
        wait(0.3);
        input().touchEnded(to);
    }

    std::vector<ScrollEvent> events;
    int clicks = 0;
};

TEST_F(ScrollTest, ScrollsToAPercentageAtOnceOrEased) {
    auto& view = makeView({500, 1500});
    EXPECT_EQ(view.innerPosition(), Vec2(0, -1000));
    view.scrollToPercentVertical(0, 0);
    view.jumpToBottom();
    EXPECT_EQ(view.innerPosition().y, 0);
    // One Moved for each scroll without a duration, and no AutoScrollEnded, which is expected only
    // after the eased scroll below.
    EXPECT_THAT(events, ElementsAre(Moved, Moved));

    view.scrollToPercentVertical(50, 1);
    wait(0.5);
    // The way is from 0 to -500, so being beyond -250 at half time means that the easing starts
    // fast and slows down.
    EXPECT_THAT(view.innerPosition().y, testing::AllOf(testing::Lt(-250), testing::Gt(-500)));
    wait(0.5);
    EXPECT_EQ(view.innerPosition().y, -500);
    EXPECT_EQ(events.back(), AutoScrollEnded);

    view.setInnerSize({500, 1700});
    // At -500 of -1000 the view was 500 below the top. The taller content has its top at 500 -
    // 1700 = -1200, and 500 below that is -700.
    EXPECT_EQ(view.innerPosition().y, -700) << "the top stays";
    view.setInnerSize({});
    EXPECT_EQ(view.innerPosition().y, 0);
}

TEST_F(ScrollTest, TakesOverADragFromAChildAndGlidesOn) {
    auto& view = makeView({500, 5000});
    Layout& button = addButton(view, {500, 5000});
    tap({250, 250});
    drag({250, 250}, {253, 256});
    // This tap lies above the view, which ends at 500. The button inside is 5000 high but must not
    // be hit where the view cuts it off, so only the tap and the short drag before it count as
    // clicks.
    tap({250, 600});
    EXPECT_EQ(clicks, 2);

    pull({250, 100}, {250, 300});
    wait(1);
    // The top is at 500 - 5000 = -4500 and the finger moved by 200. The second of waiting shows
    // that no glide follows a finger that rested.
    EXPECT_EQ(view.innerPosition().y, -4300);
    EXPECT_FALSE(button.isHighlighted());

    drag({250, 100}, {250, 300});
    wait(0.1);
    // The drag alone leads from -4300 to -4100, so anything above -4050 has to come from the
    // glide.
    EXPECT_GT(view.innerPosition().y, -4050);
    // A tap on a gliding view stops it where it is and must not reach the button as a click.
    tap({250, 250});
    const float caught = view.innerPosition().y;
    wait(1);
    EXPECT_EQ(view.innerPosition().y, caught);
    EXPECT_EQ(clicks, 2);
    EXPECT_THAT(events, Contains(ScrollingEnded));
}

TEST_F(ScrollTest, AControlThatLosesATouchToTheViewJudgesItWhereTheFingerIsLifted) {
    auto& view = makeView({5000, 500});
    view.setDirection(ScrollDirection::Horizontal);
    Layout& button = addButton(scene(), {100, 100});
    button.setPosition(250, 250);
    // The button lies over the view in the scene and not inside it. The view gets to see the same
    // touch only because the button does not swallow it.
    button.setSwallowTouches(false);
    std::string heard;
    const auto judge = [&](const Touch& touch) { heard += touch.staysWithin(15) ? 'T' : '-'; };
    button.onTouch([&](TouchPhase phase) {
        if (phase != TouchPhase::Ended && phase != TouchPhase::Cancelled) return;
        // A touch the button keeps is judged at once. One that the view took is cancelled for the
        // button while the finger is still down, so the verdict waits until the finger is lifted.
        if (!button.touch().taken) return judge(button.touch());
        input().followToEnd(judge);
    });

    // Along the view, short of its threshold, then past it: it takes over short of 15, but the lift is 15 or 40
    // away. A diagonal of 14 by 14 is taken too and is still a tap. Then across the view, which never takes it.
    for (const Vec2 move : {Vec2(10, 0), Vec2(15, 0), Vec2(-40, 0), Vec2(14, 14), Vec2(0, 14), Vec2(0, 15)}) {
        drag({250, 250}, Vec2(250, 250) + move);
        // Lets the glide of one drag run out, so that the next touch does not land on a moving
        // view.
        wait(3);
    }
    EXPECT_EQ(heard, "T--TT-");

    // Out 40 and back: the view has really scrolled, though the finger is lifted where it came down.
    heard.clear();
    input().touchBegan({250, 250});
    for (const float x : {260.0f, 290.0f, 260.0f, 250.0f}) {
        input().touchMoved({x, 250});
        step();
    }
    input().touchEnded({250, 250});
    EXPECT_EQ(heard, "-");
}

TEST_F(ScrollTest, StopsAtAnEndOrBouncesBackFromIt) {
    auto& view = makeView({500, 600});
    drag({250, 400}, {250, 100});
    // The content is 600 high, so the range is only -100 to 0 and the drag of 300 is cut off at
    // its end.
    EXPECT_EQ(view.innerPosition().y, -100);
    EXPECT_THAT(events, testing::Not(Contains(BounceTop)));

    view.setBounceEnabled(true);
    pull({250, 400}, {250, 100});
    // Past the end the content follows at half the finger's way: -100 - 300 / 2 = -250.
    EXPECT_EQ(view.innerPosition().y, -250);
    events.clear();
    wait(1);
    EXPECT_EQ(view.innerPosition().y, -100);
    // The event comes repeatedly on the way back, not once for each bounce. The list was cleared
    // after the pull, so these all belong to the return.
    EXPECT_GT(std::count(events.begin(), events.end(), BounceTop), 5);

    // The finger's 90 lead from -100 only to -10. It is the glide that runs past the end at 0 and
    // bounces.
    drag({250, 100}, {250, 190}, 0.05);
    wait(2);
    EXPECT_THAT(events, Contains(BounceBottom));
    EXPECT_EQ(view.innerPosition().y, 0);
    EXPECT_FALSE(view.isAutoScrolling());
}

TEST_F(ScrollTest, NestedViewsShareDragsByDirection) {
    auto& outer = makeView({500, 1000});
    auto& strip = outer.add<ScrollView>();
    strip.setDirection(ScrollDirection::Horizontal);
    strip.setContentSize({500, 1000});
    strip.setInnerSize({2000, 0});
    // Mostly sideways, so the strip takes all of this drag and its 30 upwards are dropped. The
    // next is mostly upwards and moves the outer view from -500 to -400, while its 30 sideways are
    // dropped.
    pull({400, 200}, {200, 230});
    pull({400, 200}, {370, 300});
    EXPECT_EQ(strip.innerPosition(), Vec2(-200, 0));
    EXPECT_EQ(outer.innerPosition(), Vec2(0, -400));
}

TEST_F(ScrollTest, WheelScrollsUnlessADialogCoversTheView) {
    auto& view = makeView({500, 1500});
    addButton(view, {500, 1500});
    input().wheelTurned({250, 250}, -1);
    input().wheelTurned({250, 250}, -1);
    input().wheelTurned({600, 250}, -1);
    wait(1);
    // Each turn scrolls by 120, and the second adds to the first though no time has passed between
    // them: -1000 + 240. The third turn points beside the view and does nothing.
    EXPECT_EQ(view.innerPosition().y, -760);

    // Unlike the button inside the view, one that lies over it keeps the wheel away.
    addButton(scene(), kDesignSize);
    input().wheelTurned({250, 250}, -1);
    wait(1);
    EXPECT_EQ(view.innerPosition().y, -760);
}

TEST_F(ScrollTest, ListLinesUpAndClipsItsChildren) {
    auto& list = makeView<ListView>();
    list.setSpacing(10);
    for (const int height : {100, 300, 200}) list.add<Layout>(Size(400, height)).setBackgroundColor(kWhite);
    list.setY(200);
    // Heights of 100, 300 and 200 with two gaps of 10 make 620. From the list's top at 700, the
    // second child spans 590 down to 290, centred at x = (500 - 400) / 2.
    EXPECT_EQ(list.innerSize(), Size(500, 620));
    EXPECT_EQ(list.childAt(1).worldBox(), Rect(50, 290, 400, 300));
    EXPECT_THAT(pixel({250, 205}), IsColor(kWhite));
    EXPECT_THAT(pixel({250, 195}), IsColor(kBlack));

    list.scrollToItem(1, 0);
    EXPECT_EQ(list.childAt(1).worldBox().top(), 700);
    const auto copy = cloneOf(list);
    // The copy has its own children: removing one here takes 100 and a gap from 620, while the
    // copy grows by 70 and a gap to 700.
    list.childAt(0).removeFromParent();
    EXPECT_EQ(list.innerSize().height, 510);
    copy->add<Layout>(Size(400, 70));
    EXPECT_EQ(copy->itemCount(), 4u);
    EXPECT_EQ(copy->innerSize().height, 700);
}

TEST_F(ScrollTest, RecyclingListMakesOnlyTheRowsInView) {
    auto& list = makeView<ListView>();
    int made = 0;
    list.plus({500, 100}, [&] { return ++made, std::make_unique<Layout>(Size(500, 100)); });
    const auto tagRow = [](Node& row, std::size_t index) { row.setTag(static_cast<int>(index)); };
    const auto rowAt = [&](float y) {
        for (const Node* row : list.children()) {
            // A row that is hidden stays a child of the list, so its place alone does not mean
            // that it is seen.
            if (row->isVisible() && row->containsWorldPoint({250, y})) return row->tag();
        }
        return -1;
    };

    list.upList(5000, tagRow);
    EXPECT_EQ(rowAt(450), 0);
    // This counts rows from one: 4001 brings index 4000 to the top. The pull then moves the rows
    // up by 30, so six show in part or whole, 4000 to 4005.
    list.scrollToItemVer(4001, 1);
    wait(1);
    pull({250, 100}, {250, 130});
    step();
    EXPECT_EQ(std::pair(rowAt(490), rowAt(10)), std::pair(4000, 4005));
    EXPECT_LE(made, 7);

    list.upList(std::vector{70, 71}, [](Node& row, int tag) { row.setTag(tag); });
    EXPECT_THAT((std::array{rowAt(450), rowAt(350), rowAt(250)}), ElementsAre(70, 71, -1));

    list.removeAllChildren();
    // A frame passes to show that the list does not fill itself again. The way to make rows is
    // kept, as the next call relies on it.
    step();
    EXPECT_EQ(list.childCount(), 0u);
    list.upList(3, tagRow);
    EXPECT_EQ(rowAt(250), 2);

    list.removeAllChildren();
    list.add<Layout>(Size(500, 40)).setTag(9);
    step();
    EXPECT_EQ(std::pair(rowAt(480), rowAt(450)), std::pair(9, -1));
}

TEST_F(ScrollTest, RecyclingListSetsTheRowAboutToComeIntoViewBeforeItShows) {
    auto& list = makeView<ListView>();
    list.plus({500, 100}, [] {
        auto row = std::make_unique<Layout>(Size(500, 100));
        row->add<Text>();
        return row;
    });
    std::vector<std::size_t> setInView;
    std::size_t set = 0;
    list.upList(100, [&](Node& row, std::size_t index) {
        const Rect shown = list.worldBox();
        const Rect box = row.worldBox();
        ++set;
        // Boxes that merely touch do not count as in view, so a row may be set right at the edge.
        if (std::min(shown.top(), box.top()) > std::max(shown.y, box.y)) setInView.push_back(index);
        static_cast<Text&>(row.childAt(0)).setString(fmt::format("row {}", index));
    });
    // Down the list, and back up once the list has turned: the first move either way may find the row unset.
    for (const float move : {30.0f, -30.0f}) {
        SCOPED_TRACE(move > 0 ? "down" : "up");
        list.scrollTo(list.innerPosition() + Vec2(0, move), 0);
        step();
        director.buildDrawList();
        setInView.clear();
        set = 0;
        // Its label's glyphs are built with it, and not by the frame that draws it once it shows.
        std::uint64_t builtInDrawing = 0;
        // 40 moves of 30 make 1200, which brings about twelve new rows of 100.
        for (int frame = 0; frame < 40; ++frame) {
            list.scrollTo(list.innerPosition() + Vec2(0, move), 0);
            step();
            const std::uint64_t before = GlyphMesh::builtSoFar();
            director.buildDrawList();
            builtInDrawing += GlyphMesh::builtSoFar() - before;
        }
        EXPECT_GT(set, 10u);
        EXPECT_THAT(setInView, IsEmpty());
        EXPECT_EQ(builtInDrawing, 0u);
    }
}

TEST_F(ScrollTest, PageViewRestsExactlyOnAPage) {
    auto& pages = makeView<PageView>();
    for (int page = 0; page < 3; ++page) pages.add<Layout>(Size(1, 1));
    const auto restingX = [&] {
        wait(1);
        // 1 stands for a view still moving, as no page rests there: the pages are at 0, -500 and
        // -1000.
        return pages.isResting() ? pages.innerPosition().x : 1;
    };

    pull({400, 250}, {300, 250});
    EXPECT_EQ(restingX(), 0);
    pull({400, 250}, {200, 250});
    EXPECT_EQ(restingX(), -500);
    EXPECT_EQ(pages.childAt(1).worldBox(), Rect(0, 0, 500, 500));
    // Only 60, less than the 100 that fell back above, but the finger does not rest before it lets
    // go, so its speed turns the page.
    drag({400, 250}, {340, 250}, 0.05);
    EXPECT_EQ(restingX(), -1000);
    drag({400, 250}, {100, 250});
    EXPECT_EQ(restingX(), -1000);

    pages.scrollToPage(0, 0.75);
    step(5);
    // A tap after the turn has begun must not leave the view between two pages.
    tap({250, 250});
    EXPECT_EQ(restingX(), 0);
    pages.setCurrentPageIndex(9);
    // The index asked for lies past the end. With the third page gone, the last one left is
    // current, and the view has to move there too.
    pages.childAt(2).removeFromParent();
    EXPECT_EQ(pages.currentPageIndex(), 1u);
    EXPECT_EQ(restingX(), -500);
}

}  // namespace
}  // namespace kingdom
