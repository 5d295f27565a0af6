/*
 * Connects the server's state to the activity registry and its topics. Subscriptions hand an
 * arriving part of the state to a loader, or simply note that it changed, and then ask for the
 * entries to be rebuilt. That request comes back as `loadTestLeftAct`, on which the next time that
 * matters by the clock alone is worked out and a check is booked for it. The check retires what
 * has ended and asks for another rebuild, so the cycle keeps itself going between messages from
 * the server.
 */
#include "game/activity/activity_feed.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/clocks.h"
#include "base/number.h"
#include "engine/director.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/event_state.h"
#include "game/activity/gift_packs.h"
#include "game/activity/home_column.h"
#include "game/activity/personal_shop.h"
#include "game/activity/rank_tips.h"
#include "game/activity/timed_offers.h"
#include "game/activity/vip_gifts.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/advertising.h"
#include "protocol/records/attendance.h"
#include "protocol/records/blessing_lantern.h"
#include "protocol/records/card_subscription.h"
#include "protocol/records/club.h"
#include "protocol/records/club_battle.h"
#include "protocol/records/court.h"
#include "protocol/records/discount_card.h"
#include "protocol/records/lantern_draw.h"
#include "protocol/records/payment.h"
#include "protocol/records/rank_race.h"
#include "protocol/records/recharge_events.h"
#include "protocol/records/seven_days.h"
#include "protocol/records/standing_packs.h"
#include "protocol/records/surprise_offer.h"
#include "protocol/records/system.h"
#include "protocol/records/task.h"
#include "protocol/records/triggered_gifts.h"
#include "protocol/records/user.h"
#include "protocol/records/welfare.h"
#include "protocol/records/world_boss.h"
#include "protocol/records/year_summary.h"
#include "services/shortcuts.h"
#include "services/time_proxy.h"
#include "services/welfare_proxies.h"

