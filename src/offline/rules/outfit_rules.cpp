// What a hero wears and rides: skins and war horses.

#include "catalog/conf.h"
#include "catalog/hero_tables.h"
#include "offline/goods.h"
#include "offline/hero_growth.h"
#include "offline/rulebook.h"
#include "protocol/records/hero.h"
#include "protocol/records/item.h"
#include "protocol/records/skin.h"
#include "protocol/records/war_horse.h"

namespace kingdom::offline {
namespace {

using Horse = SCT_SCWarHorseUserList;

/// The row of a list by hero, added if there is none.
template <class Row>
Row& rowOfHero(RecordList<Row>& rows, double heroId) {
    Row* found = rows.findBy(&Row::hid, heroId);
    return found ? *found : rows.add({.hid = heroId});
}

void wearSkin(Context& context, const SCT_SkinHd& params) {
    required(context.get(sc::hero.heroList).find(params.hid));
    SCT_HeroSkin& skins = context.edit(sc::hero.skin);
    if (params.id != 0) required(required(skins.list.findBy(&SCT_HeroSkinList::hid, params.hid)).list.find(params.id));
    rowOfHero(skins.dressList, params.hid).id = params.id;
}

/// The first item unlocks the skin; each further one adds a level.
void useSkinItem(Context& context, const SCT_itemId& params) {
    // The item is no key of the skins: the index knows them by their own ids only.
    const std::vector<ValueView> unlocked = getConfRowsWith("servantDress", "itemid", params.id);
    require(!unlocked.empty());
    const ValueView row = unlocked.back();
    SCT_HeroInfo& hero = editHero(context, row["heroid"].numberOr(0));
    spend(context, {.id = toInt(params.id)});
    RecordList<SCT_SkinInfo>& owned = rowOfHero(context.edit(sc::hero.skin).list, hero.id).list;
    const double skinId = row["id"].numberOr(0);
    SCT_SkinInfo* skin = owned.find(skinId);
    ++(skin ? *skin : owned.add({.id = skinId})).num;
    refreshHero(context, hero);
}

void unlockHorse(Context& context, const SCT_idBase& params) {
    const ValueView row = getConf("warHorse", "id", params.id);
    RecordList<Horse>& stable = context.edit(sc::warHorse.user).list;
    require(row.exists() && !stable.find(params.id));
    spendAll(context, readRewards(row["call"]));
    const double points = row["points"].numberOr(0);
    stable.add({.id = params.id, .n = 1, .lv = 1, .sl = {.e1 = points, .e2 = points, .e3 = points, .e4 = points}});
}

/// Before its cool-down is over, a horse leaves its rider only for gems.
void dismount(Context& context, Horse& horse) {
    const double days = getConf("warHorse", "id", horse.id)["cd"].numberOr(0);
    spend(context, {.id = ItemId::cash, .count = horseMoveCost(horse.st, days, context.now())});
    horse.h = 0;
    horse.st = 0;
}

/// Hero 0 unbinds the horse. A hero has one horse, and a horse one rider.
void bindHorse(Context& context, const SCT_idHidComb& params) {
    RecordList<Horse>& stable = context.edit(sc::warHorse.user).list;
    Horse& horse = required(stable.find(params.id));
    require(horse.h != params.hid);
    if (horse.h != 0) dismount(context, horse);
    if (params.hid != 0) {
        required(context.get(sc::hero.heroList).find(params.hid));
        if (Horse* former = stable.findBy(&Horse::h, params.hid)) dismount(context, *former);
        horse.h = params.hid;
        horse.st = context.now();
    }
    refreshHeroes(context);
}

}  // namespace

void addOutfitRules(Rulebook& rules) {
    rules.on(cs::skin::heroDress, wearSkin);
    rules.on(cs::item::useSkin, useSkinItem);
    rules.on(cs::warHorse::call, unlockHorse);
    rules.on(cs::warHorse::equip, bindHorse);
    rules.at(Moment::Login, [](Context& context) { context.send(sc::warHorse.user); });
}

}  // namespace kingdom::offline
