/*
 * Plays the movements of a registered effect on track 0 of its rig node. Both ways of starting one
 * meet in begin, which takes null for a movement that was not found.
 */
#include "engine/animation/frame_animation.h"

#include "base/log.h"
#include "engine/animation/animation_library.h"
#include "engine/director.h"
#include "engine/render/texture.h"

namespace kingdom {

std::unique_ptr<FrameAnimation> FrameAnimation::create(std::string_view name) {
    if (const RigPtr rig = Director::current().animations().frameAnimation(name)) {
        return std::make_unique<FrameAnimation>(rig);
    }
    logMissing("No frame animation \"{}\" is registered", name);
    return nullptr;
}

FrameAnimation::FrameAnimation(const std::shared_ptr<const Rig>& rig) : RigNode(rig, -rig->canvas.origin(), 1) {
    const Rect& canvas = rig->canvas;
    if (canvas.isEmpty()) return;
    setContentSize(canvas.size());
    // A canvas with x -50 and width 200 gives the anchor 0.25, the fraction of the width at which
    // the origin lies.
    setAnchor({-canvas.x / canvas.width, -canvas.y / canvas.height});
}

bool FrameAnimation::playWithIndex(int index, Loop loop) {
    if (index >= 0 && index < movementCount()) return begin(&rig().clips[index], loop);
    logMissing("The figure of {} has no movement number {}", rig().texture->name(), index);
    return false;
}

void FrameAnimation::gotoAndPause(int frame) {
    gotoAndPlay(frame);
    // Has to come last, since gotoAndPlay resumes the node.
    pause();
}

void FrameAnimation::gotoAndPlay(int frame) {
    if (currentAnimation().empty()) playWithIndex(0);
    // Frame 30 is 0.5 seconds. The division is in double, so single frames are not lost, and seek
    // holds the time within the clip.
    seek(0, frame / kFramesPerSecond);
    resume();
}

bool FrameAnimation::begin(const Rig::Clip* clip, Loop loop) {
    if (!clip) return false;
    resume();
    return start(0, {clip, loop == Loop::AsInFile ? clip->loops : loop == Loop::Forever});
}

}  // namespace kingdom
