#pragma once

#include "game/gameStickman/rules/board_geometry.h"

namespace kingdom {

/// Where the stickman board's content lies in the visible area: dragged, flung, or kept round the role.
/// The screen copies `position()` to the content. Nothing here allocates.
class MapScroller {
public:
    explicit MapScroller(const BoardGeometry& geometry);

    Vec2 position() const { return {x_.position, y_.position}; }
    /// Goes as near as the limits allow.
    void moveTo(Vec2 position);
    /// `role` is the role's lower-left corner on the content, here and below.
    void changeRoleShowInMid(Vec2 role);

    /// The speed, in points a second, sets only the direction and the distance: every fling starts at the same pace.
    void startFling(Vec2 speed, double frameInterval);
    void stopFling();
    bool isFlinging() const { return x_.direction != 0 || y_.direction != 0; }
    /// One frame of a running fling.
    void autoScrollMove();

    /// One frame of following the moving role. It may pass a limit, and comes back to it on the next call.
    void checkMapMove(Vec2 role);

private:
    struct Axis {
        void moveTo(float target);
        void startFling(float speed);
        void flingStep(double slowing);
        void follow(float role);

        AxisLimits limits;
        AxisLimits roleBand;
        float middle = 0;
        float position = 0;
        int direction = 0;    ///< the fling's sign; 0 at rest
        double nowSpeed = 0;  ///< points a frame
        double distanceLeft = 0;
    };

    Axis x_;
    Axis y_;
    double slowing_ = 0;
};

}  // namespace kingdom
