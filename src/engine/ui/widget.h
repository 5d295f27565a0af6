#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/input/touch.h"
#include "engine/scene/node.h"

namespace kingdom {

class Widget;

/// A release outside the widget, and a touch that a scroll view takes over, count as cancelled.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Attached to a node, it hears the layout events that the controls below it raise.
struct LayoutEventSink {
    /// False passes the event on to the next sink above.
    std::function<bool(std::string_view event, Widget& sender)> handle;
};

/// A node that can take touches on its content rectangle; the base of all controls. It is anchored at its centre
/// and starts with touch off. Each handler replaces the one before it, and none is copied to a clone.
class Widget : public Node {
public:
    Widget();
    Widget(const Widget& other);

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    /// Whether its touches are kept from what lies below, as they are at first.
    void setSwallowTouches(bool swallows);
    /// Touch and the grey look together.
    void setEnabled(bool enabled);

    /// Pressed, with the finger still on it.
    bool isHighlighted() const { return highlighted_; }
    /// The touch in progress, or else the last one.
    const Touch& touch() const { return touch_; }

    /// Neither switches touch on.
    void onTouch(std::function<void(TouchPhase)> handler) { touchHandler_ = std::move(handler); }
    void onClick(std::function<void()> handler) { clickHandler_ = std::move(handler); }

    /// The layout event that a click raises; none when empty.
    const std::string& eventName() const { return eventName_; }
    void setEventName(std::string_view name) { eventName_ = name; }

    /// Does what a tap does on release.
    virtual void click();

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<Widget>(*this); }
    void onCloned(const Node& original) override;
    /// A plain widget draws nothing itself, as a plain node.
    bool drawsAsRecorded() const override { return isExactly<Widget>(); }

    /// Whether being pressed changes what it draws, as it does a button's tint or picture.
    virtual bool drawsHighlight() const { return false; }
    /// Runs ahead of the touch handler. False keeps a release from being a click.
    virtual bool handleTouch(TouchPhase /*phase*/) { return true; }
    /// Lets a kind of widget add to its listener.
    virtual void prepareListener(TouchListener& /*listener*/) {}

private:
    void listen();
    void follow(TouchPhase phase, const Touch& touch);
    void setHighlighted(bool highlighted);
    void raiseEvent();

    bool touchEnabled_ = false;
    bool swallows_ = true;
    bool highlighted_ = false;
    Touch touch_;
    TouchListener* listener_ = nullptr;
    std::function<void(TouchPhase)> touchHandler_;
    std::function<void()> clickHandler_;
    std::string eventName_;
};

/// Calls a copy of `handler`, if there is one, so that it may replace itself.
template <class... Args, class... Given>
void callHandler(const std::function<void(Args...)>& handler, Given&&... given) {
    if (handler) std::function<void(Args...)>{handler}(std::forward<Given>(given)...);
}

}  // namespace kingdom
