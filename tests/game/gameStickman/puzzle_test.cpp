/*
 * Plays the stickman rules without a screen, on maps written as small text grids. A turn runs from
 * a swipe, which returns a walk, through finishStep for a step of it, arrive for what stands in
 * the box and settle to apply it, to checkGameOver. That order matters: a fight counts from settle
 * on, and the outcome is handed out once. The count that animates the shown power is tested on its
 * own.
 */
#include "game/gameStickman/rules/puzzle.h"

#include <gmock/gmock.h>

#include "game/gameStickman/rules/levels.h"
#include "support/game/stickman_solver.h"

namespace kingdom {
namespace {

using enum LineSide;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Level 2 is the default because level 1 is bound to the tutorial's steps and refuses other lines.
StickmanPuzzle puzzleOf(std::string_view grid, int level = 2) {
    return {level, parseMapData(grid).value()};
}

SwipeResult swipe(StickmanPuzzle& puzzle, const std::vector<LineData>& selected) {
    return puzzle.checkMovePoint(selected);
}

/// Walks right along a map of one row.
std::optional<LevelOutcome> goRight(StickmanPuzzle& puzzle, int boxes = 1) {
    std::optional<LevelOutcome> outcome;
    while (boxes-- > 0) outcome = playTurn(puzzle, {{puzzle.posRoleNow(), Right}});
    return outcome;
}

std::vector<LineSide> directionsOf(const std::vector<WalkStep>& path) {
    std::vector<LineSide> directions;
    for (const WalkStep& step : path) directions.push_back(step.dir);
    return directions;
}

TEST(StickmanBoard, OpensFromTheRolesBox) {
    // The last text row is y = 1 and x counts from 1, so R1 is at {1, 2}, the role at {1, 1} and
    // -2 at {3, 1}.
    StickmanBoard board(parseMapData("R1 . .\n@5 . -2").value());
    EXPECT_EQ(board.boxAt({1, 2})->data.type, MapBoxType::Redstick);
    EXPECT_EQ(board.getAdjoinLine({{1, 1}, Top}), (LineData{{1, 2}, Bottom}));
    EXPECT_EQ(board.getAdjoinLine({{1, 1}, Left}), std::nullopt);
    EXPECT_THAT(board.getCanDelLines(), UnorderedElementsAre(LineData{{1, 1}, Top}, LineData{{1, 1}, Right}));
    EXPECT_EQ(board.lookOf({{3, 1}, Left}), LineLook::Solid);

    // An erased line vanishes from both boxes that share it. It also opens {2, 1}: the line
    // towards {3, 1} turns dashed on both sides, while the bottom, an edge of the map, stays
    // solid.
    board.delLine({{1, 1}, Right});
    EXPECT_EQ(board.lookOf({{1, 1}, Right}), LineLook::Hidden);
    EXPECT_EQ(board.lookOf({{2, 1}, Left}), LineLook::Hidden);
    EXPECT_EQ(board.lookOf({{2, 1}, Right}), LineLook::Dashed);
    EXPECT_EQ(board.lookOf({{3, 1}, Left}), LineLook::Dashed);
    EXPECT_EQ(board.lookOf({{2, 1}, Bottom}), LineLook::Solid);
}

TEST(StickmanBoard, FindsTheShortestWayOverErasedLines) {
    StickmanBoard board(parseMapData(". .\n@5 .").value());
    EXPECT_TRUE(board.findPath({1, 1}, {2, 1}).empty());
    for (LineData line : {LineData{{1, 1}, Top}, {{1, 2}, Right}, {{2, 2}, Bottom}}) board.delLine(line);
    EXPECT_THAT(directionsOf(board.findPath({1, 1}, {2, 1})), ElementsAre(Top, Right, Bottom));

    board.delLine({{1, 1}, Right});
    EXPECT_THAT(directionsOf(board.findPath({1, 1}, {2, 1})), ElementsAre(Right));
    // Two ways of two steps are open between these corners; the tie goes through {1, 2} in both
    // directions.
    EXPECT_THAT(directionsOf(board.findPath({1, 1}, {2, 2})), ElementsAre(Top, Right));
    EXPECT_THAT(directionsOf(board.findPath({2, 2}, {1, 1})), ElementsAre(Left, Bottom));
    EXPECT_TRUE(board.findPath({1, 1}, {1, 1}).empty());
}

TEST(StickmanPuzzle, ErasesOnlyTheFirstLineThatMayGo) {
    auto puzzle = puzzleOf("R9 . .\n@5 . .");
    EXPECT_FALSE(swipe(puzzle, {}).refused);
    EXPECT_TRUE(swipe(puzzle, {{{1, 1}, Left}, {{0, 1}, Right}, {{2, 1}, Right}, {{7, 7}, Top}}).refused);

    // The first entry borders no opened box and is passed over. The second is the line between {1,
    // 1} and {2, 1}, reported from the role's side as {1, 1} Right. The third stays erasable.
    const SwipeResult result = swipe(puzzle, {{{3, 1}, Left}, {{2, 1}, Left}, {{1, 1}, Top}});
    EXPECT_EQ(result.erased, (LineData{{1, 1}, Right}));
    EXPECT_THAT(directionsOf(result.path), ElementsAre(Right));
    EXPECT_TRUE(puzzle.board().canDelLine({{1, 1}, Top}));
    EXPECT_TRUE(swipe(puzzle, {{{1, 1}, Right}}).refused);
}

TEST(StickmanPuzzle, ALineBesideTheRoleLeadsOutOfItsBoxAndNothingIsResolvedTwice) {
    for (LineData last : {LineData{{1, 2}, Right}, {{2, 2}, Left}}) {
        auto puzzle = puzzleOf("d+1 . R99\n@5 . .");
        // After three lines the role is in {2, 2} and {1, 2} is already open. The last line joins
        // those two, so either spelling leads back to {1, 2}, where d+1 is not added again: 5 + 1
        // stays 6.
        for (LineData line : {LineData{{1, 1}, Top}, {{1, 1}, Right}, {{2, 1}, Top}, last}) playTurn(puzzle, {line});
        EXPECT_EQ(puzzle.posRoleNow(), (MapPos{1, 2}));
        EXPECT_EQ(puzzle.roleFight(), 6);
    }
}

TEST(StickmanPuzzle, TheTutorialTakesOnlyTheLineOfItsStep) {
    auto puzzle = puzzleOf("@5 R3\nR7 .", 1);
    const LineData right{{2, 2}, Left};
    const LineData down{{1, 2}, Bottom};
    EXPECT_TRUE(swipe(puzzle, {right}).refused);
    puzzle.setGuideStep(2);
    EXPECT_TRUE(swipe(puzzle, {down, right}).refused);
    EXPECT_TRUE(swipe(puzzle, {right, down}).erased);
    puzzle.setGuideStep(4);
    EXPECT_TRUE(swipe(puzzle, {down}).refused);
}

TEST(StickmanPuzzle, BoxesChangeThePower) {
    struct Case {
        std::string row;
        double power;
        WeaponImgNum weapon = WeaponImgNum::NoWeapon;
    };
    // A won fight adds the enemy's number and a tie loses. Division rounds to the nearest whole, 7
    // / 2 to 4 and 7 / 3 to 2, and 7 - 9 stops at 0. The weapon is the one picked up last.
    const Case cases[] = {
        {"@6 R5", 11},
        {"@5 B5", 0},
        {"@5 P8", 0},
        {"@7 /2", 4},
        {"@7 /3", 2},
        {"@1 /3", 0},
        {"@7 -3", 4},
        {"@7 -9", 0},
        {"@2 s+5 d*3", 21, WeaponImgNum::Weapon_2},
        {"@2 d+5 g*2 -1", 13, WeaponImgNum::Weapon_4},
        {"@2 g+1 s*4", 12, WeaponImgNum::Weapon_3},
    };
    for (const auto& [row, power, weapon] : cases) {
        SCOPED_TRACE(row);
        auto puzzle = puzzleOf(row + " R99");
        // R99 keeps an enemy on the board, so no row counts as won. Without its box and the
        // role's, "@2 s+5 d*3 R99" takes 4 - 2 = 2 turns.
        const auto outcome = goRight(puzzle, puzzle.board().mapCols() - 2);
        EXPECT_EQ(puzzle.roleFight(), power);
        EXPECT_EQ(puzzle.weapon(), weapon);
        EXPECT_EQ(outcome, power == 0 ? std::optional(LevelOutcome::Lost) : std::nullopt);
    }
}

TEST(StickmanPuzzle, AFightTakesEffectWhenItIsSettled) {
    auto puzzle = puzzleOf("R3 @5");
    puzzle.finishStep(swipe(puzzle, {{{2, 1}, Left}}).path.at(0));
    const Encounter fight = puzzle.arrive().value();
    EXPECT_TRUE(fight.roleWins);
    EXPECT_FALSE(fight.roleShowLeft);
    EXPECT_EQ(puzzle.checkGameOver(), std::nullopt);
    EXPECT_EQ(puzzle.settle(fight).target(), 8);
    EXPECT_EQ(puzzle.checkGameOver(), LevelOutcome::Won);
}

TEST(StickmanPuzzle, GivesOneOutcomeAndThenTakesNoSwipe) {
    auto won = puzzleOf("@1 R0 -5");
    EXPECT_EQ(goRight(won), LevelOutcome::Won);
    EXPECT_EQ(goRight(won), std::nullopt);
    EXPECT_EQ(won.roleFight(), 1);
    EXPECT_EQ(won.checkGameOver(), std::nullopt);
    EXPECT_FALSE(won.beginSkip());

    // While the number still counts down to 0, a weapon must not revive the role.
    auto lost = puzzleOf("@1 -1 s+9 R1");
    lost.finishStep(swipe(lost, {{{1, 1}, Right}}).path.at(0));
    lost.settle(lost.arrive().value());
    const SwipeResult late = swipe(lost, {{{2, 1}, Right}});
    // Neither erased nor refused means that the swipe was ignored: the power is already 0, though
    // the outcome has not been asked for yet.
    EXPECT_FALSE(late.erased || late.refused);
    EXPECT_FALSE(lost.beginSkip());
    EXPECT_EQ(lost.checkGameOver(), LevelOutcome::Lost);
    EXPECT_EQ(lost.checkGameOver(), std::nullopt);
}

TEST(StickmanPuzzle, ASkipHoldsTheBoardUntilItFails) {
    auto puzzle = puzzleOf("@2 R1");
    EXPECT_TRUE(puzzle.beginSkip());
    EXPECT_FALSE(puzzle.beginSkip());
    EXPECT_EQ(goRight(puzzle), std::nullopt);
    puzzle.cancelSkip();
    EXPECT_EQ(goRight(puzzle), LevelOutcome::Won);
}

TEST(StickmanPuzzle, AMalformedMapIsNeitherPlayedNorWon) {
    auto puzzle = puzzleOf("@2 R1\n.");
    // Rows of unequal length parse but leave the board empty, and a board without enemies must not
    // pass for a won one.
    EXPECT_TRUE(puzzle.board().empty());
    EXPECT_FALSE(swipe(puzzle, {{{3, 3}, Right}}).erased);
    EXPECT_FALSE(puzzle.arrive());
    EXPECT_EQ(puzzle.checkGameOver(), std::nullopt);
    EXPECT_FALSE(puzzle.beginSkip());
}

TEST(NumberCount, TakesHalfStepsOrFiftyFrames) {
    struct Case {
        double from, to, first, last;
        std::size_t frames;
    };
    // From 6 to 11 takes 10 half steps, and the first still shows 6. From 3 to 300 would take 594,
    // so 50 frames of 5 are used and the last shows 3 + 250 = 253, short of the target. Equal ends
    // still give one frame.
    for (const Case& c :
         {Case{6, 11, 6, 11, 10}, {3, 300, 8, 253, 50}, {5, 0, 5, 0, 10}, {297, 0, 292, 47, 50}, {4, 4, 4, 4, 1}}) {
        SCOPED_TRACE(c.from);
        std::vector<double> shown;
        for (NumberCount count(c.from, c.to); !count.done();) shown.push_back(count.step());
        // An assertion, because front and back may not be called on an empty vector.
        ASSERT_EQ(shown.size(), c.frames);
        EXPECT_EQ(shown.front(), c.first);
        EXPECT_EQ(shown.back(), c.last);
    }
}

}  // namespace
}  // namespace kingdom
