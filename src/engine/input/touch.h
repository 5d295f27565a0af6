#pragma once

#include <cmath>
#include <functional>

#include "engine/geometry.h"

namespace kingdom {

/// One finger or the left mouse button, in world coordinates.
struct Touch {
    Vec2 location;
    Vec2 previous;  ///< at the event before
    Vec2 start;
    /// Another control has taken it over, as a scroll view takes a drag. Such a touch counts as moved, however short
    /// its path was when it was taken.
    bool taken = false;

    Vec2 delta() const { return location - previous; }
    /// Whether it may still be a tap: not taken, and less than `slack` points from its start along either axis.
    bool staysWithin(float slack) const {
        const Vec2 moved = location - start;
        return !taken && std::abs(moved.x) < slack && std::abs(moved.y) < slack;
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
