#pragma once

#include <vector>

#include "game/gameStickman/rules/board.h"
#include "game/gameStickman/rules/board_geometry.h"

namespace kingdom {

class GameStickmanProxy;
class Node;
class PanelUI;
class StickmanFigure;

/// The scale of every figure that stands in a box.
inline constexpr float kRoleEffScale = 0.8f;

/// Draws one board on the scrolled content: its rooms, lines and things, and the ground and roof round it.
/// The nodes belong to the content, which the screen empties before the next board.
class BoardPanel {
public:
    BoardPanel(PanelUI& stu, Node& content, const GameStickmanProxy& proxy, const StickmanBoard& board,
               const BoardGeometry& geometry);

    /// Draws every line as the board now has it, and lights the open rooms.
    void resetBoxLineXu();
    /// Only hides a line that has been erased; those that it has made erasable wait for `resetBoxLineXu`.
    void hideLine(LineData line);
    bool isDrawnDashed(LineData line) const;

    /// A box's figure or picture together with its number.
    Node& nodeEnemy(MapPos pos) const { return *itemAt(pos).nodeEnemy; }
    /// Null unless the box holds an enemy.
    StickmanFigure* enemyAt(MapPos pos) const { return itemAt(pos).enemy; }

private:
    struct Side {
        Node* solid = nullptr;
        Node* dashed = nullptr;
    };
    struct Item {
        Node* room = nullptr;
        Node* nodeEnemy = nullptr;
        StickmanFigure* enemy = nullptr;
        std::array<Side, kLineSides.size()> sides;
    };

    const Item& itemAt(MapPos pos) const { return items_[board_.indexOf(pos)]; }
    const Side& sideOf(LineData line) const;
    void showLine(LineData line, LineLook look);

    Node& addRoom(MapPos pos);
    Item createItem_MapBox(const MapBoxData& data);
    Side placeSide(Node& box, LineSide side) const;
    void initBoxThing(Item& item, const MapCell& cell) const;
    void addGround(const Node& ground);
    void addRoof(const Node& end, const Node& tile);

    Node& content_;
    const GameStickmanProxy& proxy_;
    const StickmanBoard& board_;
    const BoardGeometry& geometry_;
    std::vector<Item> items_;  // in the order of the board's boxes
};

/// Centres the node that holds a box's figure and enlarges it with the board.
void placeInBox(Node& holder, const BoardGeometry& geometry);

}  // namespace kingdom
