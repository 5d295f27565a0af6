/*
 * Turns the last row's `rwd` into rewards, and an empty table into none.
 */
#include "catalog/guide_progress.h"

#include "catalog/conf.h"

namespace kingdom {

std::vector<Reward> openingStoryReward() {
    const ValueView scenes = getConf("storySceneRwd");
    return scenes.size() == 0 ? std::vector<Reward>{} : readRewards(scenes[scenes.size() - 1]["rwd"]);
}

}  // namespace kingdom
