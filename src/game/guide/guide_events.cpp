/*
 * Finds a node by following a path of names down from a view's root, and lets a view scale the
 * node that the guide names. A path that leads nowhere is ignored.
 */
#include "game/guide/guide_events.h"

#include "gameui/kit/ui_tools.h"
#include "tolmmvc/view.h"

namespace kingdom {

Node* findGuideNode(const Node& root, const NodePath& path) {
    // Stays null for an empty path, so the root itself is not returned.
    Node* node = nullptr;
    for (const std::string& name : path) {
        node = UITools::findChild(node ? *node : root, name);
        if (!node) break;
    }
    return node;
}

void followGuideScale(View& view) {
    // The handler holds the view by reference, so it must not fire after the view is gone.
    view.on(upNewGuide_CommonBtnScale, [&view](const NodePath& path, float scale) {
        if (Node* node = findGuideNode(view.root(), path)) node->setScale(scale);
    });
}

}  // namespace kingdom
