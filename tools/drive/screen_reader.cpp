/*
 * Flattens the live node tree into what the player can see. The walk goes from a root downwards,
 * handing on the world transform and the window that clipping has left, and yields nodes with
 * their on-screen rectangles, which the JSON writer turns into text. Path matching goes the other
 * way, from one node up through its parents.
 */
#include "drive/screen_reader.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "base/string_tools.h"
#include "base/value.h"
#include "engine/director.h"
#include "engine/scene/node.h"

namespace kingdom {
namespace {

void collect(Node& node, const Affine& parentToWorld, Rect window, std::vector<VisibleNode>& found) {
    if (!node.isVisible()) return;
    const Affine toWorld = parentToWorld * node.transform();
    const Rect box = toWorld.apply(node.contentRect());
    // A node outside the window is left out, yet its children are still walked, since they may
    // stand outside its box.
    if (window.intersects(box)) found.push_back({&node, box.isEmpty() ? box : box.intersection(window)});

    // The window is this call's own copy, so the clipping narrows it for descendants and not for
    // siblings.
    if (node.isClipping()) window = window.intersection(box);
    if (window.isEmpty()) return;
    for (Node* child : node.children()) {
        // A scroll view's children stand in its inner area.
        const Node& holder = *child->parent();
        collect(*child, &holder == &node ? toWorld : toWorld * holder.transform(), window, found);
    }
}

double rounded(float points) {
    return std::round(points * 10.0) / 10;
}

}  // namespace

std::vector<VisibleNode> visibleNodes(Node& root) {
    std::vector<VisibleNode> found;
    if (!root.isShown()) return found;
    // collect() applies the root's own transform, so the walk must start from that of its parent.
    const Affine toWorld = root.parent() ? root.parent()->worldTransform() : Affine();
    collect(root, toWorld, {Vec2(), Director::current().size()}, found);
    return found;
}

bool matchesPath(const Node& node, std::string_view path) {
    std::vector<std::string_view> names = split(path, '/');
    if (node.name() != names.back()) return false;
    // Names are used up from the last to the first: for "list/use", a "row" between the two is
    // passed over.
    for (const Node* above = &node; above && !names.empty(); above = above->parent()) {
        if (above->name() == names.back()) names.pop_back();
    }
    return names.empty();
}

std::string describeAsJson(const std::vector<VisibleNode>& nodes) {
    std::string json = "[";
    for (const auto& [node, rect] : nodes) {
        const std::string text = node->shownText();
        if (node->name().empty() && text.empty()) continue;
        Value entry = {{"path", node->path()},
                       {"rect", {rounded(rect.x), rounded(rect.y), rounded(rect.width), rounded(rect.height)}}};
        if (!text.empty()) entry["text"] = text;
        json.append(json.size() > 1 ? ",\n" : "\n").append(ValueView(entry).json());
    }
    return json + "\n]\n";
}

}  // namespace kingdom
