/*
 * Checks for the files of a skeleton and builds the figure from them.
 */
#include "gameui/figures/skeleton_files.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/director.h"
#include "engine/files.h"

namespace kingdom::UICommon {

bool SkeletonFiles::exist() const {
    const Files& files = Director::current().files();
    return files.exists(json) && files.exists(atlas);
}

std::unique_ptr<SkeletonAnimation> createrSpine(const SkeletonFiles& files, float scale) {
    auto skeleton = SkeletonAnimation::create(files.json, files.atlas, scale);
    // Started only on a skeleton that was created, so a caller gets either null or one already
    // playing.
    if (skeleton) skeleton->setAnimation(0, "standby", true);
    return skeleton;
}

}  // namespace kingdom::UICommon
