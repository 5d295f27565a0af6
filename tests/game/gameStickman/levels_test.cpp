/*
 * Checks the packaged levels and the reader that loads them. Text is parsed into maps, and a level
 * that breaks a rule is logged and left empty without harm to the others. Solved move lists are
 * then played through the real touch and geometry code, so a level counts as winnable only if a
 * finger can do it. Each level from the second on must be both won and lost that way, while the
 * first is won with the strokes its tutorial shows.
 */
#include "game/gameStickman/rules/levels.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <gmock/gmock.h>

#include "base/file_limits.h"
#include "base/temp_dir.h"
#include "game/gameStickman/rules/board_touch.h"
#include "game/gameStickman/rules/swipe.h"
#include "game/gameStickman/rules/tutorial.h"
#include "support/base/log_capture.h"
#include "support/game/stickman_solver.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr Rect kVisible{0, 150, 750, 1000};
constexpr int kLevels = 64;

BoardGeometry geometryOf(const StickmanPuzzle& puzzle) {
    return {puzzle.board().mapCols(), puzzle.board().mapRows(), kVisible};
}

/// Scrolls to each line and swipes over it. Only the last move may end the level.
std::optional<LevelOutcome> playBySwipes(int level, const MapData& map, const StickmanMoves& moves) {
    StickmanPuzzle puzzle(level, map);
    BoardTouch touch(geometryOf(puzzle));
    std::optional<LevelOutcome> outcome;
    for (LineData line : moves) {
        const Swipe swipe = swipeAcross(touch.geometry(), line);
        // Brings the line into view first, since a press outside the visible area is refused. The
        // offset below depends on the new position, so it must be read afterwards.
        touch.scroller().changeRoleShowInMid(swipe.from);
        const Vec2 offset = kVisible.origin() + touch.scroller().position();
        // Press and move carry the same default time, so there is no rest and the touch counts as
        // a swipe.
        EXPECT_TRUE(touch.press(swipe.from + offset, {}));
        touch.move(swipe.to + offset, {});
        // Overwritten at each turn, so the last move decides. With no moves the result stays
        // empty, which is neither won nor lost.
        outcome = playTurn(puzzle, touch.release(swipe.to + offset, {}));
    }
    return outcome;
}

TEST(StickmanLevels, ReadsEveryKindOfBox) {
    // The boxes stand in the order of their type numbers, and each has its own number as its
    // value, so the column alone tells what to expect. A tab, a comment and a Windows line end are
    // mixed in.
    const auto map = parseMapData(". @1 R2 B3 P4 s+5\td+6 g+7 -8 s*9 d*10 g*11 /12  # by type number\r\n");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->front().size(), 13u);
    for (int type = 0; type <= 12; ++type) {
        // Type 8 is written with a minus, and the sign is kept in its value.
        EXPECT_EQ(map->front()[type], (MapCell{static_cast<MapBoxType>(type), type == 8 ? -8.0 : type})) << type;
    }
}

TEST(StickmanLevels, LeavesOutAMalformedLevelAndKeepsTheOthers) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "no rows"},       {". R1", "one role"},           {"@1 @2", "one role"},
        {"@0 R1", "no power"}, {"@2 R1\n.", "differ"},         {"@2 /0", "divides by 0"},
        {"@2 R", "be read"},   {"@2 R-1", "be read"},          {"@2 R1x", "be read"},
        {"@2 Q1", "be read"},  {"@2 R99999999999", "be read"},
    };
    for (const auto& [grid, reason] : cases) {
        SCOPED_TRACE(grid);
        LogCapture log;
        // The bad grid stands before a good level, which shows that reading goes on after it.
        const StickmanLevels levels("level 1\n" + grid + "\nlevel 2\n@2 R1\n");
        EXPECT_TRUE(levels.getCfgMapData(1).empty());
        EXPECT_EQ(levels.getCfgMapData(2), parseMapData("@2 R1"));
        EXPECT_THAT(log.lines(), testing::Contains(HasSubstr(reason)));
    }

    LogCapture log;
    // A repeated number and one that is no number are both refused with a log line, and level 1
    // remains the last.
    EXPECT_EQ(StickmanLevels("level 1\n@2 R1\nlevel 1\n@3 R1\nlevel x\n@4 R1").lastLevel(), 1);
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("number"), HasSubstr("number")));
}

