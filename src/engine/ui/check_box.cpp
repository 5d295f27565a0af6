/*
 * Flips the tick on a tap, tells the handlers, and draws the mark over the box.
 */
#include "engine/ui/check_box.h"

namespace kingdom {

void CheckBox::click() {
    setSelected(!selected_);
    const Weak<CheckBox> self(this);
    callHandler(changeHandler_, selected_);
    if (self) ImageView::click();
}

void CheckBox::draw(DrawList& list, const DrawState& state) {
    ImageView::draw(list, state);
    if (!selected_) return;
    // The mark grows with the box: a picture 40 wide shown 80 wide doubles it.
    const Size size = mark_.size() * (frame() ? width() / frame().region.width : 1);
    drawPicture(list, state, mark_, {contentSize().center() - size.center(), size}, std::nullopt);
}

}  // namespace kingdom
