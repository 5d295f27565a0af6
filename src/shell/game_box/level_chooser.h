#pragma once

#include <memory>

namespace kingdom {

class GameBoxProxy;
class Node;
class PanelUI;

/// The levels in the mini-game list, as rows or as buildings on a map. The current one raises the layout event "play".
class LevelChooser {
public:
    virtual ~LevelChooser() = default;

    /// Shows the player's progress and brings the current level into view.
    virtual void refresh() = 0;
    /// At once: to put that row at the top, or that level's building in the middle.
    virtual void scrollTo(int place) = 0;
    /// The current level's control; null while it is out of view, and when all are cleared.
    virtual Node* playButton() = 0;
};

std::unique_ptr<LevelChooser> makeLevelRows(PanelUI& stu, const GameBoxProxy& box);
std::unique_ptr<LevelChooser> makeLevelMap(PanelUI& stu, const GameBoxProxy& box);

}  // namespace kingdom
