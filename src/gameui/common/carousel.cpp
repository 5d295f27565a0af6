/*
 * Turns a horizontal scroll view into a carousel whose item at the scroll position is large while
 * the others are small, and works out scroll percentages. `setScaleScrollView` builds a
 * `Carousel`, which sizes the content, scrolls to the chosen item, reports it and only later hooks
 * into scroll and touch events. From then on a scroll event first rescales the items round the
 * position and may then settle, which reports the largest item and scrolls to it. Item numbers
 * start at 1.
 */
#include <cmath>
#include <utility>

#include "base/number.h"
#include "engine/scheduler.h"
#include "engine/ui/scroll_view.h"
#include "gameui/common/scroll_lists.h"

namespace kingdom::UICommon {
namespace {

// Seconds.
constexpr double kListenDelay = 0.1;  // after the first scroll
constexpr double kSnapTime = 1.1;

// `lowest` is the view's size less the content's, so it is negative when the content overflows.
// Position 0 gives 100 and `lowest` gives 0; -50 with a lowest of -200 gives 75. Equal sizes
// divide by zero, and the infinity or NaN becomes 0.
double percentOf(double position, double lowest) {
    const double percent = 100 * (1 - position / lowest);
    return std::isfinite(percent) ? percent : 0;
}

/// The view's handlers and actions own it.
class Carousel : public std::enable_shared_from_this<Carousel> {
public:
    struct Settings {
        float itemWidth;
        float maxScale;
        float minScale;
        std::function<void(int)> onFront;
        int selectIndex;
        double time;
    };

    Carousel(ScrollView& view, Settings settings) : view_(view), settings_(std::move(settings)) {
        // The items are taken once, here: children added to the view later are neither scaled nor
        // snapped to.
        for (Node* item : view.children()) items_.emplace_back(item);
    }

    void start() {
        // Must come before the scroll, whose percentage is worked out from the inner size.
        view_.setInnerSize({settings_.itemWidth * static_cast<float>(items_.size()), view_.height()});
        for (int index = 1; Node* item = itemAt(index); ++index) {
            item->setTag(index);
            item->setScale(index == settings_.selectIndex ? settings_.maxScale : settings_.minScale);
        }
        scrollToItem(settings_.selectIndex);
        // Waits out the first scroll, so that its events neither rescale items nor start a snap.
        nodeDelayCall(view_, settings_.time + kListenDelay, [self = shared_from_this()] { self->listen(); });
        report(settings_.selectIndex);
    }

private:
    Node* itemAt(int index) const {
        return index >= 1 && index <= std::ssize(items_) ? items_[index - 1].get() : nullptr;
    }

    void scrollToItem(int index) {
        const Node* item = itemAt(index);
        if (!item) return;
        // Taking off 100 gives a percentage that grows with x. With a view of 300 and five cells
        // of 100, an item at x 150 gives 150 - 100 = 50, half of the 200 that can be scrolled.
        const double percent = getScrollToPercentHorizontal(&view_, item->x() - settings_.itemWidth / 2) - 100;
        view_.scrollToPercentHorizontal(percent, settings_.time);
    }

    void report(int index) {
        if (std::exchange(reported_, index) != index) callHandler(settings_.onFront, index);
    }

    void listen() {
        followPosition();
        view_.onScroll([self = shared_from_this()](ScrollEvent event) { self->onScroll(event); });
        view_.onTouch([self = shared_from_this()](TouchPhase phase) { self->lifted_ = phase == TouchPhase::Ended; });
    }

    void onScroll(ScrollEvent event) {
        followPosition();
        // Once the touch has ended, the snap need not wait for the scrolling to run out.
        // `snapping_` keeps the snap's own scroll events from starting it again.
        if (distance_ && !snapping_ && lifted_) {
            view_.stopAllActions();
            settle();
        } else if (event == ScrollEvent::ScrollingEnded || event == ScrollEvent::AutoScrollEnded) {
            settle();
        }
    }

    /// The two items round the scroll position trade their scales over one cell.
    void followPosition() {
        const double width = settings_.itemWidth;
        const double distance = std::abs(view_.innerPosition().x);
        const int cell = toInt(std::floor((std::ceil(distance) + width) / width));
        // Until the position reaches the chosen item's cell, the scales set in `start` stand.
        if (!distance_) {
            if (cell == settings_.selectIndex) distance_ = std::ceil(distance);
            return;
        }
        if (std::exchange(distance_, distance) == distance) return;
        // With cells of 100, scales 1 and 0.6 and a distance of 130, the cell is 2 and 0.12 is
        // traded: item 2 gets 0.88 and item 3 gets 0.72.
        const double traded = (distance - (cell - 1) * width) * (settings_.maxScale - settings_.minScale) / width;
        rescale(cell, static_cast<float>(settings_.maxScale - traded));
        rescale(cell + 1, static_cast<float>(settings_.minScale + traded));
    }

    void rescale(int index, float scale) const {
        Node* item = itemAt(index);
        // A distance of 99.5 is rounded up into cell 2 and trades slightly less than nothing; both
        // scales then fall outside the range and are dropped.
        if (item && scale >= settings_.minScale && scale <= settings_.maxScale) item->setScale(scale);
    }

    std::optional<int> frontItem() const {
        std::optional<int> front;
        // An item must exceed the smallest scale to count, and on a tie the lower number wins.
        float largest = settings_.minScale;
        for (int index = 1; index <= std::ssize(items_); ++index) {
            const Node* item = itemAt(index);
            if (!item || item->scale() <= largest) continue;
            largest = item->scale();
            front = index;
        }
        return front;
    }

    void settle() {
        const std::optional<int> front = frontItem();
        if (!front) return;
        report(*front);
        if (std::exchange(snapping_, true)) return;
        scrollToItem(*front);
        nodeDelayCall(view_, kSnapTime, [self = shared_from_this()] { self->snapping_ = false; });
    }

    ScrollView& view_;
    Settings settings_;
    std::vector<Weak<Node>> items_;
    std::optional<int> reported_;
    std::optional<double> distance_;  // scrolled at the last event; none until the first item has been reached
    bool snapping_ = false;           // a snap is armed whenever none runs
    bool lifted_ = false;
};

}  // namespace

double getScrollToPercentVertical(ScrollView* view, std::optional<float> y) {
    return view ? percentOf(y.value_or(view->innerPosition().y), view->height() - view->innerSize().height) : 0;
}

double getScrollToPercentHorizontal(ScrollView* view, std::optional<float> x) {
    return view ? percentOf(x.value_or(view->innerPosition().x), view->width() - view->innerSize().width) : 0;
}

void setScaleScrollView(ScrollView* view, float itemWidth, float maxScale, float minScale,
                        std::function<void(int)> onFront, int selectIndex, double time) {
    // Written as a negation so that a NaN width is refused along with zero and negative ones; the
    // width is a divisor later.
    if (!view || !(itemWidth > 0)) return;
    std::make_shared<Carousel>(*view,
                               Carousel::Settings{itemWidth, maxScale, minScale, std::move(onFront), selectIndex, time})
        ->start();
}

}  // namespace kingdom::UICommon
