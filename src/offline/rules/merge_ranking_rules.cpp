// The server-merge event's ranking race. The player's score grows with the raced quantity while the race runs; the
// rivals are those of the scenario, and stand still.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "offline/rules/merge_kit.h"
#include "protocol/codec.h"
#include "protocol/records/activity_requests_1.h"
#include "protocol/records/event_kit.h"
#include "protocol/records/hero.h"
#include "protocol/records/rank_race.h"
#include "protocol/records/user.h"
#include "protocol/records/wife.h"

namespace kingdom::offline::merge {
namespace {

/// The heroes' power, or else the wives' intimacy.
double racedQuantity(const Context& context) {
    double sum = 0;
    // Any other `cb_type` falls through to the wives.
    if (context.get(sc::cbhuodong.combinedSev).cfg.cb_type == "shili") {
        for (const auto& hero : context.get(sc::hero.heroList))
            sum += hero.aep.e1 + hero.aep.e2 + hero.aep.e3 + hero.aep.e4;
    } else {
        for (const auto& wife : context.get(sc::wife.wifeList)) sum += wife.love;
    }
    return sum;
}

/// Of two equal scores, the one that was there first stays ahead.
void rank(Context& context) {
    const SCT_UserInfo& user = context.get(sc::user.user);
    SCT_Scbrid& own = context.edit(sc::cbhuodong.myCombinedSevRid);
    auto& board = context.edit(sc::cbhuodong.combinedSevlist);
    // The player's row is taken out and added again at the end, behind rivals with the same score,
    // and the sort must leave equals in that order. Against rivals at 300 and 200, a player with
    // 200 comes third.
    board.removeIf([&user](const SCT_Scblist& row) { return row.uid == user.uid; });
    // A player without a score gets no row, and the loop below then leaves `own.rid` as it was.
    if (own.score > 0) board.add({.name = user.name, .score = own.score, .uid = user.uid});
    board.sort([](const SCT_Scblist& left, const SCT_Scblist& right) { return left.score > right.score; });

    double place = 0;
    // All rows are numbered again from 1, as a player who climbs pushes rivals down.
    for (SCT_Scblist& row : board) {
        row.rid = ++place;
        if (row.uid == user.uid) own.rid = place;
    }
    // Set even without a row: `followClock` takes an empty name as the sign that the player has
    // not been ranked yet.
    own.name = user.name;
}

// Only a new peak scores. With a peak of 1000, a rise to 1200 adds 200; falling to 1100 and
// returning to 1200 adds nothing.
void followScore(Context& context) {
    if (!isRunning(context, MergeId::ranking)) return;
    const double peak = context.stored(kStore)["peak"].numberOr(0);
    const double quantity = racedQuantity(context);
    if (quantity <= peak) return;
    // Stored ahead of the test below, so that the first quantity seen becomes the base for later
    // gains.
    context.store(kStore)["peak"] = quantity;
    // What the player had when the race was first seen is no gain.
    if (peak == 0) return;
    context.edit(sc::cbhuodong.myCombinedSevRid).score += quantity - peak;
    rank(context);
}

// Both ends of a tier's range belong to it. Null when no tier covers the player's place.
const SCT_Scbhdrwd* prizeOf(const Context& context) {
    const double place = context.get(sc::cbhuodong.myCombinedSevRid).rid;
    for (const SCT_Scbhdrwd& tier : context.get(sc::cbhuodong.combinedSev).cfg.rwd) {
        if (place >= tier.rand.rs && place <= tier.rand.re) return &tier;
    }
    return nullptr;
}

/// Puts the player on the board at first, and sets the prize aside at the end.
void followClock(Context& context) {
    if (!isListed(context, MergeId::ranking)) return;
    if (context.get(sc::cbhuodong.myCombinedSevRid).name.empty()) rank(context);
    // A status other than 0 means that the prize was already set aside or paid, so it cannot
    // become due a second time.
    if (isRunning(context, MergeId::ranking) || context.get(sc::cbhuodong.myCombinedSevRwdStatus).rwd_stat != 0) return;
    // Without a tier for the player's place the status stays 0, and `payPrize` refuses.
    if (prizeOf(context)) context.edit(sc::cbhuodong.myCombinedSevRwdStatus).rwd_stat = RankPrize::due;
}

void payPrize(Context& context) {
    require(isListed(context, MergeId::ranking), kEnded);
    // A reference into the edited state, so the assignment below is what records the payment.
    double& status = context.edit(sc::cbhuodong.myCombinedSevRwdStatus).rwd_stat;
    require(status != RankPrize::paid, kAlreadyClaimed);
    require(status == RankPrize::due);
    status = RankPrize::paid;
    // The tier is looked up again from the place, which `followScore` no longer moves once the
    // race has ended.
    grantAll(context, rewardsOf(required(prizeOf(context)).member));
}

/// The progress tasks that have been reached and not claimed.
RecordList<SCT_ScbhdTask> dueTasks(const Context& context) {
    // The filters work on a decoded copy, so the configured tasks stay whole. What remains has a
    // `target` no higher than the score and an id missing from the claimed list.
    RecordList<SCT_ScbhdTask> tasks;
    if (const auto* all = context.get(sc::cbhuodong.cbTask).find(MergeId::ranking)) fromJson(all->task.json(), tasks);
    const double score = context.get(sc::cbhuodong.myCombinedSevRid).score;
    tasks.removeIf([score](const SCT_ScbhdTask& task) { return task.target > score; });
    if (const auto* status = context.get(sc::cbhuodong.cbTaskStatus).find(MergeId::ranking)) {
        for (const ValueView claimed : status->taskStatus.view().items()) {
            tasks.removeIf([id = claimed["id"].numberOr(0)](const SCT_ScbhdTask& task) { return task.id == id; });
        }
    }
    return tasks;
}

void claimTask(Context& context, const SCT_hdCbGetRwdpa& params) {
    require(params.huodongId == MergeId::ranking, kNotAvailable);
    require(isListed(context, MergeId::ranking), kEnded);
    const RecordList<SCT_ScbhdTask> due = dueTasks(context);
    // Being in the due list is the whole test: unknown, unreached and already claimed ids are all
    // refused here.
    grantAll(context, rewardsOf(required(due.find(params.id)).rewards));

    auto& all = context.edit(sc::cbhuodong.cbTaskStatus);
    auto* found = all.find(MergeId::ranking);
    AnyValue& status = (found ? *found : all.add({.id = MergeId::ranking})).taskStatus;
    // The claimed ids are kept as a JSON list inside an untyped value, so it is parsed, extended
    // and written back whole. Anything that is not a list yet is replaced by an empty one first.
    Value claimed = status.view().isList() ? Value::parse(status.json()) : Value::array();
    claimed.push_back({{"id", params.id}});
    status = AnyValue::ofJson(claimed.dump());
}

void setRankingBadge(Context& context) {
    if (!isListed(context, MergeId::ranking)) return;
    const bool prizeWaits = context.get(sc::cbhuodong.myCombinedSevRwdStatus).rwd_stat == RankPrize::due;
    // Uses the same list as `claimTask`, so a lit badge always has a task or a prize behind it.
    setBadge(context, MergeId::ranking, prizeWaits || !dueTasks(context).empty());
}

}  // namespace

void addRankingRules(Rulebook& rules) {
    onInfo(rules, cs::huodong::hd1108Info, MergeId::ranking, sc::cbhuodong.combinedSev, sc::cbhuodong.combinedSevlist,
           sc::cbhuodong.myCombinedSevRid, sc::cbhuodong.myCombinedSevRwdStatus, sc::cbhuodong.cbTask,
           sc::cbhuodong.cbTaskStatus);
    rules.on(cs::huodong::hd1108Rwd, payPrize);
    rules.on(cs::huodong::hdCbGetRwd, claimTask);
    // Runs ahead of the request, so that the first one after the end already finds the prize due.
    rules.at(Moment::BeforeRequest, followClock);
    // Runs after the request, which may itself have raised the raced quantity. The badge is
    // registered behind it because it depends on the new score.
    rules.at(Moment::AfterRequest, followScore);
    rules.at(Moment::AfterRequest, setRankingBadge);
}

}  // namespace kingdom::offline::merge
