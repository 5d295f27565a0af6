/*
 * Follows a finger from its points on the screen to what it does to the board: erase a line or
 * scroll the map. BoardGeometry lays out the boxes, selectLines turns a path into lines, and
 * BoardTouch decides between a swipe and a drag by how long the finger rested before it first
 * moved. MapScroller holds the content's position, which is zero or less within its limits, and
 * moves it for drags, flings and the role. Time is given in frames of a sixtieth of a second, so
 * the limits can be met exactly.
 */
#include "game/gameStickman/rules/board_touch.h"

#include <gmock/gmock.h>

#include "game/gameStickman/rules/swipe.h"

namespace kingdom {
namespace {

using enum LineSide;
using testing::ElementsAre;

// Does not start at zero, so a touch that is not moved into the content's coordinates would give
// wrong lines.
constexpr Rect kVisible{0, 100, 750, 1000};

/// Its grid lines lie at x = 67 + 152 n and y = 152 n on the content.
BoardGeometry largeBoard() {
    return {10, 8, kVisible};
}

FrameTime frame(std::uint64_t count) {
    return {count, 1.0f / 60};
}

/// Drags from the middle of the visible area, after a rest.
void drag(BoardTouch& touch, Vec2 way, int frames) {
    ASSERT_TRUE(touch.press(kVisible.center(), frame(0)));
    // 20 frames are 333 ms, more than the 300 that separate a swipe from a drag. The drag's own
    // time runs from here to the release.
    touch.move(kVisible.center() + way, frame(20));
    EXPECT_TRUE(touch.release(kVisible.center() + way, frame(20 + frames)).empty());
}

/// How far the running fling carries the content.
Vec2 glide(MapScroller& scroller) {
    const Vec2 start = scroller.position();
    // 151 steps must be enough for the fling to end, which the check below confirms.
    for (int frames = 0; frames < 151; ++frames) scroller.autoScrollMove();
    EXPECT_FALSE(scroller.isFlinging());
    return scroller.position() - start;
}

TEST(BoardGeometry, EnlargesANarrowBoard) {
    // Columns, box size and board width. Neighbouring boxes overlap by 8, so the width is columns
    // x (size - 8) + 8. The size is the smallest that reaches 600, but never under 160: 3 x 199 +
    // 8 = 605.
    const int cases[][3] = {{1, 600, 600}, {2, 308, 608}, {3, 207, 605}, {4, 160, 616}, {10, 160, 1528}};
    for (const auto& [columns, box, width] : cases) {
        const BoardGeometry geometry(columns, 2, kVisible);
        EXPECT_EQ(geometry.boxSize, box);
        EXPECT_EQ(geometry.totalSize.width, width);
    }
}

TEST(BoardGeometry, CentresASmallBoardAndScrollsALargeOne) {
    const BoardGeometry small(3, 2, kVisible);
    EXPECT_EQ(small.sizeScrollInner, kVisible.size());
    // The board is 605 wide, so (750 - 605) / 2 = 72.5 is left at each side, and the second column
    // starts 199 further on.
    EXPECT_EQ(small.changeMapPosToRealPos({2, 1}), Vec2(72.5 + 199, 257));
    // A point on the line between two boxes belongs to the one before it: 199 is still column 1,
    // 200 is column 2, and a y of 0 is below the first row.
    EXPECT_EQ(small.changeRealPosToMapPos(small.corner + Vec2(199, 1)), (MapPos{1, 1}));
    EXPECT_EQ(small.changeRealPosToMapPos(small.corner + Vec2(200, 0)), (MapPos{2, 0}));

    EXPECT_EQ(largeBoard().sizeScrollInner, Size(1662, 1304));
    MapScroller scroller(largeBoard());
    scroller.changeRoleShowInMid({675, 1064});
    // Centring asks for 375 - 675 = -300 and 500 - 1064 = -564. The second is beyond the limit,
    // 1000 - 1304 = -304, and stops there.
    EXPECT_EQ(scroller.position(), Vec2(-300, -304));
}

TEST(Swipe, SelectsLinesByCrossingAndByRunningAlong) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;  // from the board's corner
        std::vector<LineData> lines;
    };
    // Lines lie at multiples of 152 from the corner. A line is selected when a segment goes past
    // it, not when it ends on it, and one segment selects one line at most: 76 to 532 passes
    // three. A run beside a line needs several segments, more than 50 in length and a small
    // distance: at x = 176, 24 from the line, it counts, and at 178 it does not. Crossings are
    // listed before runs, even when the run came first.
    const Case cases[] = {
        {"inside a box", {{60, 60}, {90, 90}, {100, 60}}, {}},
        {"up to the border", {{76, 76}, {152, 76}}, {}},
        {"there and back", {{76, 76}, {228, 76}, {76, 76}}, {{{1, 1}, Right}, {{2, 1}, Left}}},
        {"up and down", {{76, 76}, {76, 228}, {76, 76}}, {{{1, 1}, Top}, {{1, 2}, Bottom}}},
        {"one line a segment", {{76, 76}, {532, 76}}, {{{1, 1}, Right}}},
        {"over a corner", {{76, 76}, {160, 290}}, {{{1, 1}, Right}}},
        {"in the margin", {{-40, 76}, {-40, 228}}, {{{0, 1}, Top}}},
        {"along a vertical line", {{176, 40}, {176, 60}, {176, 91}}, {{{1, 1}, Right}}},
        {"along a horizontal line", {{260, 130}, {230, 130}, {200, 130}}, {{{2, 1}, Top}}},
        {"too short", {{176, 40}, {176, 60}, {176, 90}}, {}},
        {"too far", {{178, 40}, {178, 60}, {178, 120}}, {}},
        {"one segment is no run", {{160, 40}, {160, 120}}, {}},
        {"a broken run", {{160, 30}, {160, 45}, {190, 60}, {160, 75}, {160, 90}, {160, 105}}, {}},
        {"near two lines", {{160, 130}, {160, 140}, {160, 40}}, {}},
        {"along the left border", {{10, 40}, {10, 60}, {10, 120}}, {}},
        {"crossings first",
         {{140, 40}, {140, 70}, {140, 100}, {110, 100}, {110, 200}},
         {{{1, 1}, Top}, {{1, 1}, Right}}},
    };
    const BoardGeometry geometry = largeBoard();
    // Taken by value, since the points are moved to the board's corner.
    for (Case c : cases) {
        for (Vec2& point : c.points) point += geometry.corner;
        EXPECT_EQ(selectLines(geometry, c.points), c.lines) << c.name;
    }
}

