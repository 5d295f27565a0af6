/*
 * Moves the board's content on two axes, each with its own limits, fling and band in which the
 * role is kept. A drag or a centring jumps to a clamped position. A fling is started once and then
 * needs `autoScrollMove` for each frame until both directions are 0, while following needs
 * `checkMapMove` for each frame. The axes share only the slowing, which is set when a fling
 * starts.
 */
#include "game/gameStickman/rules/map_scroller.h"

#include <algorithm>
#include <cmath>

namespace kingdom {
namespace {

constexpr double kFlingSpeed = 5;     // points in the first frame
constexpr double kSpeedSubTimes = 2;  // each frame's step is shorter by this many frame intervals

}  // namespace

MapScroller::MapScroller(const BoardGeometry& geometry)
    : x_{geometry.innerLimitX, geometry.roleLimitX, geometry.rectScroll.size().width / 2},
      y_{geometry.innerLimitY, geometry.roleLimitY, geometry.rectScroll.size().height / 2} {}

void MapScroller::moveTo(Vec2 position) {
    x_.moveTo(position.x);
    y_.moveTo(position.y);
}

void MapScroller::changeRoleShowInMid(Vec2 role) {
    moveTo({x_.middle - role.x, y_.middle - role.y});
}

void MapScroller::startFling(Vec2 speed, double frameInterval) {
    // At 60 frames a second this is 1/30 of a point, so a fling that starts at 5 points a frame
    // runs out after about 150 frames at the latest.
    slowing_ = frameInterval * kSpeedSubTimes;
    x_.startFling(speed.x);
    y_.startFling(speed.y);
}

void MapScroller::stopFling() {
    x_.direction = y_.direction = 0;
}

void MapScroller::autoScrollMove() {
    x_.flingStep(slowing_);
    y_.flingStep(slowing_);
}

void MapScroller::checkMapMove(Vec2 role) {
    x_.follow(role.x);
    y_.follow(role.y);
}

void MapScroller::Axis::moveTo(float target) {
    position = std::clamp(target, limits.low, limits.high);
}

void MapScroller::Axis::startFling(float speed) {
    const float range = limits.high - limits.low;
    if (range == 0) {
        direction = 0;
        return;
    }
    // A speed of 0 counts as negative, and so makes one step to the left or down.
    direction = speed > 0 ? 1 : -1;
    nowSpeed = kFlingSpeed;
    distanceLeft = std::min(std::abs(speed), range);
}

void MapScroller::Axis::flingStep(double slowing) {
    if (direction == 0) return;
    moveTo(static_cast<float>(position + direction * nowSpeed));
    distanceLeft -= nowSpeed;
    nowSpeed -= slowing;
    // Tested after the move, so a fling can leave a limit that it rests on, while one that pushes
    // outwards ends after a single step.
    if (nowSpeed <= 0 || distanceLeft <= 0 || position <= limits.low || position >= limits.high) direction = 0;
}

void MapScroller::Axis::follow(float role) {
    const float shownAt = position + role;
    if (position > limits.high || position < limits.low) {
        moveTo(position);
    } else if (shownAt < roleBand.low && position < limits.high) {
        // With a band from 100, a role shown at 80 shifts the content by 20, just enough to reach
        // the band's edge.
        position += roleBand.low - shownAt;
    } else if (shownAt > roleBand.high && position > limits.low) {
        position -= shownAt - roleBand.high;
    }
}

}  // namespace kingdom
