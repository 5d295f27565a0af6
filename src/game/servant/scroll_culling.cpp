/*
 * Shows or hides the marked items of each watched view by comparing their reach with the visible
 * height.
 */
#include "game/servant/scroll_culling.h"

#include "engine/ui/scroll_view.h"

namespace kingdom {

namespace {

void doCheckScroll(ScrollView& view) {
    const float offset = view.innerPosition().y;
    for (std::size_t index = 0; index < view.childCount(); ++index) {
        Node& item = view.childAt(index);
        const CullExtent* extent = item.attachment<CullExtent>();
        if (!extent) continue;
        const float y = item.y() + offset;
        // Touching an edge counts as visible: with `mRh1` 50, an item at -50 still shows, and one
        // at -51 is hidden.
        item.setVisible(y + extent->mRh1 >= 0 && y - extent->mRh2 <= view.height());
    }
}

}  // namespace

void ScrollCulling::pushCheckScroll(int key, ScrollView& view) {
    views_[key] = &view;
}

void ScrollCulling::pageCheckScroll() const {
    for (const auto& [key, view] : views_) {
        if (view) doCheckScroll(*view.get());
    }
}

}  // namespace kingdom
