/*
 * Gathers the rewards of one or more answers with hold(); release() hands them back together and
 * leaves the store empty.
 */
#include "game/activity/hefu/held_rewards.h"

#include <utility>

#include "services/award_proxy.h"
#include "services/shortcuts.h"

namespace kingdom {

void HeldRewards::hold() {
    const std::vector<SCT_ItemInfo> won = proxy<AwardProxy>().takeRewards();
    rewards_.insert(rewards_.end(), won.begin(), won.end());
}

void HeldRewards::release() {
    proxy<AwardProxy>().setRewards(std::exchange(rewards_, {}));
}

}  // namespace kingdom
