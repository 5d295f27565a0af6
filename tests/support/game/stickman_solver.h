#pragma once

#include <optional>
#include <vector>

#include "game/gameStickman/rules/board.h"
#include "game/gameStickman/rules/board_geometry.h"
#include "game/gameStickman/rules/puzzle.h"

namespace kingdom {

/// The lines to erase, in order, each seen from the box that is open by then.
using StickmanMoves = std::vector<LineData>;

/// Moves that win. The search leaves out orders that rarely help, so it may miss the win of a very devious map.
std::optional<StickmanMoves> solveStickman(const MapData& map);

/// Moves that lose although none of them is fatal while there is another box to enter.
std::optional<StickmanMoves> findStickmanDeadEnd(const MapData& map);

/// Moves that lose, by walking into the first fatal box that comes within reach.
std::optional<StickmanMoves> findStickmanLoss(const MapData& map);

struct Swipe {
    Vec2 from;
    Vec2 to;
};

/// A short swipe over the middle of a line, on the content.
Swipe swipeAcross(const BoardGeometry& geometry, LineData line);

/// Takes a swipe's lines through a whole turn, as the screen does but without the waits.
std::optional<LevelOutcome> playTurn(StickmanPuzzle& puzzle, const std::vector<LineData>& selected);

}  // namespace kingdom
