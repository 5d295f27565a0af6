#pragma once

#include <memory>
#include <string_view>

#include "base/string_tools.h"
#include "engine/scene/node.h"

/// Finds the nodes of a layout by a path of names, "box/title". Each name is looked for among the children of the
/// node before it first and then further down, so a layout may group its nodes freely.
namespace kingdom::UITools {

namespace detail {

Node* follow(const Node& root, std::string_view path);
void reportMissing(const Node& root, std::string_view path);

template <class T>
struct StandIns {
    StringMap<std::unique_ptr<T>> byPath;
};

}  // namespace detail

/// For a node that need not be there: null when there is none, or it is no `T`.
template <class T = Node>
T* findChild(const Node& root, std::string_view path) {
    return dynamic_cast<T*>(detail::follow(root, path));
}

/// For a node that the layout must hold. Should it not, that is logged and the caller gets a stand-in that is never
/// shown and lives as long as `root`.
template <class T = Node>
T& getChild(Node& root, std::string_view path) {
    if (T* found = findChild<T>(root, path)) return *found;
    std::unique_ptr<T>& standIn = root.ensureAttachment<detail::StandIns<T>>().byPath[std::string(path)];
    if (!standIn) {
        detail::reportMissing(root, path);
        standIn = std::make_unique<T>();
    }
    return *standIn;
}

}  // namespace kingdom::UITools
