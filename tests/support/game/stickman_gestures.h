#pragma once

#include "engine/geometry.h"
#include "game/gameStickman/rules/board.h"

/// What a player's finger does on the open stickman screen.
namespace kingdom {

class Driver;

/// Rests first, so that it drags the map; the release waits too, unless it is to fling.
void dragStickmanMap(Driver& driver, Vec2 offset, bool fling = false);
/// Brings the line into view if need be, and swipes over it.
void swipeStickmanLine(Driver& driver, LineData line);

}  // namespace kingdom
