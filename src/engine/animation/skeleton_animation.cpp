/*
 * Builds jointed figures on rigs from the current director's animation library, giving null when
 * there is no rig, and changes a figure's skin by changing its rest pose.
 */
#include "engine/animation/skeleton_animation.h"

#include "base/log.h"
#include "engine/animation/animation_library.h"
#include "engine/director.h"
#include "engine/render/texture.h"

namespace kingdom {

std::unique_ptr<SkeletonAnimation> SkeletonAnimation::create(std::string_view skeletonPath, std::string_view atlasPath,
                                                             float scale) {
    RigPtr rig = Director::current().animations().skeleton(skeletonPath, atlasPath);
    return rig ? std::make_unique<SkeletonAnimation>(std::move(rig), scale) : nullptr;
}

bool SkeletonAnimation::setSkin(std::string_view name) {
    const auto found = rig().skins.find(name);
    if (found == rig().skins.end()) {
        logWarning("The figure of {} has no skin \"{}\"", rig().texture->name(), name);
        return false;
    }
    skin_ = name;
    // The pose handed over belongs to the rig, which the node shares; a local copy would be gone
    // after this call.
    setRestPose(found->second);
    return true;
}

}  // namespace kingdom
