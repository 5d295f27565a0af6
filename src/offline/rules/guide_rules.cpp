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

/// Only ahead of the guide's first step. The first rise, after the opening story, also brings the reward of that
/// story's last scene, which the client shows once the rise is answered. A story played again, after quitting before
/// its step was saved, gives neither again; nor does an opening played again after its later saves.
void raiseOffice(Context& context) {
    const double progress = context.get(sc::user.guide).gnew;
    require(isLaterProgress(1, progress));
    const bool afterOpeningStory = progress == 0;
    if (afterOpeningStory && context.stored(kStore)[kStoryRewarded].flagOr(false)) return;
    if (context.get(sc::user.user).level < kHighestGuidedOffice) ++context.edit(sc::user.user).level;
    if (!afterOpeningStory) return;
    context.store(kStore)[kStoryRewarded] = true;
    for (const Reward& reward : openingStoryReward()) grantQuietly(context, reward);
}

}  // namespace

void addGuideRules(Rulebook& rules) {
    rules.declareStore(kStore, shape::fields({{std::string(kStoryRewarded), shape::flag()}}));
    rules.on(cs::guide::guide, saveProgress);
    rules.on(cs::guide::guideUpguan, raiseOffice);
}

}  // namespace kingdom::offline
