// The campaign: the stops of a chapter, and its boss.
//
// The guide's two fights belong to the first chapter. They cannot be lost for want of soldiers, and asking for one
// that is already won succeeds without a change, since the guide repeats a step whose end it has not seen.

#include <algorithm>

#include "catalog/conf.h"
#include "catalog/realm.h"
#include "offline/goods.h"
#include "offline/rulebook.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

using namespace campaign;

constexpr std::string_view kNoSoldiers = "realm.noSoldiers";

void giveSpoils(Context& context, RecordList<SCT_ItemInfo>& spoils, const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards) {
        grantQuietly(context, reward);
        SCT_ItemInfo* row = spoils.findBy(&SCT_ItemInfo::id, static_cast<double>(reward.id));
        if (!row) {
            row = &spoils.add({});
            row->id = reward.id;
            row->count = 0;
        }
        row->count += reward.count;
    }
}

/// Wins what is left of the current stop, as far as the soldiers last. The guide's fight goes on to the boss.
void fightStop(Context& context, const SCT_Cspve& params) {
    SCT_UserInfo& user = context.edit(sc::user.user);
    SCT_UserPveWin& result = context.reply(sc::user.win).pvewin;
    const bool guided = params.is_guide != 0;
    const int won = toInt(user.smap);
    require(guided || (stopsTaken(toInt(user.bmap), won) < kStops && getConf("smallPve", "id", won + 1).exists()));

    const Attributes attributes = attributesOf(context.get(sc::user.ep));
    for (int id = won + 1; id <= (guided ? kStagesPerChapter : endOfStop(won)); ++id) {
        const ValueView stage = getConf("smallPve", "id", id);
        double losses = stageLosses(stage, attributes[0]);
        if (losses > user.army && !guided) break;
        losses = std::min(losses, user.army);
        if (losses > 0) spend(context, {.id = ItemId::army, .count = losses});
        result.deil += losses;
        result.kill += stage["army"].numberOr(0);
        giveSpoils(context, result.items, readRewards(stage["rwd"], attributes));
        user.smap = id;
        const int stopsTaken = id / kStagesPerStop;
        user.mmap = stopsTaken + 1;
    }
    require(guided || user.smap > won, kNoSoldiers);
}

/// The boss keeps its wounds (`mkill`) from charge to charge.
void chargeBoss(Context& context, const SCT_Cspvb& params) {
    SCT_UserInfo& user = context.edit(sc::user.user);
    SCT_UserPvbWin& result = context.reply(sc::user.win).pvbwin;
    const bool guided = params.is_guide != 0;
    const int chapter = toInt(user.bmap);
    if (guided && chapter > 1) return;
    const ValueView row = getConf("bigPve", "id", chapter);
    require(row.exists() && stopsTaken(chapter, toInt(user.smap)) == kStops);

    const double force = context.get(sc::user.ep).e1;
    if (!guided) spend(context, {.id = ItemId::army, .count = chargeLosses(chapter, force)}, kNoSoldiers);
    result.bmid = chapter;
    result.damage = chargeDamage(force);
    user.mkill += result.damage;
    if (user.mkill < row["hp"].numberOr(0)) return;

    user.mkill = 0;
    ++user.bmap;
    giveSpoils(context, result.items, readRewards(row["chapterrwd"]));
}

}  // namespace

void addCampaignRules(Rulebook& rules) {
    // The stage after the last one won, and the stages of a stop, are counted in an `int`.
    rules.declareNumber<SCT_UserInfo>("bmap", whole::count(kMostChapters));
    rules.declareNumber<SCT_UserInfo>("smap", whole::count(kMostStages));
    rules.on(cs::user::pve, fightStop);
    rules.on(cs::user::pvb, chargeBoss);
}

}  // namespace kingdom::offline
