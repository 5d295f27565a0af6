// The server-merge event's two draws: the wheel, which takes gems, and the toasts, which take goblets from the bag.

#include <algorithm>

#include "base/random.h"
#include "offline/rules/merge_kit.h"
#include "protocol/records/activity_requests_1.h"
#include "protocol/records/server_merge.h"
#include "protocol/records/user.h"

namespace kingdom::offline::merge {
namespace {

/// A plain cell comes up so many times as often as a rare one.
constexpr int kPlainWeight = 6;
// New wins go in at the front, so the entry dropped beyond this length is the oldest one.
constexpr std::size_t kLogLength = 20;

/// The `type` of a task of the toasts.
namespace TaskType {
// These values are matched against the `type` of the configured tasks and serve as the ids of the
// progress records, so a changed value would no longer find progress counted under the old one.
constexpr double toasts = 1;
constexpr double gemsSpent = 2;
constexpr double recharged = 3;
}  // namespace TaskType

// Accepts a single draw or the full batch and nothing between. The exact comparison also rules out
// fractions, so the conversion to `int` loses nothing and the result can bound a loop.
int requiredDraws(double number) {
    require(number == 1 || number == kTenDraws);
    return toInt(number);
}

Reward rewardOf(const SCT_ItemInfo& item) {
    return {toInt(item.kind), toInt(item.id), item.count};
}

// The chests for a number of draws, which may be claimed in any order

template <class Tier>
bool anyChestDue(const RecordList<Tier>& tiers, double draws, const RecordList<SCT_PhasesStatus>& claimed) {
    // A chest is due once its `num` is reached and its id is not among the claimed records. With
    // 30 draws, chests at 10, 20 and 50 and the first one claimed, the chest at 20 makes this
    // true.
    return std::any_of(tiers.begin(), tiers.end(),
                       [&](const Tier& tier) { return tier.num <= draws && !claimed.find(tier.id); });
}

// Draws are compared and not used up, so one total opens every chest at or below it.
template <class Tier>
void claimChest(Context& context, const Tier& tier, double draws, RecordList<SCT_PhasesStatus>& claimed) {
    // Tested before the number of draws, so that a repeated claim is answered with its own
    // message.
    require(!claimed.find(tier.id), kAlreadyClaimed);
    require(tier.num <= draws);
    // The presence of this record is what marks the chest as claimed, both here and in
    // `anyChestDue`; neither looks at `status`.
    claimed.add({.id = tier.id, .status = 1});
    grantAll(context, rewardsOf(tier.items));
}

// The wheel

const SCT_CSevzpcfg_rwd& drawCell(const RecordList<SCT_CSevzpcfg_rwd>& cells, Random& random) {
    // Each cell takes a stretch of the lots as long as its weight. With a rare cell followed by
    // two plain ones the total is 13: lot 1 is the rare cell, lots 2 to 7 the first plain one and
    // lots 8 to 13 the second.
    const auto weightOf = [](const SCT_CSevzpcfg_rwd& cell) { return cell.type == kRarePrize ? 1 : kPlainWeight; };
    int total = 0;
    for (const auto& cell : cells) total += weightOf(cell);
    // The lots start at 1 because a lot of 0 would also stop at the first cell and give it one
    // chance too many.
    int lot = random.between(1, total);
    for (const auto& cell : cells) {
        lot -= weightOf(cell);
        if (lot <= 0) return cell;
    }
    // A lot from 1 to the total runs out at the last cell at the latest, so a wheel with cells
    // returns from the loop.
    refuse(kNotAvailable);
}

// `cost` is the price of the whole turn, so each rare prize won in one batch is logged with the
// same full amount.
void logWin(Context& context, double cost, const SCT_ItemInfo& item) {
    auto& log = context.edit(sc::CombinedSevZP.zmd);
    log.insert(0, {.name = context.get(sc::user.user).name, .cost = cost, .item = item});
    // Each call adds a single entry, so erasing a single one is enough to keep the length.
    if (log.size() > kLogLength) log.erase(kLogLength);
}

void turnWheel(Context& context, const SCT_hd1112turn& params) {
    require(isRunning(context, MergeId::wheel), kEnded);
    const int draws = requiredDraws(params.num);
    const SCT_CSevzp_Cfg& cfg = context.get(sc::CombinedSevZP.cfg);
    const double cost = cfg.itemCost * draws;
    // Payment comes ahead of the count and the prizes, so that neither is reached when the gems do
    // not suffice.
    spend(context, {.id = ItemId::cash, .count = cost}, "union.nogold");
    // This running total is what the wheel's chests are measured against.
    context.edit(sc::CombinedSevZP.info).times += draws;

    for (int draw = 0; draw < draws; ++draw) {
        // Every draw takes a new lot from the full set of cells, so the same cell can come up more
        // than once in a batch.
        const SCT_CSevzpcfg_rwd& cell = drawCell(cfg.rewards, context.random());
        context.reply(sc::CombinedSevZP.msg_win).add({.id = cell.id, .type = cell.type, .items = cell.items});
        grant(context, rewardOf(cell.items));
        if (cell.type == kRarePrize) logWin(context, cost, cell.items);
    }
}

void claimWheelChest(Context& context, const SCT_hd1112PhasesRwd& params) {
    require(isListed(context, MergeId::wheel), kEnded);
    const auto& tier = required(context.get(sc::CombinedSevZP.cfg).phases_rewards.find(params.id));
    SCT_CSevzp_info& info = context.edit(sc::CombinedSevZP.info);
    claimChest(context, tier, info.times, info.PhasesRwdStatus);
}

// The toasts

/// The player's own tasks, or those of the whole server.
struct TaskGroup {
    // Picks the group's list out of the shared configuration. It must belong to the same side as
    // `progress`, since tasks and progress are joined by `type` alone.
    RecordList<SCT_MSECTasks> SCT_SC_CombinedSevDrinkCfg::*tasks;
    StateKey<RecordList<SCT_WTasks>> progress;

