/*
 * Walks a path of names down the node tree and logs the paths that getChild finds no fitting node
 * for.
 */
#include "gameui/kit/ui_tools.h"

#include "base/log.h"

namespace kingdom::UITools::detail {

Node* follow(const Node& root, std::string_view path) {
    const std::size_t slash = path.find('/');
    // Without a slash the whole path is one name. The first match is final: if the rest of the
    // path is missing below it, no other node of that name is tried.
    Node* first = root.findDescendant(path.substr(0, slash));
    return first && slash != std::string_view::npos ? follow(*first, path.substr(slash + 1)) : first;
}

void reportMissing(const Node& root, std::string_view path) {
    logMissing("layout node \"{}\" below \"{}\" {}", path, root.path(),
               follow(root, path) ? "is of another type than the code expects" : "is missing");
}

}  // namespace kingdom::UITools::detail
