/*
 * Snaps a horizontal scroll view to whole pages. `page_` is the target: `scrollToPage` sets it
 * before travelling, and `arrange` fits it to the pages there are and puts the inner area back on
 * it when no drag or scroll is under way. Calls to `inner()` come first, as they run a pending
 * arrangement that may change `page_`.
 */
#include "engine/ui/page_view.h"

#include <algorithm>
#include <cmath>

namespace kingdom {

namespace {

constexpr double kSettleSeconds = 0.35;
/// A drag turns the page once it has covered this share of the width, or ends at this speed in points a second.
constexpr float kTurnShare = 0.3f;
constexpr float kFlickSpeed = 400;

}  // namespace

PageView::PageView() {
    setDirection(ScrollDirection::Horizontal);
    setBounceEnabled(true);
    setWheelEnabled(false);
}

std::size_t PageView::existingPage(std::size_t index) const {
    // With no pages this gives 0, since the 1 keeps the unsigned subtraction from wrapping round.
    return std::min(index, std::max<std::size_t>(pageCount(), 1) - 1);
}

std::size_t PageView::currentPageIndex() {
    inner();
    return page_;
}

bool PageView::isResting() {
    return innerPosition() == positionOf(page_) && !isDragging();
}

void PageView::scrollToPage(std::size_t index, double seconds) {
    inner();
    page_ = existingPage(index);
    travelTo(positionOf(page_), seconds);
}

void PageView::arrange() {
    for (std::size_t index = 0; index < pageCount(); ++index) {
        Node& page = childAt(index);
        page.setContentSize(contentSize());
        page.setPosition(Vec2(width() * page.anchor().x, height() * page.anchor().y) - positionOf(index));
    }
    setInnerSize({static_cast<float>(pageCount()) * width(), height()});
    page_ = existingPage(page_);
    if (!isDragging() && !isAutoScrolling()) inner().setPosition(positionOf(page_));
}

void PageView::release(Vec2 velocity) {
    const float at = width() > 0 ? -innerPosition().x / width() : 0;
    const bool flicked = std::abs(velocity.x) > kFlickSpeed;
    const bool forwards = flicked ? velocity.x < 0 : at > static_cast<float>(page_);
    const float needed = flicked ? 0 : kTurnShare;
    // From page 1, a slow drag to 1.4 gives ceil(1.1) = 2, while one to 1.2 gives ceil(0.9) = 1
    // and falls back.
    const float page = forwards ? std::ceil(at - needed) : std::floor(at + needed);
    // Held at 0 before the cast, as a negative float has no unsigned counterpart.
    scrollToPage(static_cast<std::size_t>(std::max(0.0f, page)), kSettleSeconds);
}

}  // namespace kingdom
