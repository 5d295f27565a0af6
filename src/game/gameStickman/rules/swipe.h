#pragma once

#include <span>
#include <vector>

#include "game/gameStickman/rules/board.h"
#include "game/gameStickman/rules/board_geometry.h"

namespace kingdom {

/// The lines that a swipe selects, given its points on the content: first those it crosses, one at most for each
/// segment, then those it runs along. They may lie off the board.
std::vector<LineData> selectLines(const BoardGeometry& geometry, std::span<const Vec2> points);

}  // namespace kingdom
