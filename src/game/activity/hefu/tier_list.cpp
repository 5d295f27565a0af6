/*
 * Shows a ladder of tiers in a recycling list, from a row's texts to its claim button.
 * TierList::build hands the list a size, a factory and a filler; the filler looks the ladder up
 * again for each row and passes a TierRow to fillTierRow. Claims leave as the command stored in
 * the TierList.
 */
#include "game/activity/hefu/tier_list.h"

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/text.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/hefu/page_parts.h"
#include "game/activity/merge_state.h"
#include "gameui/common/buttons.h"
#include "gameui/kit/studio_item.h"
#include "services/shortcuts.h"
#include "services/universe_proxy.h"

namespace kingdom {
namespace {

constexpr float kIconScale = 0.87f;
constexpr Size kIconCell{112, 118};
constexpr std::size_t kIconsInView = 6;
constexpr Size kProgressFit{520, 0};  // on one line

std::optional<Ladder> findLadder(double id) {
    return proxy<ActivityProxy>().merge().ladder(id);
}

// Takes the id of the last claimed tier, where 0 means none and leaves the list in place. After
// tier 3 it asks for item 4.
void scrollToNext(ListView& list, double lastClaimed) {
    if (lastClaimed != 0) list.scrollToItemVer(toInt(lastClaimed + 1), hefu::kScrollSeconds);
}

}  // namespace

void fillTierRow(Node& row, const TierRow& tier, std::function<void()> claim) {
    hefu::setText(row, "dcText", lang("activity.dc", tier.id));
    auto& progress = UITools::getChild<Text>(row, "con");
    // The empty option is set too, so a recycled row does not keep the fit of its former use.
    progress.setFit(tier.fitsProgress ? std::optional(kProgressFit) : std::nullopt);
    progress.setString(
        fmt::format("{} ({}/{})", tier.label, lang("parseNum", tier.progress), lang("parseNum", tier.need)));

    auto& icons = UITools::getChild<ScrollView>(row, "itemList");
    hefu::fillIcons(icons, tier.rewards, kIconScale, true, kIconCell);
    // Six icons stay still; a seventh turns on touch, and the next line lets the scroll bar
    // follow.
    icons.setTouchEnabled(tier.rewards.size() > kIconsInView);
    icons.setScrollBarEnabled(icons.isTouchEnabled());

    hefu::setShown(row, "getedImg", tier.state == TierState::Claimed);
    auto& button = UITools::getChild<Widget>(row, "receiveBtn");
    button.setVisible(tier.state != TierState::Claimed);
    UICommon::EnabledBtn(&button, tier.state == TierState::Claimable);
    button.onClick(std::move(claim));
}

void TierList::build(ListView& list) const {
    const std::optional<Ladder> shown = findLadder(ladderId);
    if (!shown) return;

    list.plus(StudioItem::sizeOf(kTierRowLayout), [] { return StudioItem::create(kTierRowLayout); });
    const std::vector<SCT_Shdrwd> tiers(shown->tiers.begin(), shown->tiers.end());
    // Copies the TierList because rows are filled after build has returned. The list is held by
    // reference and must outlive the callback.
    list.upList(tiers, [member = *this, &list](Node& row, const SCT_Shdrwd& tier) {
        // Rows are filled as they come into view, with the progress of that moment.
        const std::optional<Ladder> now = findLadder(member.ladderId);
        // The event's ladder can be gone by the time a row comes into view; the row is then left
        // unfilled.
        if (!now) return;
        const double actId = member.claimsByInfoId ? now->actId : member.ladderId;
        fillTierRow(row,
                    {tier.id, lang(member.labelKey), now->cons, tier.need, now->stateOf(tier), toRewards(tier.items),
                     member.fitsProgress},
                    [member, &list, actId, lastClaimed = now->rwd] {
                        scrollToNext(list, lastClaimed);
                        dorv().command(member.claim, actId);
                    });
    });
    scrollToNext(list, shown->rwd);
}

}  // namespace kingdom
