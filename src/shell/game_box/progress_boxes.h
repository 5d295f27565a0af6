#pragma once

#include <vector>

namespace kingdom {

class GameBoxProxy;
class Node;
class ScrollView;
class View;

/// The row of chests at the foot of the mini-game list, each for clearing so many levels.
class ProgressBoxes {
public:
    ProgressBoxes(View& view, ScrollView& bar, const GameBoxProxy& box);

    void refresh();
    /// Claims the chest, or says what it takes. Chests count from 1.
    void press(int id);
    void setScale(int id, float scale);

private:
    bool exists(int id) const;
    void scrollToFirstUnclaimed();
    static void tellGuide(int id);

    View& view_;
    ScrollView& bar_;
    const GameBoxProxy& box_;
    std::vector<Node*> items_;
    bool claiming_ = false;
};

}  // namespace kingdom
