/*
 * Plays one level: swipes erase lines, the role walks to the box behind, and what it finds there
 * changes its power until the enemies or the power run out. `arrive` judges a fight by the power
 * of that moment and `settle` relies on the verdict, so an encounter must be settled once, before
 * the next arrival. Once the power is gone, an outcome given or a skip begun, no more lines are
 * erased.
 */
#include "game/gameStickman/rules/puzzle.h"

#include <utility>

#include "game/gameStickman/rules/tutorial.h"

namespace kingdom {

StickmanPuzzle::StickmanPuzzle(int level, const MapData& map) : level_(level), board_(map) {
    for (const MapBoxData& box : board_.boxes()) {
        if (box.data.kind() == BoxKind::Enemy) ++allEnemyCount_;
        if (box.data.type != MapBoxType::Role) continue;
        posRoleNow_ = box.pos;
        roleFight_ = box.data.value;
    }
}

bool StickmanPuzzle::isGuideLevel() const {
    return level_ <= kMustGuideLevMax;
}

bool StickmanPuzzle::isDecided() const {
    return roleFight_ <= 0 || outcomeGiven_ || skipping_;
}

SwipeResult StickmanPuzzle::checkMovePoint(std::span<const LineData> selected) {
    if (selected.empty() || isDecided()) return {};
    const auto line = getWillDelLine(selected);
    if (!line) return {.refused = true};
    // Erased first, so that the path is searched on the board with the opening in it.
    board_.delLine(*line);
    return {.erased = line, .path = board_.findPath(posRoleNow_, getAdjoinLine_NoCheck(*line).pos)};
}

std::optional<LineData> StickmanPuzzle::getWillDelLine(std::span<const LineData> selected) const {
    // On a guide level the first selected line decides: if it is not the required one, seen from
    // either side, the whole swipe is refused. An empty `required` equals no line, so at such a
    // step every swipe is refused.
    const auto required = getGuideMustDelLine(guideStep_);
    for (const LineData& line : selected) {
        const LineData twin = getAdjoinLine_NoCheck(line);
        if (isGuideLevel() && line != required && twin != required) return std::nullopt;
        // A side of the role's own box leads out of it, whichever way the swipe went.
        if (board_.canDelLine(line) && twin.pos != posRoleNow_) return line;
        if (board_.canDelLine(twin)) return twin;
    }
    return std::nullopt;
}

void StickmanPuzzle::finishStep(const WalkStep& step) {
    posRoleNow_ = step.posNext;
    cameLeftwards_ = step.dir == LineSide::Left;
}

std::optional<Encounter> StickmanPuzzle::arrive() {
    if (!board_.checkBoxHaveThing(posRoleNow_)) return std::nullopt;
    board_.setBoxThingGet(posRoleNow_);
    const MapCell& cell = board_.boxAt(posRoleNow_)->data;
    if (cell.kind() == BoxKind::Nothing) return std::nullopt;
    const bool wins = cell.kind() == BoxKind::Enemy && beatsEnemy(roleFight_, cell.value);
    return Encounter{posRoleNow_, cell, wins, !cameLeftwards_};
}

NumberCount StickmanPuzzle::settle(const Encounter& encounter) {
    if (encounter.roleWins) --allEnemyCount_;
    if (encounter.cell.kind() == BoxKind::Weapon) weapon_ = traitsOf(encounter.cell.type).weapon;
    const double before = std::exchange(roleFight_, powerAfter(roleFight_, encounter.cell));
    return {before, roleFight_};
}

std::optional<LevelOutcome> StickmanPuzzle::checkGameOver() {
    // `isDecided` would not do here: a power of 0 counts as decided, yet its loss has still to be
    // given out.
    if (outcomeGiven_ || skipping_ || board_.empty()) return std::nullopt;
    if (roleFight_ > 0 && allEnemyCount_ > 0) return std::nullopt;
    outcomeGiven_ = true;
    return roleFight_ > 0 ? LevelOutcome::Won : LevelOutcome::Lost;
}

bool StickmanPuzzle::beginSkip() {
    // With no enemies left there is nothing to skip: a win is only waiting to be given out, or the
    // board is empty.
    if (isDecided() || allEnemyCount_ <= 0) return false;
    skipping_ = true;
    return true;
}

}  // namespace kingdom
