/*
 * Builds a new widget tree from a named layout on each call, through the current director's layout
 * library.
 */
#include "gameui/kit/studio_item.h"

#include "engine/director.h"
#include "engine/ui/layout_library.h"

namespace kingdom::StudioItem {

std::unique_ptr<Widget> create(std::string_view layoutName) {
    std::unique_ptr<Widget> box = Director::current().layouts().create(layoutName);
    if (box->name().empty()) box->setName("box");
    return box;
}

Size sizeOf(std::string_view layoutName) {
    // A whole item is built and dropped again just to be measured, so ask once for a list, not
    // once per row.
    return create(layoutName)->contentSize();
}

}  // namespace kingdom::StudioItem
