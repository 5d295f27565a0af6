#pragma once

#include <functional>

#include "engine/geometry.h"

namespace kingdom {

/// One finger or the left mouse button, in world coordinates.
struct Touch {
    Vec2 location;
    Vec2 previous;  ///< at the event before
    Vec2 start;

    Vec2 delta() const { return location - previous; }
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