TEST(StickmanLevels, AFileFarLargerThanAnyLevelsIsNotRead) {
    const TempDir dir;
    const std::string huge = dir.write("stickman.txt", "level 1\n@2 R1\n");
    // The content is a valid level, so its size, one byte over the limit, is the only reason to
    // refuse it.
    std::filesystem::resize_file(huge, limitOf(FileKind::Levels).mostBytes + 1);
    LogCapture log;
    EXPECT_EQ(StickmanLevels::fromFile(huge).lastLevel(), 0);
    EXPECT_THAT(log.lines(), ElementsAre(testing::AllOf(HasSubstr(huge), HasSubstr("bytes, more than the"))));
}

TEST(StickmanLevels, TheTutorialsStrokesWinTheFirstLevel) {
    StickmanPuzzle puzzle(1, StickmanLevels::packaged().getCfgMapData(1));
    const BoardGeometry geometry = geometryOf(puzzle);
    const auto script = getGuideConf_1(geometry);
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].area, Rect(71, 306, 608, 608));
    EXPECT_EQ(script[1].area, Rect(81, 616, 580, 280));
    EXPECT_EQ(script[2].area, Rect(81, 316, 280, 580));
    // The first step has no stroke to follow, so the test starts with the second.
    EXPECT_FALSE(script[0].cusDrag);

    const auto follow = [&](int step) {
        puzzle.setGuideStep(step);
        // Steps count from 1 and the script from 0. A step without a stroke would throw here.
        const auto [from, to] = script[step - 1].cusDrag.value();
        std::vector<Vec2> points;
        // Nine points along the stroke. An eighth is exact in binary, so the last lands on the end
        // itself. The script is in screen coordinates and selectLines takes the content's, hence
        // the subtraction.
        for (float part = 0; part <= 1; part += 0.125f) points.push_back(from + (to - from) * part - kVisible.origin());
        return playTurn(puzzle, selectLines(geometry, points));
    };
    // Both strokes act on the same puzzle, so the third step wins from what the second has left.
    EXPECT_EQ(follow(2), std::nullopt);
    EXPECT_EQ(follow(3), LevelOutcome::Won);
}

TEST(StickmanLevels, EveryLaterLevelCanBeWonAndLost) {
    constexpr int kFirstWithDeadEnd = 4;
    const auto levels = StickmanLevels::packaged();
    ASSERT_EQ(levels.lastLevel(), kLevels);
    for (int level = 2; level <= kLevels; ++level) {
        SCOPED_TRACE(level);
        const MapData& map = levels.getCfgMapData(level);
        // When the solver finds nothing, no move is played and the outcome is empty, so the check
        // fails for that level.
        const auto play = [&](const auto& moves) { return playBySwipes(level, map, moves.value_or(StickmanMoves{})); };
        EXPECT_EQ(play(solveStickman(map)), LevelOutcome::Won);
        EXPECT_EQ(play(findStickmanLoss(map)), LevelOutcome::Lost);
        // Dead ends are looked for from level 4 on.
        if (level < kFirstWithDeadEnd) continue;
        EXPECT_EQ(play(findStickmanDeadEnd(map)), LevelOutcome::Lost);
    }
}

TEST(StickmanLevels, GrowAndUseEveryKindOfBox) {
    constexpr int kChapter = 8;
    const auto levels = StickmanLevels::packaged();
    std::set<MapBoxType> types;
    std::vector<std::size_t> boxesByChapter(kLevels / kChapter);
    for (int level = 1; level <= kLevels; ++level) {
        const StickmanBoard board(levels.getCfgMapData(level));
        // Boards of one or two columns get enlarged boxes, so they may have two rows at most.
        EXPECT_TRUE(board.mapCols() > 2 || board.mapRows() <= 2) << level;
        // Levels 1 to 8 go to the first sum, 9 to 16 to the second, and so on.
        boxesByChapter[(level - 1) / kChapter] += board.boxes().size();
        for (const MapBoxData& box : board.boxes()) types.insert(box.data.type);
    }
    // Types 0 to 12, the empty box among them.
    EXPECT_EQ(types.size(), 13u);
    // A chapter may have as many boxes as the one before, but not fewer. Single levels within it
    // may shrink.
    EXPECT_TRUE(std::is_sorted(boxesByChapter.begin(), boxesByChapter.end()));
}

}  // namespace
}  // namespace kingdom
