/*
 * Finds move lists that win or lose a stickman map, and plays turns on the real puzzle. `Position`
 * is a light model of a game that is copied at each branch: the search for a win tries the
 * branches in depth and remembers the regions it has seen, while the search for a loss plays
 * random games. Both extend a position by entering one of its `choices` until it is decided.
 */
#include "support/game/stickman_solver.h"

#include <algorithm>
#include <unordered_map>

#include "base/random.h"

namespace kingdom {
namespace {

constexpr int kLossTries = 200;

/// A game in progress. The role can walk anywhere in the open region, so its place does not matter.
class Position {
public:
    // Keeps a pointer to the puzzle's board, which its copies share, so `start` must outlive them
    // all. An empty board opens nothing and has no choices, and `won` stays false for it.
    explicit Position(const StickmanPuzzle& start)
        : board_(&start.board()), power_(start.roleFight()), enemies_(start.allEnemyCount()) {
        reached_.resize(board_->boxes().size());
        open_ = reached_;
        if (!board_->empty()) open(start.posRoleNow());
    }

    bool won() const { return enemies_ == 0 && !lost() && !board_->empty(); }
    bool lost() const { return power_ <= 0; }
    double power() const { return power_; }
    const std::vector<bool>& openBoxes() const { return open_; }
    const StickmanMoves& moves() const { return moves_; }
    /// One line into each closed box beside the open region.
    const StickmanMoves& choices() const { return choices_; }

    const MapCell& behind(LineData line) const { return board_->boxAt(getAdjoinLine_NoCheck(line).pos)->data; }
    bool isFatal(LineData line) const { return powerAfter(power_, behind(line)) <= 0; }

    // Takes the line by value, since `enterAll` passes an element of `choices_`, which the erasure
    // below shifts. The power is settled first, so that an enemy counts as beaten only if the role
    // survives it.
    void enter(LineData line) {
        power_ = powerAfter(power_, behind(line));
        if (behind(line).kind() == BoxKind::Enemy && !lost()) --enemies_;
        moves_.push_back(line);
        std::erase(choices_, line);
        open(getAdjoinLine_NoCheck(line).pos);
    }

    /// Enters harmless boxes of the wanted sort while there are any; false when there was none.
    bool enterAll(bool (*wanted)(const MapCell&)) {
        // Starts over after each entry, because entering a box changes `choices_` and may bring
        // further wanted boxes within reach.
        const std::size_t before = moves_.size();
        while (!won()) {
            const auto next = std::find_if(choices_.begin(), choices_.end(),
                                           [&](LineData line) { return wanted(behind(line)) && !isFatal(line); });
            if (next == choices_.end()) break;
            enter(*next);
        }
        return moves_.size() > before;
    }

private:
    // `reached_` covers the open boxes and those already offered, so a closed box that touches two
    // open ones gets a single line, from whichever was opened first.
    void open(MapPos pos) {
        open_[board_->indexOf(pos)] = reached_[board_->indexOf(pos)] = true;
        for (LineSide side : kLineSides) {
            const auto twin = board_->getAdjoinLine({pos, side});
            if (!twin || reached_[board_->indexOf(twin->pos)]) continue;
            reached_[board_->indexOf(twin->pos)] = true;
            choices_.push_back({pos, side});
        }
    }

