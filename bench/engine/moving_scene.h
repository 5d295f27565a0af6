#pragma once

#include <string>
#include <vector>

#include "base/random.h"
#include "engine/geometry.h"

namespace kingdom {

/// One thing of the moving scene: a three-digit label or a picture, swinging to and fro.
struct MovingThing {
    std::string label;  ///< empty for a picture
    Vec2 start;
    Vec2 way;  ///< how far it goes out before it comes back, in points
};

inline constexpr int kMovingPictureSide = 32;
/// Seconds out, and as many back.
inline constexpr double kSwingLeg = 1;

/// The scene of the frame benchmarks: every thing in view, one in four a label and the rest a picture, each going
/// out by up to 40 points and back over two seconds. The same seed gives the same scene.
inline std::vector<MovingThing> movingScene(int count, Size canvas, Random& random) {
    constexpr int kThingsPerLabel = 4;
    constexpr int kMargin = 60;
    constexpr int kFarthest = 40;
    std::vector<MovingThing> things(count);
    for (int index = 0; index < count; ++index) {
        MovingThing& thing = things[index];
        if (index % kThingsPerLabel == 0) thing.label = std::to_string(random.between(100, 999));
        // Braces, so that the numbers are drawn in the order written.
        thing.start = Vec2{kMargin + random.unit() * (canvas.width - 2 * kMargin),
                           kMargin + random.unit() * (canvas.height - 2 * kMargin)};
        thing.way = Vec2{random.between(-kFarthest, kFarthest), random.between(-kFarthest, kFarthest)};
    }
    return things;
}

}  // namespace kingdom
