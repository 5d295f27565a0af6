// The server-merge event's ladders of recharging, of spending gems and of logging in, and its two daily chests.

#include "base/clocks.h"
#include "offline/rules/merge_kit.h"
#include "protocol/records/activity_requests_1.h"
#include "protocol/records/recharge_events.h"
#include "protocol/records/rush_events.h"
#include "protocol/records/spending_rewards.h"

namespace kingdom::offline::merge {
namespace {

/// A page that counts one amount three ways.
struct DailyPage {
    double id;
    // Holds the day's amount, its claimed tiers and the flag of the daily chest, all of which
    // `beginDay` clears. The two blocks below carry on for the whole event.
    StateKey<SCT_scombinedSevday> today;
    StateKey<SCT_Sxshuodong> total;
    StateKey<SCT_Sxshuodong> days;  ///< on which there was any
};

constexpr DailyPage kRecharge{MergeId::recharge, sc::czhuodong.combinedSevday, sc::czhuodong.combinedSevtotal,
                              sc::czhuodong.combinedSevleitian};
constexpr DailyPage kGems{MergeId::gems, sc::CombinedSevXH.CombinedSevXHDay, sc::CombinedSevXH.CombinedSevXHtotal,
                          sc::CombinedSevXH.CombinedSevXHleitian};

/// The next tier, if it has been reached.
template <class Block>
const SCT_Shdrwd* dueTier(const Block& block) {
    // Tiers are taken strictly in order, so their ids must rise by one: with `rwd` 2, only tier 3
    // is considered.
    const SCT_Shdrwd* tier = block.cfg.rwd.find(block.rwd + 1);
    return tier && tierState(tier->id, tier->need, block.cons, block.rwd) == TierState::Claimable ? tier : nullptr;
}

template <class Block>
void onLadder(Rulebook& rules, double pageId, const StateKey<Block>& key, const Request<SCT_CxshdRwd>& claim) {
    // The page id and the key are captured by value because the handler runs long after this
    // function has returned.
    rules.on(claim, [=](Context& context, const SCT_CxshdRwd& params) {
        require(isListed(context, pageId), kEnded);
        // The request names the ladder it means, and a claim meant for another one is refused.
        require(params.id.number() == context.get(key).cfg.info.id);
        // The rewards are gathered before `rwd` moves on, since `dueTier` would afterwards look at
        // the following tier.
        const std::vector<Reward> rewards = rewardsOf(required(dueTier(context.get(key))).items);
        ++context.edit(key).rwd;
        grantAll(context, rewards);
    });
}

void count(Context& context, const DailyPage& page, double amount) {
    if (!isRunning(context, page.id)) return;
    // Must come before the amount is added: a zero here is the only sign that this is the day's
    // first. Amounts of 30 and 20 on one day add 1 to the days and 50 to the total.
    if (context.get(page.today).cons == 0) ++context.edit(page.days).cons;
    context.edit(page.today).cons += amount;
    context.edit(page.total).cons += amount;
}

// The chest asks for no recharge or spending, only that the page is still running, unlike the
// ladders, which can be claimed while it is listed.
void openChest(Context& context, const DailyPage& page) {
    require(isRunning(context, page.id), kEnded);
    require(context.get(page.today).hasGetBox == 0, kAlreadyClaimed);
    context.edit(page.today).hasGetBox = 1;
    // The contents are looked up in the event's store under the page's id written as text.
    grantAll(context, readRewards(context.stored(kStore)["chests"][numberText(page.id)]));
}

void beginDay(Context& context) {
    for (const DailyPage& page : {kRecharge, kGems}) {
        // A page that has ended keeps its last day as it was, so the tiers reached on it can still
        // be claimed while the page is listed.
        if (!isRunning(context, page.id)) continue;
        SCT_scombinedSevday& today = context.edit(page.today);
        // Clearing the amount and the claimed tiers together starts the day's ladder anew; tiers
        // left unclaimed the day before are lost.
        today.cons = today.rwd = today.hasGetBox = 0;
        today.resetTime = context.startOfDay() + kSecondsPerDay;
    }
    // The login ladder counts days, one for each new day that begins while it runs.
    if (isRunning(context, MergeId::login)) ++context.edit(sc::xshuodong.CombinedSevDL).cons;
}

void setBadges(Context& context) {
    for (const DailyPage& page : {kRecharge, kGems}) {
        const SCT_scombinedSevday& today = context.get(page.today);
        // The chest lights the badge only while the page runs, because `openChest` refuses it
        // afterwards. The three ladders have no such condition.
        setBadge(context, page.id,
                 (today.hasGetBox == 0 && isRunning(context, page.id)) || dueTier(today) ||
                     dueTier(context.get(page.total)) || dueTier(context.get(page.days)));
    }
    setBadge(context, MergeId::login, dueTier(context.get(sc::xshuodong.CombinedSevDL)) != nullptr);
}

using InfoRequest = Request<SCT_CxshdInfo>;
using ClaimRequest = Request<SCT_CxshdRwd>;

/// The requests are those of today's ladder, of the total's and of the days'.
void onDailyPage(Rulebook& rules, const DailyPage& page, const InfoRequest (&info)[3], const ClaimRequest (&claim)[3]) {
    // The first request brings all three blocks, the other two just their own. The positions in
    // both arrays must therefore follow the order today, total, days.
    onInfo(rules, info[0], page.id, page.today, page.total, page.days);
    onInfo(rules, info[1], page.id, page.total);
    onInfo(rules, info[2], page.id, page.days);
    onLadder(rules, page.id, page.today, claim[0]);
    onLadder(rules, page.id, page.total, claim[1]);
    onLadder(rules, page.id, page.days, claim[2]);
}

}  // namespace

void addLadderRules(Rulebook& rules) {
    using namespace cs::huodong;
    onDailyPage(rules, kRecharge, {hd1109Info, hd1110Info, hd1111Info}, {hd1109Rwd, hd1110Rwd, hd1111Rwd});
    onDailyPage(rules, kGems, {hd1117Info, hd1118Info, hd1119Info}, {hd1117Rwd, hd1118Rwd, hd1119Rwd});
    rules.on(hd1109GetBox, [](Context& context) { openChest(context, kRecharge); });
    rules.on(hd1117GetBox, [](Context& context) { openChest(context, kGems); });
    onInfo(rules, hd1115Info, MergeId::login, sc::xshuodong.CombinedSevDL);
    onLadder(rules, MergeId::login, sc::xshuodong.CombinedSevDL, hd1115Rwd);

    rules.onDeed(kRecharged, [](Context& context, const Deed& deed) { count(context, kRecharge, deed.amount); });
    // Only gems count towards this page; other spent items raise the same deed.
    rules.onDeed(kItemSpent, [](Context& context, const Deed& deed) {
        if (deed.id == ItemId::cash) count(context, kGems, deed.amount);
    });
    rules.at(Moment::NewDay, beginDay);
    rules.at(Moment::AfterRequest, setBadges);
}

}  // namespace kingdom::offline::merge
