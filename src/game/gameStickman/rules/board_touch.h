#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/gameStickman/rules/board.h"
#include "game/gameStickman/rules/board_geometry.h"
#include "game/gameStickman/rules/map_scroller.h"

namespace kingdom {

/// Gestures are timed in drawn frames, so that a stall cannot turn a swipe into a drag.
struct FrameTime {
    std::uint64_t count = 0;
    double interval = 0;  ///< seconds a frame
};

/// One finger on the stickman board. A touch that moves at once is an erasing swipe; one that rests first drags the
/// map, and flings it when the drag is short. Points are on the screen. Each built board gets a new one.
class BoardTouch {
public:
    explicit BoardTouch(const BoardGeometry& geometry) : geometry_(geometry), scroller_(geometry) {}

    const BoardGeometry& geometry() const { return geometry_; }
    MapScroller& scroller() { return scroller_; }
    const MapScroller& scroller() const { return scroller_; }

    /// Refuses a point outside the visible area. While the role moves, the screen refuses the touch itself.
    [[nodiscard]] bool press(Vec2 point, FrameTime now);
    void move(Vec2 point, FrameTime now);
    /// The lines that the touch selected, for `StickmanPuzzle::checkMovePoint`; none unless it was a swipe.
    std::vector<LineData> release(Vec2 point, FrameTime now);
    void cancel();

    /// Where the eraser pointer is shown; nothing while it is hidden.
    std::optional<Vec2> erasePos() const { return erasePos_; }

private:
    enum class TouchType { Invalid, Pressed, MoveRole, ScrollMap };

    void decideType(FrameTime now);
    void addSlidePoint(Vec2 point);
    std::vector<LineData> finishSwipe(Vec2 point);
    void finishDrag(Vec2 point, FrameTime now);

    BoardGeometry geometry_;
    MapScroller scroller_;
    TouchType type_ = TouchType::Invalid;
    std::uint64_t beginFrame_ = 0;
    std::uint64_t startMoveFrame_ = 0;
    Vec2 beganPos_;
    Vec2 innerStartPos_;
    std::vector<Vec2> slideMovePoints_;
    std::optional<Vec2> erasePos_;
};

}  // namespace kingdom
