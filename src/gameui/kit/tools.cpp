/*
 * Arranges the children of a node in a grid and filters text, without keeping any state.
 */
#include "gameui/kit/tools.h"

#include <algorithm>

#include "base/number.h"
#include "base/utf8.h"
#include "engine/ui/list_view.h"

namespace kingdom::tools {

void layoutBox(Node& box, float cellWidth, float cellHeight) {
    if (auto* list = dynamic_cast<ListView*>(&box)) list->placeItemsByHand();
    auto* view = dynamic_cast<ScrollView*>(&box);
    const bool byColumns = view && view->direction() == ScrollDirection::Horizontal;
    const int count = static_cast<int>(box.childCount());
    // At least 1, so that an empty box or one narrower than a cell does not lead to a division by
    // zero below. A box 300 wide with cells 100 wide takes 3 per line, and 7 children then need (7
    // + 3 - 1) / 3 = 3 lines.
    const int perLine =
        std::max(1, std::min(count, toInt(byColumns ? box.height() / cellHeight : box.width() / cellWidth)));
    const int lines = (count + perLine - 1) / perLine;

    if (view) {
        view->setInnerSize(byColumns ? Size(static_cast<float>(lines) * cellWidth, 0)
                                     : Size(0, static_cast<float>(lines) * cellHeight));
        // A view 300 high with an inner area of 500 scrolls to -200, which brings the top of that
        // area into sight.
        view->scrollTo({0, view->height() - view->innerSize().height}, 0);
    }
    const float top = view ? view->innerSize().height : box.height();
    for (int index = 0; index < count; ++index) {
        const Vec2 cell = byColumns ? Vec2(index / perLine, index % perLine) : Vec2(index % perLine, index / perLine);
        // Heights count upwards, so rows are subtracted from the top. With top at 400, cells of
        // 100 by 100 and 3 per row, index 4 is cell (1, 1), centred at (150, 250).
        const Vec2 center((cell.x + 0.5f) * cellWidth, top - (cell.y + 0.5f) * cellHeight);
        Node& child = box.childAt(index);
        // Moves the child by the gap between the two centres, so its anchor and scale need no
        // separate handling.
        child.setPosition(child.position() + center - child.boundingBox().center());
    }
}

std::string filterSpecChars(std::string_view text) {
    return utf8::without(text, utf8::isControl);
}

}  // namespace kingdom::tools
