#pragma once

#include <map>

#include "base/weak.h"

namespace kingdom {

class ScrollView;

/// Attached to an item of a watched view: how far it reaches from its position.
struct CullExtent {
    float mRh1 = 0;  ///< upwards
    float mRh2 = 0;  ///< downwards
};

/// Hides the items of vertical scroll views while they are wholly out of view.
class ScrollCulling {
public:
    /// Watches the view, in place of an earlier one with that key.
    void pushCheckScroll(int key, ScrollView& view);
    /// For every frame.
    void pageCheckScroll() const;

private:
    std::map<int, Weak<ScrollView>> views_;
};

}  // namespace kingdom