    const RecordList<SCT_MSECTasks>& all(const Context& context) const {
        return context.get(sc::CombinedSevDrink.cfg).*tasks;
    }

    // Looks only at the tier after the last one claimed, so tiers are claimed in order and their
    // ids must rise by one. With `rwd` 1, tier 2 is tested, and a `max` of 50 is met by a `num` of
    // 50. Null when the task is not configured, has no progress yet or has no tier left.
    const SCT_MSECTasksDcCfg* dueTier(const Context& context, double type) const {
        const SCT_MSECTasks* task = all(context).findBy(&SCT_MSECTasks::type, type);
        const SCT_WTasks* done = context.get(progress).find(type);
        const SCT_MSECTasksDcCfg* tier = task && done ? task->dcCfg.find(done->rwd + 1) : nullptr;
        return tier && tier->max <= done->num ? tier : nullptr;
    }

    /// False when no tier is due.
    bool claim(Context& context, double type) const {
        const SCT_MSECTasksDcCfg* tier = dueTier(context, type);
        if (!tier) return false;
        // A due tier implies that a progress record exists, so the result of `find` needs no test.
        // Moving `rwd` on is also what lets the loop in `claimAllTasks` end.
        context.edit(progress).find(type)->rwd = tier->id;
        grantAll(context, rewardsOf(tier->items));
        return true;
    }
};

constexpr TaskGroup kOwnTasks{&SCT_SC_CombinedSevDrinkCfg::personalTasks, sc::CombinedSevDrink.personalTask};
constexpr TaskGroup kServerTasks{&SCT_SC_CombinedSevDrinkCfg::serverTasks, sc::CombinedSevDrink.serverTask};

// Adds the same amount to the player's own tasks and to the server's. `drink` calls it directly,
// while recharges and spent gems arrive through deeds. Amounts that come after the end are
// dropped.
void countForTasks(Context& context, double type, double amount) {
    if (!isRunning(context, MergeId::toast)) return;
    for (const TaskGroup& group : {kOwnTasks, kServerTasks}) {
        // A type that the group does not configure gets no progress record; otherwise the first
        // amount creates it.
        if (!group.all(context).findBy(&SCT_MSECTasks::type, type)) continue;
        auto& progress = context.edit(group.progress);
        SCT_WTasks* found = progress.find(type);
        (found ? *found : progress.add({.id = type})).num += amount;
    }
}

void claimTask(Context& context, const SCT_hd1448GetRwd& params) {
    require(isListed(context, MergeId::toast), kEnded);
    // Any value but 0 selects the player's own tasks. One request claims one tier, and a tier that
    // is not due is refused.
    require((params.is_personal != 0 ? kOwnTasks : kServerTasks).claim(context, params.type));
}

void claimAllTasks(Context& context) {
    require(isListed(context, MergeId::toast), kEnded);
    bool claimedAny = false;
    for (const TaskGroup& group : {kOwnTasks, kServerTasks}) {
        // A task can have several tiers due at once: with tiers at 10, 20 and 50 and a count of
        // 20, the inner loop claims two and stops at the third.
        for (const SCT_MSECTasks& task : group.all(context)) {
            while (group.claim(context, task.type)) claimedAny = true;
        }
    }
    require(claimedAny);
}

// Applies the same test as `claimAllTasks` without changing anything, so the badge agrees with
// what can be claimed.
bool anyTaskDue(const Context& context) {
    for (const TaskGroup& group : {kOwnTasks, kServerTasks}) {
        for (const SCT_MSECTasks& task : group.all(context)) {
            if (group.dueTier(context, task.type)) return true;
        }
    }
    return false;
}

void drink(Context& context, const SCT_paramsNum& params) {
    require(isRunning(context, MergeId::toast), kEnded);
    const int draws = requiredDraws(params.num);
    const SCT_SC_CombinedSevDrinkCfg& cfg = context.get(sc::CombinedSevDrink.cfg);
    // Has to precede the payment, and keeps `last` below from becoming -1.
    require(!cfg.rewards.empty(), kNotAvailable);
    // A single toast takes one goblet; the batch has its own configured price, unlike the wheel,
    // which multiplies.
    spend(context, {.id = kGobletItem, .count = draws == 1 ? 1 : cfg.playTenNeed});
    context.edit(sc::CombinedSevDrink.info).sumPlayNum += draws;
    countForTasks(context, TaskType::toasts, draws);

    const int last = static_cast<int>(cfg.rewards.size()) - 1;
    // Each reward has the same chance here, whatever its type; there are no weights as on the
    // wheel.
    for (int draw = 0; draw < draws; ++draw) grant(context, rewardOf(cfg.rewards[context.random().between(0, last)]));
}

void buyGoblets(Context& context, const SCT_paramsNum& params) {
    require(isRunning(context, MergeId::toast), kEnded);
    // The upper limit is the one `buyItemCost` is declared with in `addDrawRules`, so the product
    // of price and count stays in range. Raise both together.
    const double count = requiredWhole(params.num, 1, kMostGobletsAtOnce);
    const double price = context.get(sc::CombinedSevDrink.cfg).buyItemCost;
    spend(context, {.id = ItemId::cash, .count = price * count}, "union.nogold");
    grant(context, {.id = kGobletItem, .count = count});
}

void claimToastChest(Context& context, const SCT_paramsId& params) {
    require(isListed(context, MergeId::toast), kEnded);
    const auto& tier = required(context.get(sc::CombinedSevDrink.cfg).phasesRewards.find(params.id));
    SCT_SC_CombinedSevDrinkInfo& info = context.edit(sc::CombinedSevDrink.info);
    claimChest(context, tier, info.sumPlayNum, info.phasesStatus);
}

// Copies the number of goblets in the bag into the page's state. Running after each request, it
// catches goblets gained or used by any rule, and it edits the state only when the number differs.
void countGoblets(Context& context) {
    if (!isListed(context, MergeId::toast)) return;
    const double goblets = owned(context, kGobletItem);
    if (context.get(sc::CombinedSevDrink.info).goblet != goblets)
        context.edit(sc::CombinedSevDrink.info).goblet = goblets;
}

// Badges are worked out afresh from the state, so the claiming methods need not touch them.
void setBadges(Context& context) {
    const SCT_SC_CombinedSevZP& wheel = context.get(sc::CombinedSevZP);
    setBadge(context, MergeId::wheel,
             anyChestDue(wheel.cfg.phases_rewards, wheel.info.times, wheel.info.PhasesRwdStatus));
    const SCT_SC_CombinedSevDrink& toasts = context.get(sc::CombinedSevDrink);
    setBadge(
        context, MergeId::toast,
        anyTaskDue(context) || anyChestDue(toasts.cfg.phasesRewards, toasts.info.sumPlayNum, toasts.info.phasesStatus));
}

}  // namespace

void addDrawRules(Rulebook& rules) {
    using namespace cs::huodong;
    // The tier claimed last, after which `claimAllTasks` looks for the next one until none is due.
    rules.declareNumber<SCT_WTasks>("rwd", whole::count());
    // Prices, which are paid as many times over as there are draws or goblets.
    rules.declareNumber<SCT_CSevzp_Cfg>("itemCost", whole::timesWithin(whole::amount, kTenDraws));
    rules.declareNumber<SCT_SC_CombinedSevDrinkCfg>("buyItemCost",
                                                    whole::timesWithin(whole::amount, kMostGobletsAtOnce));
    rules.declareNumber<SCT_SC_CombinedSevDrinkCfg>("playTenNeed", whole::amount);
    onInfo(rules, hd1112Info, MergeId::wheel, sc::CombinedSevZP);
    rules.on(hd1112turnRwd, turnWheel);
    rules.on(hd1112PhasesRwd, claimWheelChest);

    onInfo(rules, hd1448Info, MergeId::toast, sc::CombinedSevDrink);
    rules.on(hd1448Play, drink);
    rules.on(hd1448Buy, buyGoblets);
    rules.on(hd1448GetRwd, claimTask);
    rules.on(hd1448OneTapGetRwd, claimAllTasks);
    rules.on(hd1448GetPhaseRwd, claimToastChest);

    rules.onDeed(kRecharged,
                 [](Context& context, const Deed& deed) { countForTasks(context, TaskType::recharged, deed.amount); });
    // The deed covers items of other kinds too, so the id has to be checked before the amount
    // counts as gems.
    rules.onDeed(kItemSpent, [](Context& context, const Deed& deed) {
        if (deed.id == ItemId::cash) countForTasks(context, TaskType::gemsSpent, deed.amount);
    });
    rules.at(Moment::AfterRequest, countGoblets);
    // `addMergeRules` registers `gatherBadges` after this one, as it reads the page badges set
    // here.
    rules.at(Moment::AfterRequest, setBadges);
}

}  // namespace kingdom::offline::merge
