#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/geometry.h"

namespace kingdom {

/// One finger or the left mouse button, in world coordinates.
struct Touch {
    Vec2 location;
    Vec2 previous;  ///< at the event before
    Vec2 start;
    /// The farthest it has been from its start along each axis, in points.
    Vec2 reach;
    /// A control has taken it over, as a scroll view takes a drag.
    bool taken = false;

    Vec2 delta() const { return location - previous; }
    void moveTo(Vec2 to) {
        previous = std::exchange(location, to);
        reach = {std::max(reach.x, std::abs(to.x - start.x)), std::max(reach.y, std::abs(to.y - start.y))};
    }
    /// Whether it may still be a tap: it is less than `slack` points from its start along either axis. One that was
    /// taken over must never have gone that far, for then whatever took it has really scrolled; a control that lost
    /// it asks at its end (`Input::followToEnd`), since when taken it has seldom gone far yet.
    bool staysWithin(float slack) const {
        const Vec2 moved = location - start;
        const bool near = std::abs(moved.x) < slack && std::abs(moved.y) < slack;
        return near && (!taken || (reach.x < slack && reach.y < slack));
    }
};

/// What a node does with touches; see `Node::addTouchListener`. Every handler is optional.
/// A new touch is offered to the listeners of all shown nodes, the one drawn last first, wherever it lands:
/// only a parent's clipping keeps it from them.
struct TouchListener {
    /// True claims the touch, and only then do the other handlers hear of it. Without it every touch is claimed.
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
    /// A claimed touch is not offered to the listeners below.
    bool swallows = true;
    /// Is offered a touch even after a descendant has swallowed it, as a scroll view needs.
    bool watchesDescendants = false;
    /// A turn of the wheel at `location`, in notches, positive away from the user. True ends its dispatch.
    /// Without this handler, a listener that swallows every touch swallows the wheel too.
    std::function<bool(Vec2 location, float notches)> wheel;
};

}  // namespace kingdom
