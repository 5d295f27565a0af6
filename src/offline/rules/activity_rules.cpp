// The list of open activities, and the state behind the activity column and the welfare page.
//
// The store "activities" holds `upcoming`, the records that open later, and `every`, the seconds after which an
// activity comes round again. Both are objects keyed by activity id.

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "base/clocks.h"
#include "base/log.h"
#include "base/number.h"
#include "offline/goods.h"
#include "offline/rulebook.h"
#include "protocol/codec.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/activity_requests_1.h"
#include "protocol/records/activity_requests_2.h"
#include "protocol/records/activity_requests_3.h"
#include "protocol/records/activity_requests_4.h"
#include "protocol/records/attendance.h"
#include "protocol/records/card_subscription.h"
#include "protocol/records/club_battle.h"
#include "protocol/records/continuous_recharge.h"
#include "protocol/records/court.h"
#include "protocol/records/discount_card.h"
#include "protocol/records/group_buy.h"
#include "protocol/records/paid_packs.h"
#include "protocol/records/payment.h"
#include "protocol/records/personality_shop.h"
#include "protocol/records/recharge_events.h"
#include "protocol/records/recharge_pack.h"
#include "protocol/records/seven_day_tasks.h"
#include "protocol/records/seven_days.h"
#include "protocol/records/standing_packs.h"
#include "protocol/records/surprise_offer.h"
#include "protocol/records/timed_offers.h"
#include "protocol/records/triggered_gifts.h"
#include "protocol/records/user.h"
#include "protocol/records/welfare.h"
#include "protocol/records/world_boss.h"
#include "protocol/records/year_summary.h"

