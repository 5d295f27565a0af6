#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/gameStickman/rules/map_data.h"

namespace kingdom {

/// A box's column from the left and row from the bottom, both from 1. It may lie off the board.
struct MapPos {
    int x = 0;
    int y = 0;

    bool operator==(const MapPos&) const = default;
};

/// The board key: "2_3".
std::string changeTabPosToStrPos(MapPos pos);

/// A side of a box, and the direction that leads out through it. The number names the side's sprites.
enum class LineSide { Left = 1, Top, Right, Bottom };
inline constexpr std::array kLineSides{LineSide::Left, LineSide::Top, LineSide::Right, LineSide::Bottom};

/// One side of one box. The line between two boxes has two such records, each the other's twin.
struct LineData {
    MapPos pos;
    LineSide lineSide = LineSide::Left;

    bool operator==(const LineData&) const = default;
};

/// The twin, whether or not a box stands there.
LineData getAdjoinLine_NoCheck(LineData line);

enum class LineDelType {
    CanNotDel,  ///< the board's border
    CanDel,     ///< stands between two boxes
    HadDeled,
};

enum class LineLook { Solid, Dashed, Hidden };

struct MapBoxData {
    MapPos pos;
    std::array<LineDelType, kLineSides.size()> arrValueLine{};
    MapCell data;
    bool canWalk = false;   ///< part of the region that the role can reach
    bool thingGet = false;  ///< nothing is left to resolve
};

/// The role's move from one box into its neighbour.
struct WalkStep {
    MapPos posNow;
    MapPos posNext;
    LineSide dir = LineSide::Left;
};

/// The boxes of one level and the lines between them. At first only the role's box is open.
class StickmanBoard {
public:
    /// A map that cannot be played gives a board without boxes.
    explicit StickmanBoard(const MapData& map);

    bool empty() const { return boxes_.empty(); }
    int mapCols() const { return mapCols_; }
    int mapRows() const { return mapRows_; }

    /// Row by row from the bottom left.
    const std::vector<MapBoxData>& boxes() const { return boxes_; }
    /// The place in `boxes()` of a position on the board.
    std::size_t indexOf(MapPos pos) const;
    /// Null off the board.
    const MapBoxData* boxAt(MapPos pos) const;

    /// The twin, when a box stands there.
    std::optional<LineData> getAdjoinLine(LineData line) const;
    /// Whether this is a standing side of an open box, with another box behind it.
    bool canDelLine(LineData line) const;
    /// Every such side. A line between two open boxes comes twice.
    std::vector<LineData> getCanDelLines() const;
    /// Dashed when the line can be erased from either of its boxes.
    LineLook lookOf(LineData line) const;

    /// Erases a line for which `canDelLine` holds, and opens the box behind it.
    void delLine(LineData line);

    bool checkBoxHaveThing(MapPos pos) const;
    void setBoxThingGet(MapPos pos);

    /// A shortest way over erased lines; among equals, sides are tried in the order of `kLineSides`.
    /// Empty when there is none, or nowhere to go.
    std::vector<WalkStep> findPath(MapPos from, MapPos to) const;

private:
    bool contains(MapPos pos) const;
    LineDelType stateOf(LineData line) const;

    int mapCols_ = 0;
    int mapRows_ = 0;
    std::vector<MapBoxData> boxes_;
};

}  // namespace kingdom