    const StickmanBoard* board_;
    double power_;
    int enemies_;
    std::vector<bool> open_;
    std::vector<bool> reached_;
    StickmanMoves moves_;
    StickmanMoves choices_;
};

bool isEmpty(const MapCell& cell) {
    return cell.kind() == BoxKind::Nothing;
}

// Traps are left out even if they add, so that `search` weighs them as a choice instead of
// gathering them greedily.
bool onlyAdds(const MapCell& cell) {
    return cell.kind() != BoxKind::Trap && traitsOf(cell.type).change == PowerChange::Add;
}

/// The greatest power with which each region has been searched. Less power in the same region cannot do better.
using Searched = std::unordered_map<std::vector<bool>, double>;

std::optional<StickmanMoves> search(Position position, Searched& searched) {
    position.enterAll(isEmpty);
    if (position.won()) return position.moves();
    // A region not seen before starts at 0, which any living position exceeds. After a search with
    // power 12, arriving with 9 or 12 gives up, and arriving with 15 searches again.
    double& best = searched[position.openBoxes()];
    if (position.power() <= best) return std::nullopt;
    best = position.power();

    // Plain gains are best taken before anything else, except before a division.
    Position gathered = position;
    const bool gains = gathered.enterAll(onlyAdds);
    if (gains) {
        if (auto moves = search(gathered, searched)) return moves;
    }
    for (PowerChange change : {PowerChange::Multiply, PowerChange::Add, PowerChange::Divide}) {
        // Once gains were gathered, the call above has tried everything that follows them. What
        // remains is to divide before gathering: 10 halved and then raised by 6 is 11, but raised
        // first it is 8.
        if (gains && change != PowerChange::Divide) continue;
        for (LineData line : position.choices()) {
            if (traitsOf(position.behind(line).type).change != change || position.isFatal(line)) continue;
            Position next = position;
            next.enter(line);
            if (auto moves = search(next, searched)) return moves;
        }
    }
    return std::nullopt;
}

/// Plays at random until a game is lost, entering a box that is or is not fatal whenever there is one.
std::optional<StickmanMoves> loseAtRandom(const MapData& map, bool seekFatal) {
    // One generator serves all tries, so that they differ from each other while a map gives the
    // same result in each run. No result means that these tries found no loss, not that there is
    // none.
    const StickmanPuzzle start(0, map);
    Random random(1);
    for (int attempt = 0; attempt < kLossTries; ++attempt) {
        Position position(start);
        while (!position.won() && !position.choices().empty()) {
            StickmanMoves lines = position.choices();
            // Keeps the sort that is sought, and falls back to all choices when none is left. With
            // `seekFatal` false, a fatal box is thus entered only when every choice is fatal.
            std::erase_if(lines, [&](LineData line) { return position.isFatal(line) != seekFatal; });
            if (lines.empty()) lines = position.choices();
            position.enter(lines[random.between(0, static_cast<int>(lines.size()) - 1)]);
            if (position.lost()) return position.moves();
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<StickmanMoves> solveStickman(const MapData& map) {
    const StickmanPuzzle start(0, map);
    Searched searched;
    return search(Position(start), searched);
}

std::optional<StickmanMoves> findStickmanDeadEnd(const MapData& map) {
    return loseAtRandom(map, false);
}

std::optional<StickmanMoves> findStickmanLoss(const MapData& map) {
    return loseAtRandom(map, true);
}

Swipe swipeAcross(const BoardGeometry& geometry, LineData line) {
    const Vec2 half{geometry.step / 2, geometry.step / 2};
    const Vec2 from = geometry.changeMapPosToRealPos(line.pos) + half;
    const Vec2 way = geometry.changeMapPosToRealPos(getAdjoinLine_NoCheck(line).pos) + half - from;
    // Stays within the middle half of the way between the two boxes' centres: with 100 between
    // them it runs from 25 to 75, over the line at 50.
    return {from + way * 0.25f, from + way * 0.75f};
}

// A swipe that gives no path ends here, before anything is walked or settled. Otherwise the walk
// is finished first, then the encounter is settled, and the outcome is read last.
std::optional<LevelOutcome> playTurn(StickmanPuzzle& puzzle, const std::vector<LineData>& selected) {
    const SwipeResult result = puzzle.checkMovePoint(selected);
    if (result.path.empty()) return std::nullopt;
    for (const WalkStep& step : result.path) puzzle.finishStep(step);
    if (const auto encounter = puzzle.arrive()) puzzle.settle(*encounter);
    return puzzle.checkGameOver();
}

}  // namespace kingdom
