/*
 * Turns the touches of one listener into phases, a pressed state and clicks. `follow` settles the
 * phase, then runs `handleTouch`, the touch handler and, for a release that still counts, `click`.
 * A click runs its handler and then offers the event name to the sinks from this node upwards
 * until one accepts it. Handlers may destroy the widget, so a weak pointer is checked after them.
 */
#include "engine/ui/widget.h"

#include "engine/ui/scroll_view.h"

namespace kingdom {

namespace {

bool isInScrollView(const Node& node) {
    return node.parent() && (dynamic_cast<const ScrollView*>(node.parent()) || isInScrollView(*node.parent()));
}

}  // namespace

Widget::Widget() {
    setAnchor(kAnchorCenter);
}

Widget::Widget(const Widget& other)
    : Node(other), touchEnabled_(other.touchEnabled_), swallows_(other.swallows_), eventName_(other.eventName_) {}

void Widget::onCloned(const Node&) {
    // The clone needs a listener of its own, since the callbacks hold `this`. The copy constructor
    // could not add it: from there `prepareListener` would not reach a derived override.
    if (touchEnabled_) listen();
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    setHighlighted(highlighted_ && enabled);
    // The listener stays when touch goes off; `began` then refuses new touches, and `follow` turns
    // the release of a running one into a cancel.
    if (enabled && !listener_) listen();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    // Most widgets look the same pressed, and a touch is then no change of the frame.
    if (drawsHighlight()) noteRedrawn();
}

void Widget::setSwallowTouches(bool swallows) {
    swallows_ = swallows;
    if (listener_) listener_->swallows = swallows;
}

void Widget::setEnabled(bool enabled) {
    setTouchEnabled(enabled);
    setGray(!enabled);
}

void Widget::listen() {
    TouchListener listener{
        .began =
            [this](const Touch& touch) {
                if (!touchEnabled_ || !containsWorldPoint(touch.location)) return false;
                follow(TouchPhase::Began, touch);
                return true;
            },
        .moved = [this](const Touch& touch) { follow(TouchPhase::Moved, touch); },
        .ended = [this](const Touch& touch) { follow(TouchPhase::Ended, touch); },
        .cancelled = [this](const Touch& touch) { follow(TouchPhase::Cancelled, touch); },
        .swallows = swallows_,
        // What keeps touches from a list below it keeps the wheel from it too.
        .wheel =
            [this](Vec2 location, float) {
                // Within a scroll view the wheel is let through, or a button in a list would keep
                // it from that list.
                return touchEnabled_ && swallows_ && containsWorldPoint(location) && !isInScrollView(*this);
            },
    };
    prepareListener(listener);
    listener_ = &addTouchListener(std::move(listener));
}

void Widget::follow(TouchPhase phase, const Touch& touch) {
    // A widget that shrinks while pressed must not slip from under a finger that has not moved.
    const bool stayed = phase != TouchPhase::Began && highlighted_ && touch.location == touch_.location;
    const bool inside = touchEnabled_ && (stayed || containsWorldPoint(touch.location));
    if (phase == TouchPhase::Ended && !(inside && isShown())) phase = TouchPhase::Cancelled;
    // Stored only after `stayed` has compared the new location with the previous one.
    touch_ = touch;
    setHighlighted(inside && (phase == TouchPhase::Began || phase == TouchPhase::Moved));

    const Weak<Widget> self(this);
    const bool mayClick = handleTouch(phase);
    if (self) callHandler(touchHandler_, phase);
    if (self && mayClick && phase == TouchPhase::Ended) click();
}

void Widget::click() {
    const Weak<Widget> self(this);
    callHandler(clickHandler_);
    if (self && !eventName_.empty()) raiseEvent();
}

void Widget::raiseEvent() {
    // A copy, because a sink may rename or destroy the sender while it is still reading the name.
    const std::string event = eventName_;
    for (const Node* node = this; node; node = node->parent()) {
        const auto* sink = node->attachment<LayoutEventSink>();
        if (sink && sink->handle(event, *this)) return;
    }
}

}  // namespace kingdom
