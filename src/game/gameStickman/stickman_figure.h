#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/node.h"

namespace kingdom {

class SkeletonAnimation;

/// A figure of the stickman game, with its feet at its position. One whose skeleton could not be loaded shows
/// nothing and completes every animation at once, so that the game goes on without it.
class StickmanFigure final : public Node {
public:
    /// `path` is that of the skeleton and its atlas, without the ending.
    StickmanFigure(const std::string& path, float scale);

    bool isEffect() const { return skeleton_ != nullptr; }
    std::string_view animation() const;

    /// False for a figure without a skeleton, or without that animation.
    bool canPlay(std::string_view name) const;
    void loop(std::string_view name);
    /// Holds the last pose. `onComplete` is dropped when another animation cuts this one short.
    void play(std::string_view name, std::function<void()> onComplete = {});
    void playThenLoop(std::string_view once, std::string_view looped);

    /// The art faces right.
    void faceRight(bool right) { setScaleX(right ? 1 : -1); }

protected:
    bool drawsAsRecorded() const override { return true; }  // it only holds the skeleton; the class is final

private:
    SkeletonAnimation* skeleton_ = nullptr;
};

}  // namespace kingdom
