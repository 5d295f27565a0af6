// The new-player guide: its saved progress and the rises in office that it gives.

#include "catalog/guide_progress.h"
#include "offline/rulebook.h"
#include "protocol/records/guide.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

constexpr int kHighestGuidedOffice = 3;  // the maiden opening raises it twice

void saveProgress(Context& context, const SCT_UserGuide& params) {
    const int step = requiredWhole(params.gnew, 0, kMaidenOpeningProgress);
    if (isLaterProgress(step, context.get(sc::user.guide).gnew)) context.edit(sc::user.guide).gnew = step;
}

/// Only ahead of the guide's first step. An opening that is played again, after quitting in it, gives no more.
void raiseOffice(Context& context) {
    require(isLaterProgress(1, context.get(sc::user.guide).gnew));
    if (context.get(sc::user.user).level < kHighestGuidedOffice) ++context.edit(sc::user.user).level;
}

}  // namespace

void addGuideRules(Rulebook& rules) {
    rules.on(cs::guide::guide, saveProgress);
    rules.on(cs::guide::guideUpguan, raiseOffice);
}

}  // namespace kingdom::offline
