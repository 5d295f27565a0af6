#pragma once

#include <functional>
#include <memory>

#include "catalog/things.h"
#include "engine/scene/node.h"

namespace kingdom {

class Widget;

/// The icon of an item or any other reward. Its origin is its centre and it has no content size.
/// Its children are "bg" (the slot, coloured by quality), "icon", "bgVal" (the plate under the count) and "txt" (the
/// count, unless that is 0).
class ThingIcon : public Node {
public:
    /// `withEffect` sends sparks round it.
    explicit ThingIcon(Thing thing, bool withEffect = false);
    /// A thing that the tables do not know gets the default picture.
    explicit ThingIcon(const Reward& reward, bool withEffect = false);

    const Thing& thing() const { return thing_; }
    /// Unscaled.
    static constexpr Size getIconSize() { return {108, 108}; }

    /// Sends the light "frame" round it.
    void addFrameEffect();

    /// It starts without touch.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    /// Both switch touch on. After `pickShow` a tap opens the thing's tip.
    void onClick(std::function<void()> handler);
    void pickShow();

protected:
    /// It draws nothing itself: its parts are its children, which the frame's record follows.
    bool drawsAsRecorded() const override { return isExactly<ThingIcon>(); }

private:
    Thing thing_;
    Widget* touchArea_;
};

}  // namespace kingdom
