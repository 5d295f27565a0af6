#pragma once

#include <string>
#include <string_view>

namespace kingdom {
class Node;
}

namespace kingdom::tools {

/// Centres the children of `box` in cells of that size, row by row from its top left. A scroll view's inner area
/// grows to hold them and shows its start; a horizontal one is filled column by column.
void layoutBox(Node& box, float cellWidth, float cellHeight);

/// Without the control characters: line breaks, tabs, direction overrides and the like (`utf8::isControl`).
std::string filterSpecChars(std::string_view text);

}  // namespace kingdom::tools
