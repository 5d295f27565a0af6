// The new-player guide: its saved progress, the rises in office that it gives and the opening story's reward.

#include <nlohmann/json.hpp>

#include "catalog/guide_progress.h"
#include "offline/goods.h"
#include "offline/rulebook.h"
#include "protocol/records/guide.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

constexpr int kHighestGuidedOffice = 3;  // the maiden opening raises it twice
constexpr std::string_view kStore = "guide";
constexpr std::string_view kStoryRewarded = "storyRewarded";

void saveProgress(Context& context, const SCT_UserGuide& params) {
    const int step = requiredWhole(params.gnew, 0, kMaidenOpeningProgress);
    if (isLaterProgress(step, context.get(sc::user.guide).gnew)) context.edit(sc::user.guide).gnew = step;
}

/// The first rise comes after the opening story, whose reward the client has shown. The mark keeps a story that is
/// played again, after quitting before its step was saved, from giving it twice.
void rewardOpeningStory(Context& context) {
    if (context.stored(kStore)[kStoryRewarded].flagOr(false)) return;
    context.store(kStore)[kStoryRewarded] = true;
    for (const Reward& reward : openingStoryReward()) grantQuietly(context, reward);
}

/// Only ahead of the guide's first step. An opening that is played again, after quitting in it, gives no more.
void raiseOffice(Context& context) {
    require(isLaterProgress(1, context.get(sc::user.guide).gnew));
    if (context.get(sc::user.user).level < kHighestGuidedOffice) ++context.edit(sc::user.user).level;
    rewardOpeningStory(context);
}

}  // namespace

void addGuideRules(Rulebook& rules) {
    rules.on(cs::guide::guide, saveProgress);
    rules.on(cs::guide::guideUpguan, raiseOffice);
}

}  // namespace kingdom::offline
