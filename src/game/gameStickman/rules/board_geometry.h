#pragma once

#include "engine/geometry.h"
#include "game/gameStickman/rules/board.h"

namespace kingdom {

/// The bounds of a coordinate, both included.
struct AxisLimits {
    float low = 0;
    float high = 0;
};

/// The sizes and places of a stickman board on the scrolled content, in points. Boxes are square, and overlap
/// their neighbours by the width of the line that they share.
struct BoardGeometry {
    static constexpr float kLineWidth = 8;

    /// `visibleArea` is the scroll view's rectangle on the screen.
    BoardGeometry(int mapCols, int mapRows, Rect visibleArea);

    /// The lower-left corner of a box on the content.
    Vec2 changeMapPosToRealPos(MapPos pos) const;
    /// The cell, one step wide and high, that holds a point of the content. A border belongs to the left or lower one.
    MapPos changeRealPosToMapPos(Vec2 point) const;

    float rBoxSc = 1;  ///< enlarges a narrow board; never below 1
    float boxSize = 0;
    float step = 0;  ///< from a box's corner to its neighbour's
    Size totalSize;  ///< the board without its margins
    Vec2 corner;     ///< the board's lower-left corner on the content

    Rect rectScroll;         ///< the visible area on the screen
    Size sizeScrollInner;    ///< the content
    AxisLimits innerLimitX;  ///< where the content may lie in the visible area
    AxisLimits innerLimitY;
    AxisLimits roleLimitX;  ///< the band of the visible area for the moving role's lower-left corner
    AxisLimits roleLimitY;
};

}  // namespace kingdom
