/*
 * Plays a finger on the stickman map. A line becomes two points on the scrolled content, the map
 * is dragged if either lies outside the visible part, and then the swipe is made.
 */
#include "support/game/stickman_gestures.h"

#include "drive/driver.h"
#include "engine/input/input.h"
#include "engine/ui/scroll_view.h"
#include "game/gameStickman/game_stickman_main_view.h"
#include "gameui/kit/ui_tools.h"
#include "services/commands/game_box_command.h"
#include "support/game/stickman_solver.h"

namespace kingdom {

void dragStickmanMap(Driver& driver, Vec2 offset, bool fling) {
    Input& input = driver.client().director().input();
    const Vec2 from{375, 700};
    input.touchBegan(from);
    driver.wait(0.4);
    input.touchMoved(from + offset);
    driver.wait(fling ? 0.1 : 0.6);
    input.touchEnded(from + offset);
}

void swipeStickmanLine(Driver& driver, LineData line) {
    auto& view = dynamic_cast<GameStickmanMainView&>(*dorv().views().find(kGameStickmanMainView.path));
    const Node& content = UITools::getChild<ScrollView>(view.root(), "ScrollView_1").inner();
    const Swipe swipe = swipeAcross(view.play().geometry(), line);
    const Rect visible = view.play().geometry().rectScroll;
    if (!visible.contains(content.toWorld(swipe.from)) || !visible.contains(content.toWorld(swipe.to))) {
        // Moves the swipe's start to the centre: a start at x 500 with the centre at 375 asks for
        // an offset of -125.
        dragStickmanMap(driver, visible.center() - content.toWorld(swipe.from));
    }
    // Converted to world points again, because the drag has moved the content.
    driver.drag(content.toWorld(swipe.from), content.toWorld(swipe.to), 0.05);
}

}  // namespace kingdom