namespace kingdom::offline {
namespace {

constexpr std::string_view kStore = "activities";
constexpr std::string_view kEnded = "activity.end";
constexpr int kMostPasses = 4;  // of `followClock`, which needs two

/// When it leaves the list; 0 for one that stays.
double leavingTime(const SCT_Shdallinfo& activity) {
    return std::max(activity.eTime, activity.showTime);
}

bool hasLeft(const SCT_Shdallinfo& activity, double now) {
    return leavingTime(activity) > 0 && now >= leavingTime(activity);
}

/// Moves an activity that comes round again to its first round that is not over. A round that would end after the
/// last time that can be kept never comes: its times could not be saved, and no request could be either.
void planNextRound(Context& context, SCT_Shdallinfo activity) {
    const std::string key = numberText(activity.id);
    const double period = context.stored(kStore)["every"][key].numberOr(0);
    if (period <= 0) return;

    const double shift = (std::floor((context.now() - leavingTime(activity)) / period) + 1) * period;
    for (double* time : {&activity.sTime, &activity.eTime, &activity.showTime, &activity.yueTime}) {
        if (*time > 0) *time += shift;
        if (!whole::timeStamp.holds(*time)) return;
    }
    activity.cd = {};
    activity.news = 1;
    context.store(kStore)["upcoming"][key] = Value::parse(toJson(activity));
}

template <class Wanted>
bool anyListed(const Context& context, Wanted wanted) {
    const auto& list = context.get(sc::huodonglist.all);
    return std::any_of(list.begin(), list.end(), wanted);
}

/// Says whether it has retired any.
bool retireEnded(Context& context) {
    const auto isOver = [now = context.now()](const SCT_Shdallinfo& activity) { return hasLeft(activity, now); };
    if (!anyListed(context, isOver)) return false;
    auto& list = context.edit(sc::huodonglist.all);
    for (const SCT_Shdallinfo& activity : list) {
        if (isOver(activity)) planNextRound(context, activity);
    }
    list.removeIf(isOver);
    return true;
}

void openDue(Context& context) {
    std::vector<std::string> opened;
    for (const auto& [key, record] : context.stored(kStore)["upcoming"].fields()) {
        if (record["sTime"].looseNumber().value_or(0) > context.now()) continue;
        opened.emplace_back(key);
        SCT_Shdallinfo activity;
        if (!fromJson(record.json(), activity)) continue;
        auto& list = context.edit(sc::huodonglist.all);
        if (!list.find(activity.id)) list.add(activity);
    }
    for (const std::string& key : opened) context.store(kStore)["upcoming"].erase(key);
}

void startCountdowns(Context& context) {
    const auto lacksOne = [](const SCT_Shdallinfo& activity) { return activity.cd.label.empty(); };
    if (!anyListed(context, lacksOne)) return;
    for (SCT_Shdallinfo& activity : context.edit(sc::huodonglist.all)) {
        if (!lacksOne(activity)) continue;
        activity.cd = {.next = activity.eTime, .label = "huodong_" + numberText(activity.id) + "_ltime"};
        markReceived(activity, &SCT_Shdallinfo::cd);
    }
}

void dropDeadGifts(Context& context) {
    const auto isDead = [now = context.now()](const auto& gift) { return gift.is_buy != 0 || now >= gift.eTime; };
    const auto& gifts = context.get(sc::ConditionalTouchGift.info).giftStatus;
    if (std::any_of(gifts.begin(), gifts.end(), isDead)) {
        context.edit(sc::ConditionalTouchGift.info).giftStatus.removeIf(isDead);
    }
}

/// Each boss appears once a day.
template <class Boss>
void planBoss(Context& context, const StateKey<Boss>& key) {
    const double start = context.get(key).cd.next;
    if (start <= 0 || start >= context.now()) return;
    context.edit(key).cd.next += std::ceil((context.now() - start) / kSecondsPerDay) * kSecondsPerDay;
}

/// Brings the list up to date. After a long absence an activity may have opened and ended unseen, and its next round
/// may be open: a pass opens what is due and moves what has ended to its first round that is not over, so the second
/// pass finds nothing more to retire. A round that still has not moved past the clock after that is one that no pass
/// can move, and it waits for the next request rather than holding up this one.
void followClock(Context& context) {
    for (int pass = 1;; ++pass) {
        openDue(context);
        if (!retireEnded(context)) break;
        if (pass == kMostPasses) {
            logError("The activities still end again after {} passes; the rest waits for the next request", pass);
            break;
        }
    }
    startCountdowns(context);
    dropDeadGifts(context);
    planBoss(context, sc::wordboss.menggu);
    planBoss(context, sc::wordboss.ge2dan);
}

void sendOffers(Context& context) {
    const auto send = [&context](const auto&... keys) { ((context.has(keys) ? context.send(keys) : void()), ...); };
    context.send(sc::huodonglist.all);
    send(sc::fuli, sc::order, sc::czhuodong, sc::newczlbhuodong, sc::czlbhuodong, sc::limitTimeGift,
         sc::multiGearContinuous, sc::multiGearContinuous2, sc::CombinedSevContinuous, sc::newUserSevenTask,
         sc::haveFunGiftBag, sc::ConditionalTouchGift, sc::surpriseOffer, sc::giftBagDiscountCard,
         sc::permanentVipEvent, sc::sevenSign, sc::fourteenDaysSignIn, sc::totalOnline, sc::yamen, sc::wordboss,
         sc::kuaCLubBattle, sc::kuaCLubBattle_new, sc::yearData);
}

/// The request that brings some state, and nothing more.
template <class Params, class State>
void onFetch(Rulebook& rules, const Request<Params>& request, const StateKey<State>& key) {
    rules.on(request, [key](Context& context) {
        if (context.has(key)) context.send(key);
    });
}

/// The request with which an activity's screen opens: it brings the `state` and puts out the badge.
template <class Params, class... States>
void onVisit(Rulebook& rules, const Request<Params>& request, double id, const StateKey<States>&... state) {
    rules.on(request, [=](Context& context) {
        required(context.edit(sc::huodonglist.all).find(id), kEnded).news = 0;
        ((context.has(state) ? context.send(state) : void()), ...);
    });
}

void addVisitRules(Rulebook& rules) {
    onVisit(rules, cs::huodong::hd260Info, 260, sc::czhuodong);
    onVisit(rules, cs::huodong::hd894Info, 894, sc::czlbhuodong);
    onVisit(rules, cs::huodong::hd1027Info, 1027, sc::czlbhuodong);
    onVisit(rules, cs::huodong::hd1601Info, 1601, sc::newczlbhuodong);
    onVisit(rules, cs::huodong::hd1061Info, 1061, sc::fundhuodong);
    onVisit(rules, cs::huodong::hd1065Info, 1065, sc::multiGearContinuous);
    onVisit(rules, cs::huodong::hd1500Info, 1500, sc::multiGearContinuous2);
    onVisit(rules, cs::huodong::hd1134Info, 1134, sc::CombinedSevContinuous);
    onVisit(rules, cs::huodong::hd1066Info, 1066);
    onVisit(rules, cs::kuaCLubBattle::getInfo, 1095, sc::kuaCLubBattle);
    onVisit(rules, cs::kuaCLubBattle::getInfo_new, 1297, sc::kuaCLubBattle_new);
    onVisit(rules, cs::huodong2::hd1201Info, 1201);
    onVisit(rules, cs::huodong2::hd1216Info, 1216, sc::newUserSevenTask);
    onVisit(rules, cs::huodong2::hd1329Info, 1329, sc::kuafuGroupBuy);
    onVisit(rules, cs::huodong2::hd1331Info, 1331);
    onVisit(rules, cs::huodong3::hd1490Info, 1490);
    onVisit(rules, cs::huodong3::hd1510Info, 1510);
    onVisit(rules, cs::huodong3::hd1633Info, 1633);
    onVisit(rules, cs::huodong4::hd1692Info, 1692, sc::personalityShop);
    onVisit(rules, cs::huodong4::hd1713Info, 1713, sc::giftBagDiscountCard);
    onVisit(rules, cs::fuli::getReturnUserInfo, 1745, sc::fuli.anniversaryReturn);
    onVisit(rules, cs::huodong4::hd1762Info, 1762);
    onVisit(rules, cs::huodong4::hd1771Info, 1771);
}

void showYear(Context& context) {
    require(context.has(sc::yearData.info), kNotAvailable);
    context.edit(sc::yearData.rwd_info).status = 0;
    context.send(sc::yearData);
}

/// Hands over what the weekly card has earned, once.
void payWeeklyCard(Context& context) {
    const RecordList<SCT_ItemInfo> earned = context.get(sc::fuli.mooncard_over_list);
    for (const SCT_ItemInfo& reward : earned) {
        grant(context, {.kind = toInt(reward.kind), .id = toInt(reward.id), .count = reward.count});
    }
    context.edit(sc::fuli.mooncard_over_list).clear();
    context.reply(sc::fuli.mooncard_over_list) = earned;
}

}  // namespace

void addActivityRules(Rulebook& rules) {
    for (const std::string_view time : {"sTime", "eTime", "showTime", "yueTime"}) {
        rules.declareNumber<SCT_Shdallinfo>(time, whole::timeStamp);
    }
    rules.declareStore(kStore, shape::fields({{"upcoming", shape::mapOf(shape::record<SCT_Shdallinfo>())},
                                              {"every", shape::mapOf(shape::whole(whole::period))}}));
    rules.at(Moment::BeforeRequest, followClock);
    rules.at(Moment::Login, sendOffers);
    addVisitRules(rules);

    onFetch(rules, cs::huodong::hdList, sc::huodonglist.all);
    onFetch(rules, cs::huodong2::hd1360Info, sc::ConditionalTouchGift);
    onFetch(rules, cs::huodong2::hd1267Info, sc::surpriseOffer);
    onFetch(rules, cs::fuli::qiandaoInfo, sc::fuli.qiandao);
    onFetch(rules, cs::fuli::getInviteInfo, sc::fuli.inviteFriends);
    onFetch(rules, cs::fuli::cardAutoSubscribeInfo, sc::cardAutoSubscribe);
    onFetch(rules, cs::fuli::fourteenDaysSignInInfo, sc::fourteenDaysSignIn);
    onFetch(rules, cs::fuli::totalOnlineInfo, sc::totalOnline);
    onFetch(rules, cs::fuli::permanentVipEventInfo, sc::permanentVipEvent);
    rules.on(cs::fuli::weekRwd, payWeeklyCard);
    rules.on(cs::user::get_year_data, showYear);
}

}  // namespace kingdom::offline