TEST(BoardTouch, ARestOfMoreThan300MsTurnsASwipeIntoADrag) {
    BoardTouch touch(largeBoard());
    ASSERT_TRUE(touch.press({300, 180}, frame(100)));
    // 18 frames are exactly 300 ms and still make a swipe; the 19 frames further down make a drag.
    touch.move({200, 180}, frame(118));
    EXPECT_EQ(touch.erasePos(), Vec2(200, 180));
    // On the content the swipe goes from x = 233 to 133, past the line at 152. The late release
    // does not matter, as only the rest before the first move counts.
    EXPECT_THAT(touch.release({200, 180}, frame(200)), ElementsAre(LineData{{2, 1}, Left}));
    EXPECT_FALSE(touch.erasePos());
    EXPECT_EQ(touch.scroller().position(), Vec2());

    ASSERT_TRUE(touch.press({300, 180}, frame(300)));
    touch.move({200, 250}, frame(319));
    EXPECT_FALSE(touch.erasePos());
    // The content follows the finger to the left. It is already at its lower limit, so the 70
    // upwards have no effect.
    EXPECT_EQ(touch.scroller().position(), Vec2(-100, 0));
}

TEST(BoardTouch, IgnoresPointsOutsideTapsAndCancelledSwipes) {
    BoardTouch touch(largeBoard());
    // One point below the visible area.
    EXPECT_FALSE(touch.press({300, 99}, frame(0)));

    ASSERT_TRUE(touch.press({300, 180}, frame(0)));
    touch.move({300, 50}, frame(1));
    // A swipe that began inside is followed beyond the edge.
    EXPECT_EQ(touch.erasePos(), Vec2(300, 50));
    EXPECT_TRUE(touch.release({300, 40}, frame(2)).empty());

    ASSERT_TRUE(touch.press({300, 180}, frame(3)));
    touch.move({200, 180}, frame(4));
    touch.cancel();
    EXPECT_FALSE(touch.erasePos());

    ASSERT_TRUE(touch.press({300, 180}, frame(5)));
    // Without a move it is a tap, even though the release lies across a line from the press.
    EXPECT_TRUE(touch.release({200, 180}, frame(6)).empty());
}

