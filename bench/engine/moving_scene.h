#pragma once

#include <iterator>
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

/// The churning scene is the moving scene in which, every frame, a walking hundredth of the things also changes: those
/// whose index is the frame's, counted modulo `kChurnEvery`. What each changes goes by the hundred that it lies in.
enum class Churn { Tint, Picture, Visibility };
inline constexpr int kChurnEvery = 100;
inline constexpr int kChurnKinds = 3;
/// Its pictures are one half or the other of a texture twice as wide as high.
inline constexpr int kChurnTextureWidth = 2 * kMovingPictureSide;

/// A label has no picture to change, and changes its tint instead.
inline Churn churnOf(int index, bool isLabel) {
    const auto churn = static_cast<Churn>(index / kChurnEvery % kChurnKinds);
    return churn == Churn::Picture && isLabel ? Churn::Tint : churn;
}

/// What the things whose turn it is become in `frame`: each round of `kChurnEvery` frames gives the next tint, the
/// other half of the texture and the other visibility.
struct ChurnState {
    Color tint;
    bool rightHalf;
    bool visible;
};
/// Frames after which every thing is as it was.
inline constexpr long kChurnCycle = 2L * kChurnEvery;
inline ChurnState churnAt(long frame) {
    static constexpr Color kTints[] = {{255, 200, 200}, {200, 255, 200}, {200, 200, 255}, kWhite};
    const long round = frame / kChurnEvery;
    return {kTints[round % std::size(kTints)], round % 2 == 0, round % 2 == 1};
}

}  // namespace kingdom
