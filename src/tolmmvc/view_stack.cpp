/*
 * Keeps the open views in opening order and derives from that and their styles what is drawn and
 * who is offered the back key first. A closed view moves to a second list and stays allocated
 * until `freeClosed`, so that its own code can still return. Opening and closing both work out
 * anew what is hidden.
 */
#include "tolmmvc/view_stack.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/input/touch.h"
#include "engine/scene/node.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

int zOrderOf(ViewStyle style) {
    switch (style) {
        case ViewStyle::Home: return 0;
        case ViewStyle::Screen:
        case ViewStyle::Dialog: return 1;
        case ViewStyle::Guide: return 2;
        case ViewStyle::Popup: break;
    }
    return 3;
}

/// A nameless frame, which the stack hides while the view is covered, round the root that the view may hide itself.
Node& addRoot(Node& scene, const View& view) {
    const std::string& path = view.path();
    Node& frame = scene.addChild(std::make_unique<Node>(), zOrderOf(view.style()));
    Node& root = frame.add();
    // Without a dot `rfind` gives `npos`, and adding 1 wraps to 0, so the whole path is the name;
    // "a.b" gives "b".
    root.setName(path.substr(path.rfind('.') + 1));
    root.setContentSize(Director::current().size());
    if (view.isModal()) frame.addTouchListener({.wheel = [](Vec2, float) { return true; }});
    return root;
}

}  // namespace

ViewStack::ViewStack(Node& scene) : scene_(scene) {}

ViewStack::~ViewStack() {
    for (const auto& view : open_) {
        view->retire();
        view->root().parent()->removeFromParent();
    }
    while (!open_.empty()) {
        // Taken off the list before it is destroyed, so that a search of the stack from its
        // destructor no longer meets it.
        const std::unique_ptr<View> view = std::move(open_.back());
        open_.pop_back();
    }
    freeClosed();
}

View* ViewStack::find(std::string_view path) const {
    const auto found = std::find_if(open_.begin(), open_.end(), [&](const auto& view) { return view->path() == path; });
    return found == open_.end() ? nullptr : found->get();
}

void ViewStack::push(std::string_view path, ViewStyle style, std::unique_ptr<View> view,
                     const std::function<void()>& build) {
    if (View* earlier = find(path)) close(*earlier);

    view->path_ = path;
    view->style_ = style;
    view->root_ = &addRoot(scene_, *view);
    open_.push_back(std::move(view));
    hideCovered();
    build();
}

void ViewStack::close(View& view) {
    const auto entry = std::find_if(open_.begin(), open_.end(), [&](const auto& open) { return open.get() == &view; });
    if (entry == open_.end()) return;
    // Leaves `open_` before `used` runs: a second close from there finds nothing and returns,
    // while `closed_` keeps `view` valid for the lines below.
    closed_.push_back(std::move(*entry));
    open_.erase(entry);

    hideCovered();
    view.used();
    view.retire();
    view.root().parent()->removeFromParent();
}

bool ViewStack::goBack() {
    // A copy, since `onBack` may change `open_`; a view closed on the way is still allocated, so
    // `isAlive` can be asked.
    const std::vector<View*> views = topFirst();
    return std::any_of(views.begin(), views.end(), [](View* view) { return view->isAlive() && view->onBack(); });
}

void ViewStack::freeClosed() {
    closed_.clear();
}

std::vector<View*> ViewStack::topFirst() const {
    std::vector<View*> views;
    for (auto view = open_.rbegin(); view != open_.rend(); ++view) views.push_back(view->get());
    // Stable, to keep newest first within a level: Home, Screen, Popup, Dialog in opening order
    // give Popup, Dialog, Screen, Home.
    std::stable_sort(views.begin(), views.end(),
                     [](const View* a, const View* b) { return zOrderOf(a->style()) > zOrderOf(b->style()); });
    return views;
}

void ViewStack::hideCovered() const {
    bool covered = false;
    for (const View* view : topFirst()) {
        view->root().parent()->setVisible(!covered);
        // Set after the screen's own turn, so of Dialog, Screen, Home from the top only Home is
        // hidden.
        covered = covered || view->style() == ViewStyle::Screen;
    }
}

}  // namespace kingdom
