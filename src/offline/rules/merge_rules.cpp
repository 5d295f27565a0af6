// The server-merge event as a whole, and its limited shop. The other pages have the files merge_*_rules.cpp.

#include <algorithm>

#include "offline/rules/merge_kit.h"
#include "protocol/records/activity_requests_1.h"
#include "protocol/records/gift_shop.h"
#include "protocol/records/server_merge.h"

namespace kingdom::offline {
namespace {

void sendEvent(Context& context) {
    require(merge::isListed(context, MergeId::event), merge::kEnded);
    context.send(sc::CombinedSev.info);
    context.report({merge::kOpened});
}

/// The event's badge is lit while that of a page is.
void gatherBadges(Context& context) {
    const auto& pages = context.get(sc::CombinedSev.info).actID;
    merge::setBadge(context, MergeId::event, std::any_of(pages.begin(), pages.end(), [&context](const auto& page) {
                        const SCT_Shdallinfo* activity = context.get(sc::huodonglist.all).find(page.id);
                        return activity && activity->news == 1;
                    }));
}

void buyGift(Context& context, const SCT_hd1114buyGift& params) {
    require(merge::isRunning(context, MergeId::shop), merge::kEnded);
    const SCT_CsevxggiftCfg& gift = required(context.get(sc::CombinedSevXG.cfg).giftCfg.find(params.id));
    auto& purchases = context.edit(sc::CombinedSevXG.info).giftStatus;
    SCT_Csevxg_giftStatus* found = purchases.find(gift.id);
    SCT_Csevxg_giftStatus& bought = found ? *found : purchases.add({.id = gift.id});
    require(bought.num < gift.limit, "hefu.soldOut");
    ++bought.num;
    spend(context, {.id = ItemId::cash, .count = gift.need}, "union.nogold");
    grantAll(context, rewardsOf(gift.rwd));
}

/// The store holds `peak`, the most of the ranking race's quantity that the player has had, and `chests`, the contents
/// of the daily chests by the id of their page: a reward or a list of them, as in a table.
StoreShape storeShape() {
    // The kind and id of a thing become an `int` on their way to the player.
    const StoreShape reward = shape::fields({{"kind", shape::whole(whole::count())},
                                             {"id", shape::whole(whole::count())},
                                             {"itemid", shape::whole(whole::count())},
                                             {"count", shape::whole(whole::amount)},
                                             {"type", shape::text()}});
    return shape::fields({{"peak", shape::number()}, {"chests", shape::mapOf(shape::oneOrListOf(reward))}});
}

}  // namespace

void addMergeRules(Rulebook& rules) {
    rules.declareStore(merge::kStore, storeShape());
    rules.declareNumber<SCT_CsevxggiftCfg>("need", whole::amount);  // the price of a gift
    rules.on(cs::huodong::hd1107Info, sendEvent);
    merge::onInfo(rules, cs::huodong::hd1114Info, MergeId::shop, sc::CombinedSevXG);
    rules.on(cs::huodong::hd1114BuyGift, buyGift);
    merge::addLadderRules(rules);
    merge::addRankingRules(rules);
    merge::addDrawRules(rules);
    rules.at(Moment::AfterRequest, gatherBadges);
}

}  // namespace kingdom::offline
