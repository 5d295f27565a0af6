#include "game/gameStickman/rules/board_touch.h"

#include "game/gameStickman/rules/swipe.h"

namespace kingdom {
namespace {

constexpr double kMaxSwipeRest = 0.3;  // seconds from the press to the first movement
constexpr double kMaxFlingDrag = 0.5;  // seconds from the first movement to the release

/// Seconds. A rounded interval must not make 18 frames at 60 a second longer than 0.3 s.
constexpr double kRoundingSlack = 1e-5;

double secondsSince(std::uint64_t frame, FrameTime now) {
    return static_cast<double>(now.count - frame) * now.interval;
}

}  // namespace

bool BoardTouch::press(Vec2 point, FrameTime now) {
    if (!geometry_.rectScroll.contains(point)) return false;
    type_ = TouchType::Pressed;
    beginFrame_ = now.count;
    beganPos_ = point;
    innerStartPos_ = scroller_.position();
    return true;
}

void BoardTouch::move(Vec2 point, FrameTime now) {
    if (type_ == TouchType::Pressed) decideType(now);
    if (type_ == TouchType::ScrollMap) scroller_.moveTo(innerStartPos_ + (point - beganPos_));
    if (type_ == TouchType::MoveRole) {
        addSlidePoint(point);
        erasePos_ = point;
    }
}

std::vector<LineData> BoardTouch::release(Vec2 point, FrameTime now) {
    const TouchType type = type_;
    cancel();
    if (type == TouchType::MoveRole) return finishSwipe(point);
    if (type == TouchType::ScrollMap) finishDrag(point, now);
    return {};
}

void BoardTouch::cancel() {
    scroller_.stopFling();
    type_ = TouchType::Invalid;
    erasePos_.reset();
}

void BoardTouch::decideType(FrameTime now) {
    if (secondsSince(beginFrame_, now) > kMaxSwipeRest + kRoundingSlack) {
        type_ = TouchType::ScrollMap;
        startMoveFrame_ = now.count;
        scroller_.stopFling();
    } else {
        type_ = TouchType::MoveRole;
        slideMovePoints_.assign(1, beganPos_);
    }
}

void BoardTouch::addSlidePoint(Vec2 point) {
    if (geometry_.rectScroll.contains(point)) slideMovePoints_.push_back(point);
}

std::vector<LineData> BoardTouch::finishSwipe(Vec2 point) {
    addSlidePoint(point);
    const Vec2 contentOrigin = geometry_.rectScroll.origin() + scroller_.position();
    for (Vec2& slid : slideMovePoints_) slid = slid - contentOrigin;
    return selectLines(geometry_, slideMovePoints_);
}

void BoardTouch::finishDrag(Vec2 point, FrameTime now) {
    const double seconds = secondsSince(startMoveFrame_, now);
    if (seconds <= 0 || seconds > kMaxFlingDrag + kRoundingSlack) return;
    scroller_.startFling((point - beganPos_) * static_cast<float>(1 / seconds), now.interval);
}

}  // namespace kingdom
