#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace kingdom {

class Node;

/// A node that the player can see. The pointer is good until the next frame.
struct VisibleNode {
    Node* node = nullptr;
    Rect rect;  ///< the part of its box that is neither clipped away nor off the screen
};

/// What is on the screen under `root`, parents before their children.
std::vector<VisibleNode> visibleNodes(Node& root);

/// Whether the names in `path` ("list/row/use") lead to `node`. Names in between may be left out.
bool matchesPath(const Node& node, std::string_view path);

/// A JSON list with the path, rectangle and text of each, one to a line.
std::string describeAsJson(const std::vector<VisibleNode>& nodes);

}  // namespace kingdom
