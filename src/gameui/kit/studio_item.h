#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/widget.h"

/// Rows, cells and other parts made from an item layout, such as "chat/chatItem_3". Reach into one with `UITools`.
namespace kingdom::StudioItem {

/// The layout's root, without a parent, named "box" unless the layout names it.
std::unique_ptr<Widget> create(std::string_view layoutName);

/// The size of one item, as a recycling list wants it.
Size sizeOf(std::string_view layoutName);

}  // namespace kingdom::StudioItem
