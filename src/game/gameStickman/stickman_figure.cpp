/*
 * Wraps a skeleton animation so that the game can go on when the art has not loaded. The skeleton
 * is looked for once, on construction, and the other methods test for it before they use it. All
 * animations share one track.
 */
#include "game/gameStickman/stickman_figure.h"

#include "engine/animation/skeleton_animation.h"

namespace kingdom {
namespace {

constexpr int kTrack = 0;
constexpr float kArtScale = 0.625f;  // the parts are baked large, for the boards that are enlarged

}  // namespace

StickmanFigure::StickmanFigure(const std::string& path, float scale) {
    auto skeleton = SkeletonAnimation::create(path + ".json", path + ".atlas", scale * kArtScale);
    // The pointer only refers to the child node, and stays null when loading failed.
    if (skeleton) skeleton_ = &addChild(std::move(skeleton));
}

std::string_view StickmanFigure::animation() const {
    return isEffect() ? skeleton_->currentAnimation(kTrack) : std::string_view();
}

bool StickmanFigure::canPlay(std::string_view name) const {
    return isEffect() && skeleton_->hasAnimation(name);
}

void StickmanFigure::loop(std::string_view name) {
    if (isEffect()) skeleton_->setAnimation(kTrack, name, true);
}

void StickmanFigure::play(std::string_view name, std::function<void()> onComplete) {
    if (!isEffect() || !skeleton_->setAnimation(kTrack, name, false)) {
        // Runs before `play` returns, so a caller must have its own state ready by then.
        if (onComplete) onComplete();
        return;
    }
    skeleton_->setOnComplete([onComplete = std::move(onComplete)](const std::string&) {
        if (onComplete) onComplete();
    });
}

void StickmanFigure::playThenLoop(std::string_view once, std::string_view looped) {
    play(once);
    // Queued behind `once` rather than set, since setting it would cut `once` short.
    if (isEffect()) skeleton_->addAnimation(kTrack, looped, true);
}

}  // namespace kingdom
