/*
 * Keeps a row of buttons and their pages in step with one selected position. A button and its page
 * share an index in two parallel vectors, so both must grow and be cleared together. A tap is
 * turned into a position and goes through cut, as a selection by code does.
 */
#include "gameui/kit/tab_fm.h"

#include <algorithm>

namespace kingdom {

namespace {

void showLook(const Widget& button, bool selected) {
    if (Node* on = button.childByName("on")) on->setVisible(selected);
    if (Node* off = button.childByName("off")) off->setVisible(!selected);
}

}  // namespace

void TabFM::addBtn(Widget& button, Node* page) {
    btns_.emplace_back(&button);
    pages_.emplace_back(page);
    button.setTouchEnabled(true);
    button.onClick(whileAlive(*this, [this, &button] { onTap(button); }));
}

void TabFM::clear() {
    btns_.clear();
    pages_.clear();
    current_ = 0;
}

void TabFM::onTap(const Widget& button) {
    // The button at index 2 gives position 3. One that is no longer listed, as after clear, gives
    // size + 1, which cut turns away.
    const int position = static_cast<int>(std::find(btns_.begin(), btns_.end(), &button) - btns_.begin()) + 1;
    if (position != current_) cut(position);
}

void TabFM::cut(int position) {
    if (position < 1 || position > static_cast<int>(btns_.size())) return;
    current_ = position;
    const std::size_t selected = position - 1;
    // If the selected tab has no page, the pages of the other tabs are all hidden.
    for (std::size_t index = 0; index < btns_.size(); ++index) {
        if (btns_[index]) showLook(*btns_[index], index == selected);
        // Several tabs may share a page.
        if (pages_[index]) pages_[index]->setVisible(pages_[index] == pages_[selected].get());
    }
    // Comes last so that the handler finds current() and the pages already switched.
    callHandler(cutHandler_, position);
}

}  // namespace kingdom
