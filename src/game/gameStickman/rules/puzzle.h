#pragma once

#include <optional>
#include <span>
#include <vector>

#include "game/gameStickman/rules/board.h"
#include "game/gameStickman/rules/number_count.h"

namespace kingdom {

/// What a swipe did.
struct SwipeResult {
    bool refused = false;            ///< it selected lines, but none that may be erased: the player is told
    std::optional<LineData> erased;  ///< seen from the box that the role leaves
    std::vector<WalkStep> path;      ///< to the box behind that line
};

/// What the role has found in a box.
struct Encounter {
    MapPos pos;
    MapCell cell;
    bool roleWins = false;     ///< against an enemy
    bool roleShowLeft = true;  ///< in a fight the role stands on the left, unless it came from the right
};

enum class LevelOutcome { Won, Lost };

/// One attempt at one level of the stickman game. The screen calls it at each turn of the choreography:
///
///     checkMovePoint -> finishStep for each step -> arrive -> settle -> checkGameOver
class StickmanPuzzle {
public:
    /// A map that cannot be played gives an empty board, on which nothing ever happens.
    StickmanPuzzle(int level, const MapData& map);

    /// The level that this board was built for, and that its outcome belongs to.
    int level() const { return level_; }
    const StickmanBoard& board() const { return board_; }
    MapPos posRoleNow() const { return posRoleNow_; }
    double roleFight() const { return roleFight_; }
    WeaponImgNum weapon() const { return weapon_; }
    int allEnemyCount() const { return allEnemyCount_; }

    bool isGuideLevel() const;
    /// The tutorial's step, from 1. It limits the lines only on a guide level.
    int guideStep() const { return guideStep_; }
    void setGuideStep(int step) { guideStep_ = step; }

    /// Erases the first of a swipe's lines that may be erased. Silently does nothing once the level is decided.
    SwipeResult checkMovePoint(std::span<const LineData> selected);
    void finishStep(const WalkStep& step);
    /// Ends a walk and marks the box as resolved. Nothing when it held nothing, or was resolved before.
    std::optional<Encounter> arrive();
    /// Applies an encounter: a weapon or trap at once, a fight when its animation has ended.
    /// The power changes now; the count is for showing it.
    NumberCount settle(const Encounter& encounter);

    /// The outcome, once for each board: nothing while play goes on, and nothing after it was given or skipped.
    std::optional<LevelOutcome> checkGameOver();
    /// Makes a skip the board's outcome. False when the level is decided already.
    [[nodiscard]] bool beginSkip();
    /// The advert or the request of a skip has failed: play goes on.
    void cancelSkip() { skipping_ = false; }

private:
    bool isDecided() const;
    std::optional<LineData> getWillDelLine(std::span<const LineData> selected) const;

    int level_;
    StickmanBoard board_;
    MapPos posRoleNow_{3, 3};  ///< this and the power stay as they are on an empty board
    double roleFight_ = 1;
    WeaponImgNum weapon_ = WeaponImgNum::NoWeapon;
    int allEnemyCount_ = 0;
    int guideStep_ = 1;
    bool cameLeftwards_ = false;
    bool outcomeGiven_ = false;
    bool skipping_ = false;
};

}  // namespace kingdom