TEST(BoardTouch, OnlyAShortDragFlings) {
    // The frames between the last move and the release. A release in the same frame gives no
    // speed, and more than 30 frames, half a second, is too slow.
    for (const auto& [frames, flings] : {std::pair{0, false}, {1, true}, {30, true}, {31, false}}) {
        BoardTouch touch(largeBoard());
        drag(touch, {-50, -50}, frames);
        EXPECT_EQ(touch.scroller().isFlinging(), flings) << frames;
    }
}

TEST(BoardTouch, AFlingOutlastsAPressAndASwipeButNotTheirRelease) {
    BoardTouch touch(largeBoard());
    drag(touch, {-50, -50}, 5);
    // The new touch moves after one frame, so it is a swipe, and its release is what stops the
    // fling.
    ASSERT_TRUE(touch.press({300, 180}, frame(50)));
    touch.move({310, 180}, frame(51));
    EXPECT_TRUE(touch.scroller().isFlinging());
    touch.release({310, 180}, frame(52));
    EXPECT_FALSE(touch.scroller().isFlinging());
}

TEST(BoardTouch, AFlingEndsByItsPaceItsDistanceOrALimit) {
    BoardTouch touch(largeBoard());
    drag(touch, {-100, -100}, 2);
    const Vec2 fast = glide(touch.scroller());
    EXPECT_NEAR(fast.x, -377.5, 0.1);
    // The drag had already moved the content by -100, so 204 are left to the limit of -304. The x
    // direction has room and ends by its pace.
    EXPECT_EQ(fast.y, -204);

    // 12 points a second ask for 12 points, which take three steps; a speed of 0 still takes one.
    drag(touch, {0, 6}, 30);
    const Vec2 slow = glide(touch.scroller());
    EXPECT_NEAR(slow.x, -5, 0.01);
    // Steps are not cut short, so the third goes past the 12 asked for.
    EXPECT_NEAR(slow.y, 14.9, 0.01);
}

TEST(MapScroller, FollowsTheRoleAndComesBackFromBeyondALimit) {
    MapScroller scroller(largeBoard());
    // The farthest the role may go before the map moves: 304 from the right and from the top. Each
    // point beyond moves the map by one, as the next call shows.
    scroller.checkMapMove({446, 696});
    EXPECT_EQ(scroller.position(), Vec2());
    scroller.checkMapMove({546, 746});
    EXPECT_EQ(scroller.position(), Vec2(-100, -50));

    scroller.checkMapMove({67, 334});
    // To the left the role is kept 152 from the edge, and 67 + 85 = 152. That puts the map beyond
    // its limit of 0, from which the next call brings it back.
    EXPECT_EQ(scroller.position(), Vec2(85, -30));
    for (int frames = 0; frames < 2; ++frames) {
        scroller.checkMapMove({67, 334});
        EXPECT_EQ(scroller.position(), Vec2(0, -30));
    }
}

}  // namespace
}  // namespace kingdom
