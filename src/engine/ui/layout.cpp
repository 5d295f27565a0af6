/*
 * Draws the background colour first and the picture over it, both across the content rectangle; a
 * colour with zero alpha adds no rectangle.
 */
#include "engine/ui/layout.h"

#include "engine/render/draw_list.h"

namespace kingdom {

void Layout::setBackgroundImage(std::string_view path, CapInsets insets) {
    background_ = loadPicture(path);
    capInsets_ = insets;
    noteRepainted();
}

void Layout::draw(DrawList& list, const DrawState& state) {
    if (backgroundColor_.a > 0) list.addRect(state, contentRect(), backgroundColor_);
    drawPicture(list, state, background_, contentRect(), capInsets_);
}

}  // namespace kingdom