namespace kingdom {
namespace {

/// Runs `load` with that part of the state whenever it arrives.
template <class T, class Load>
void onArrival(ActivityProxy& activities, const StateKey<T>& key, Load load) {
    // `part` is a reference taken once, when subscribing, so an arrival has to fill that same
    // object in place. The loader then sees the current content without another lookup, and can
    // also change the state through it.
    dorv().state().subscribe(key, activities, [&activities, &part = dorv().state().get(key), load] {
        load(part);
        activities.invalidateEntries();
    });
}

/// When an activity leaves the screen; 0 for one that stays.
double leavingTime(const SCT_Shdallinfo& activity) {
    // The later of the two times counts: eTime 1000 with showTime 1500 leaves at 1500, and with
    // showTime 0 it leaves at 1000. With both at 0 the result is 0, which `retireEnded` passes
    // over.
    return std::max(activity.eTime, activity.showTime);
}

// The ended ids are gathered first and removed afterwards, because `removeTimeOutActivity`
// replaces the map that these loops walk. It takes the set by reference and has to erase what it
// handled, since the loop below stops only on an empty set.
void retireEnded(ActivityProxy& activities) {
    std::set<double> ended;
    for (const auto& [type, ofType] : activities.openActivities) {
        for (const auto& [id, activity] : ofType) {
            // `isInTime` is strict, so an activity whose last second equals the server's time
            // already counts as ended.
            if (leavingTime(*activity) > 0 && !activities.isInTime(leavingTime(*activity))) ended.insert(id);
        }
    }
    // Each removal takes one id of a type.
    while (!ended.empty()) activities.removeTimeOutActivity(ended);
}

/// The next time at which an entry may come or go without a word from the server.
double nextChange(const ActivityProxy& activities) {
    const double now = serverTime();
    // Finds the next day boundary counted from `start`. If 90000 seconds have passed since then,
    // 3600 of them belong to the current day and the result is 82800 seconds from now. Exactly on
    // a boundary it gives the following one, a whole day ahead, so the result is later than `now`
    // in either case.
    const auto nextDayFrom = [now](double start) {
        return now - flooredMod(now - start, kSecondsPerDay) + kSecondsPerDay;
    };
    // Daily badges return at the device's midnight, and features open with the days of the server's age.
    double next =
        std::min(nextDayFrom(-dorv().director().clocks().utcOffset(now)), nextDayFrom(dorv().serverinfo.openTime));
    // Drops times that are unset, past or equal to `now`. Letting `now` through would book a check
    // that is due at once, and its rebuild would lead straight back here.
    const auto consider = [&](std::initializer_list<double> times) {
        for (const double time : times) {
            if (time > now) next = std::min(next, time);
        }
    };

    for (const auto& [type, ofType] : activities.openActivities) {
        for (const auto& [id, activity] : ofType) consider({activity->eTime, activity->showTime, activity->yueTime});
    }
    for (const auto& gift : activities.offers().limitGiftList) consider({gift->endTime});
    for (const auto& [key, page] : activities.giftPacks().new_czlbInfoMap2) consider({page->sTime, page->eTime});
    for (const auto& offer : stateOf(sc::surpriseOffer.info)) consider({offer.startTime + 1, offer.endTime});
    for (const double start : {stateOf(sc::wordboss.menggu).cd.next, stateOf(sc::wordboss.ge2dan).cd.next}) {
        // These starts are compared with the device's clock, so they are shifted by the difference
        // between the clocks before they join the other times. With the server at 1000 and the
        // device at 970, a start of 1200 becomes 1230.
        const double byServerClock = start + now - deviceTime();
        // Two moments count for a boss: when its advance notice begins, and one second after its
        // start.
        consider({byServerClock - kBossNoticeSeconds, byServerClock + 1});
    }
    consider({activities.offers().newSevenDaysInfo.hdEndTime + 1, stateOf(sc::sevenSign.countdown)});
    // The pointer may be null, in which case the card adds no time.
    if (const SCT_CardType* card = proxy<WelfareProxy>().weeklyCardMes()) consider({card->cd.next});
    return next;
}

// Runs on `loadTestLeftAct`, so the booked time is worked out afresh after whatever changed the
// entries. The callback ends in `invalidateEntries`, which sends that event again and thereby
// books the next check. The day boundaries in `nextChange` keep the booked time within a day, even
// when nothing is open.
void watchClock(ActivityProxy& activities) {
    proxy<TimeProxy>().checkTime({nextChange(activities), "activity_nextChange", [&activities] {
                                      retireEnded(activities);
                                      activities.invalidateEntries();
                                  }});
}

// This record keeps a row's hero in a single `showHero`, so its rows are rewritten into the tiers
// and progress that `loadRepeatedly` takes. The hero becomes a list of one. The other recharge
// families pass their `cfg` and `info` straight on.
void loadMergeRecharge(TimedOffers& offers, const SCT_SC_CombinedSevContinuous& state) {
    TimedOffers::Tiers tiers;
    for (const auto& row : state.cfg) {
        tiers.add({.dc = row.dc,
                   .itemText = row.itemText,
                   .items = row.items,
                   .show = {{.id = row.showHero.id, .type = row.showHero.type}}});
    }
    TimedOffers::Progress progress;
    for (const auto& row : state.info) progress.add({.id = row.id, .isRec = row.isRec, .isRwd = row.isRwd});
    offers.loadRepeatedly(RechargeFamily::Act1134, std::move(tiers), std::move(progress));
}

void feedOffers(ActivityProxy& activities) {
    TimedOffers& offers = activities.offers();
    // The returned loader outlives this call. It therefore copies `family`, while `offers` refers
    // to the object that the proxy owns and not to a local.
    const auto recharge = [&offers](RechargeFamily family) {
        return [&offers, family](const auto& state) { offers.loadRepeatedly(family, state.cfg, state.info); };
    };
    onArrival(activities, sc::multiGearContinuous, recharge(RechargeFamily::Act1065));
    onArrival(activities, sc::multiGearContinuous2, recharge(RechargeFamily::Act1500));
    onArrival(activities, sc::CombinedSevContinuous, [&](const auto& state) { loadMergeRecharge(offers, state); });
    onArrival(activities, sc::limitTimeGift, [&](const auto& state) { offers.loadLimitGift(state); });
    onArrival(activities, sc::warHorseGift.cfg, [&](const auto& rows) { offers.setWarHorseGiftCfg(rows); });
    onArrival(activities, sc::warHorseGift.info, [&](const auto& rows) { offers.setWarHorseGiftInfo(rows); });
    onArrival(activities, sc::newUserSevenTask.tasks, [&](const auto& info) { offers.setSewSevenDaysInfo(info); });
    onArrival(activities, sc::timelimitreserve, [&](const auto& state) { offers.loadLimitReserve(state); });
}

void feedShops(ActivityProxy& activities) {
    GiftPacks& packs = activities.giftPacks();
    onArrival(activities, sc::newczlbhuodong.typeInfo, [&](const auto& types) { packs.loadTypes(types); });
    onArrival(activities, sc::newczlbhuodong.list, [&](const auto& rows) { packs.loadPacks(rows); });
    onArrival(activities, sc::permanentVipEvent.info, [&](const auto& info) { activities.vipGifts().loadInfo(info); });

    PersonalShop& shop = activities.personalShop();
    onArrival(activities, sc::personalityShop.cfg, [&](const auto& list) { shop.mAct1692_ScCfg(list); });
    onArrival(activities, sc::personalityShop.info, [&](const auto& info) {
        shop.mAct1692_ScInfo(info);
        // Comes after the load so that the check for a new day works on the info that has just
        // arrived. A new `cfg` alone does not run it.
        shop.mAct1692_CheckNextDay();
    });
}

// Rebuilds the map from a race's id to the player's own rank in it. Clearing it first keeps the
// rank of a race that has gone from lingering.
void loadOwnRanks(EventState& events, const SCT_SC_cbhuodong& all) {
    events.cbMyRank.clear();
    const auto file = [&events](const auto& race, const SCT_Scbrid& own) {
        // An id of 0 means that the record holds no such race, so its rank is not filed. A club
        // race with id 250 would put `myclubRid` under 250.
        if (race.cfg.info.id != 0) events.cbMyRank[race.cfg.info.id] = own;
    };
    file(all.club, all.myclubRid);
    file(all.guanqia, all.myguanqiaRid);
    file(all.shili, all.myshiliRid);
    file(all.love, all.myloveRid);
    file(all.yamen, all.myyamenRid);
    file(all.yinliang, all.myYinLiangRid);
    file(all.jiulou, all.myJiuLouRid);
    file(all.shibing, all.myShiBingRid);
    file(all.meili, all.myMeiLiRid);
    file(all.liangshi, all.myLiangShiRid);
    file(all.clubshili, all.myclubShiliRid);
    file(all.zsshili, all.myzsShiliRid);
    file(all.clublove, all.myclubLoveRid);
    file(all.clubyamen, all.myclubyamen);
    file(all.jiaren, all.myJiaRenRid);
    file(all.zizhi, all.myZiZhiRid);
    file(all.zhenshou, all.myZhenShouRid);
    file(all.beautyBanquet, all.myBeautyBanquetRid);
    file(all.combinedSev, all.myCombinedSevRid);
}

void feedEvents(ActivityProxy& activities) {
    EventState& events = activities.events();
    onArrival(activities, sc::cbhuodong, [&](const auto& races) { loadOwnRanks(events, races); });
    // The group buy loaders take no argument; the two arrivals merely tell them when to run.
    onArrival(activities, sc::kuafuGroupBuy.cfg, [&](const auto&) { events.loadGroupBuyCfgMap(); });
    onArrival(activities, sc::kuafuGroupBuy.info, [&](const auto&) { events.loadGroupBuyInfoMap(); });
    onArrival(activities, sc::zphuodong.zplog, [&](auto& rows) { events.loadZp5log(rows); });
    onArrival(activities, sc::zchuodong.zhaocai, [&](const auto& tree) { events.loadCashCowInfo(tree); });
    onArrival(activities, sc::qxhuodong.cfg, [&](const auto& cfg) { events.loadThingList(cfg.rand_get, cfg.shenmi); });
    onArrival(activities, sc::qxhuodong.win, [&](const auto& win) { events.loadThingList2(win.items); });
    onArrival(activities, sc::yxhuodong.yuanxiao, [&](const auto& festival) { events.loadYxRwd(festival.cons); });
    onArrival(activities, sc::jrtphuodong, [&](const auto& vote) { events.loadNewTicket(vote.jrlist); });
    onArrival(activities, sc::fundhuodong, [&](const auto& fund) { events.loadFundhuodong(fund); });
    onArrival(activities, sc::heartCapture.cfg, [&](const auto& cfg) { events.loadUnlockCfg(cfg.unlockCfg); });
    onArrival(activities, sc::heartCapture.window, [&](const auto& popup) { events.loadCatchHeartPopData(popup); });
    // The exchange empties the list in the state itself, because the loader receives a reference
    // to it and not a copy.
    onArrival(activities, sc::Clashing.tips, [&](auto& tips) {
        // The list is keyed, so a tip left in it would come again with the next one.
        activities.rankTips().loadClashingTips(std::exchange(tips, {}));
    });
}

/// The parts of the state that the entries read where they lie.
void watchState(ActivityProxy& activities) {
    // Subscribes once per key with a loader that does nothing, which leaves just the request for a
    // rebuild. A new part of the state that the entries read directly belongs in this list, or its
    // arrival alone would not refresh them.
    const auto watch = [&activities](const auto&... keys) { (onArrival(activities, keys, [](const auto&) {}), ...); };
    watch(sc::derail.list, sc::task.tmain, sc::fuli, sc::order.rshop, sc::czhuodong, sc::cardAutoSubscribe,
          sc::newAdvertising, sc::newAdvertisingPlus, sc::sevenSign, sc::fourteenDaysSignIn, sc::totalOnline,
          sc::haveFunGiftBag, sc::yamen.info, sc::wordboss.menggu, sc::wordboss.ge2dan, sc::club.memberInfo,
          sc::kuaCLubBattle.data, sc::kuaCLubBattle_new.data, sc::ConditionalTouchGift.info, sc::surpriseOffer,
          sc::giftBagDiscountCard, sc::yearData);

    // The player's record comes with nearly every answer, and little of it matters here.
    dorv().state().subscribe(sc::user.user, activities, [&activities, last = std::tuple(0.0, 0.0, 0.0)]() mutable {
        const SCT_UserInfo& user = stateOf(sc::user.user);
        const std::tuple standing(user.level, user.vip, user.cashbuy);
        // The exchange stores the new standing and compares the previous one. Starting from zeros,
        // a first record with level 5 asks for a rebuild, and a second one with the same three
        // values does not.
        if (std::exchange(last, standing) != standing) activities.invalidateEntries();
    });
}

}  // namespace

// Called from the proxy's constructor once its topics exist, since the feeds take references to
// them here.
void followServer(ActivityProxy& activities) {
    onArrival(activities, sc::huodonglist.all, [&](const auto& list) { activities.loadOpenActivities(list); });
    feedOffers(activities);
    feedShops(activities);
    feedEvents(activities);
    watchState(activities);
    // Nothing is booked at this point. The first check is set when the first `loadTestLeftAct`
    // goes out.
    activities.subscribe(activities, loadTestLeftAct, [&activities] { watchClock(activities); });
}

}  // namespace kingdom
