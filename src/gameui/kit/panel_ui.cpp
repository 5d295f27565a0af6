/*
 * Fills a panel of the screen's size with a named layout and passes events to handlers by name.
 * Events from controls come in through the LayoutEventSink, those raised in code through
 * fireEvent, and both end in dispatch.
 */
#include "gameui/kit/panel_ui.h"

#include "engine/director.h"
#include "engine/ui/layout_library.h"

namespace kingdom {

namespace {

// Searches depth first, a node before its children, so the first match in tree order is the
// sender.
Widget* controlOf(Node& node, std::string_view event) {
    auto* widget = dynamic_cast<Widget*>(&node);
    if (widget && widget->eventName() == event) return widget;
    for (Node* child : node.children()) {
        if (Widget* found = controlOf(*child, event)) return found;
    }
    return nullptr;
}

}  // namespace

PanelUI::PanelUI(std::string_view layoutName, bool blocksTouches)
    : Layout(Director::current().size()),
      layoutName_(layoutName),
      body_(addChild(Director::current().layouts().create(layoutName))) {
    setCascadeOpacity(true);
    setTouchEnabled(blocksTouches);
    attach<LayoutEventSink>().handle = [this](std::string_view event, Widget& sender) {
        return dispatch(event, sender);
    };
}

void PanelUI::addEvent(std::string_view event, std::function<void()> handler) {
    addEvent(event, [handler = std::move(handler)](Widget&) { callHandler(handler); });
}

void PanelUI::addEvent(std::string_view event, std::function<void(Widget&)> handler) {
    // A second handler for the same event takes the place of the first.
    handlers_.insert_or_assign(std::string(event), std::move(handler));
}

bool PanelUI::fireEvent(std::string_view event) {
    Widget* control = controlOf(*this, event);
    // When no control carries the event, the panel itself is the sender.
    return dispatch(event, control ? *control : *this);
}

bool PanelUI::dispatch(std::string_view event, Widget& sender) {
    const auto found = handlers_.find(event);
    if (found == handlers_.end()) return false;
    callHandler(found->second, sender);
    return true;
}

}  // namespace kingdom
