/*
 * Decides what happens when an activity entry or tile is opened. An open command becomes a route,
 * is checked against the current activities, and is looked up in a table that gives a title and a
 * request; the callback of that request notes the visit and calls showElsewhere. Smaller commands
 * refresh one activity, announce rank changes or delay an opening under a name. installActivities
 * binds them to the hub, and the handlers share state through ActivityProxy, PlayerProxy and
 * MiningProxy.
 */
#include "shell/activity/activity_commands.h"

#include <map>
#include <memory>

#include "base/number.h"
#include "catalog/lang.h"
#include "catalog/merge_event.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "game/activity/activity_ids.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/purchase.h"
#include "game/activity/rank_tips.h"
#include "game/activity/vip_gifts.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/activity_requests_1.h"
#include "protocol/records/activity_requests_2.h"
#include "protocol/records/activity_requests_3.h"
#include "protocol/records/activity_requests_4.h"
#include "protocol/records/club_battle.h"
#include "protocol/records/user.h"
#include "protocol/records/welfare.h"
#include "services/commands/home_command.h"
#include "services/commands/popup_command.h"
#include "services/offer_proxies.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "shell/activity/welfare_commands.h"
#include "shell/home/elsewhere.h"
#include "shell/merge/merge_event.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

// The request is a template argument, so each use becomes a plain function that fits
// Destination::fetch. The id is taken only to match that signature.
template <const auto& request>
void ask(double /*id*/, const Done& done) {
    send(request, {}, done);
}

// The same for requests whose body carries the id of the activity.
template <const auto& request>
void askById(double id, const Done& done) {
    send(request, {.id = id}, done);
}

struct Destination {
    double id;
    std::string_view titleKey;
    /// Null for an activity whose state comes with the login.
    void (*fetch)(double id, const Done& done) = nullptr;
    /// The key of the badge that looking puts out for the day.
    std::string_view dayKey = {};
};

// Looked up by id, and the first match wins. Rows may share a dayKey: the three gift pack rows use
// packPrivilege, so a visit to one of them puts out the day's badge for all three.
constexpr Destination kDestinations[] = {
    {ActivityId::rechargeRewards, "title_14", askById<cs::huodong::hd260Info>},
    {ActivityId::oldGiftPacks, "giftbag.title", askById<cs::huodong::hd894Info>, SeenKey::packPrivilege},
    {ActivityId::otherGiftPacks, "giftbag.title", askById<cs::huodong::hd1027Info>, SeenKey::packPrivilege},
    {ActivityId::giftPacks, "giftbag.title", askById<cs::huodong::hd1601Info>, SeenKey::packPrivilege},
    {ActivityId::growthFund, "openFund.title", ask<cs::huodong::hd1061Info>},
    {ActivityId::recharge, "repeatedly.title", ask<cs::huodong::hd1065Info>},
    {ActivityId::mergeRecharge, "repeatedly.title", ask<cs::huodong::hd1134Info>},
    {ActivityId::secondRecharge, "repeatedly.title", ask<cs::huodong::hd1500Info>},
    {ActivityId::mainCity, "mainCity.title", ask<cs::huodong::hd1066Info>},
    {ActivityId::siege, "crossUnion.title", ask<cs::kuaCLubBattle::getInfo>},
    {ActivityId::secondSiege, "crossUnion.title", ask<cs::kuaCLubBattle::getInfo_new>},
    {ActivityId::returningPlayer, "activity.com_title_1201", ask<cs::huodong2::hd1201Info>},
    {ActivityId::newServerChoice, "activity.com_title_1201", ask<cs::huodong2::hd1331Info>},
    {ActivityId::newSevenDays, "newSevenDays.title", ask<cs::huodong2::hd1216Info>, SeenKey::newSevenDays},
    {ActivityId::groupBuy, "groupBuy.main.title", ask<cs::huodong2::hd1329Info>},
    {ActivityId::playFunGift, "activity.com_title_1389"},
    {ActivityId::catchHeart, "activity.com_title_1490", ask<cs::huodong3::hd1490Info>},
    {ActivityId::luckySignIn, "activity.com_title_1510", ask<cs::huodong3::hd1510Info>},
    {ActivityId::act1633, "home.festival", ask<cs::huodong3::hd1633Info>},
    {ActivityId::personalShop, "act1692.title", ask<cs::huodong4::hd1692Info>, SeenKey::personalShop},
    {ActivityId::discountCard, "activity.com_title_1713", ask<cs::huodong4::hd1713Info>, SeenKey::discountCard},
    {ActivityId::heroRecall, "newAct1745.name", ask<cs::fuli::getReturnUserInfo>, SeenKey::heroRecall},
    {ActivityId::rechargeGift, "activity.com_title_1762", ask<cs::huodong4::hd1762Info>},
    {ActivityId::silkBag, "activity.com_title_1771", ask<cs::huodong4::hd1771Info>},
};

Destination destinationOf(double id) {
    for (const Destination& destination : kDestinations) {
        if (destination.id == id) return destination;
    }
    // An id without a row still opens, under the general title and with no request, because fetch
    // stays null.
    return {id, "activity.title"};
}

// Records that the player has looked, in whichever notes the activity's badge depends on. An
// activity may match several of these tests, so they are separate and not a chain.
void noteVisit(const Destination& destination) {
    ActivityProxy& activities = proxy<ActivityProxy>();
    PlayerProxy& player = proxy<PlayerProxy>();
    const double id = destination.id;
    if (!destination.dayKey.empty()) activities.pushCommonActDayRed(destination.dayKey);
    if (id == ActivityId::groupBuy) activities.pushCommonActRed(SeenKey::groupBuy);
    if (id == ActivityId::act1633) {
        // A time found for eTime means that the activity runs. The two phases have separate keys,
        // so a visit in one does not put out the badge of the other.
        const bool runs = activities.getAnyActTime(ActTime::eTime, id, id).has_value();
        activities.pushCommonActDayRed(runs ? SeenKey::act1633Running : SeenKey::act1633Showing);
    }
    if (id == ActivityId::recharge || id == ActivityId::secondRecharge) player.firstShowRepeatedly = false;
    if (id == ActivityId::mergeRecharge) player.firstShowRepeatedly_1134 = false;
    // Comes after the notes, so that entries worked out again from here on take them into account.
    activities.invalidateEntries();
}

void openScreen(const ActivityProxy::Route& route, const Done& done) {
    // The merge event has its own screen and takes over done, so it passes by the table and
    // noteVisit.
    if (route.id == MergeId::event) return openMergeEvent(done);
    const Destination destination = destinationOf(route.id);
    // The visit is noted in the continuation and not before the request, so that asking alone does
    // not put out a badge. The destination is captured by value because this function has returned
    // by the time an answer comes.
    const Done show = done.after([destination] {
        noteVisit(destination);
        showElsewhere(destination.titleKey);
    });
    // With nothing to fetch, the continuation runs at once.
    if (!destination.fetch) return show();
    destination.fetch(route.id, show);
}

void openActView(double type, double id, Node* /*sender*/, const Done& done, OpenActParams params) {
    const ActivityProxy& activities = proxy<ActivityProxy>();
    const ActivityProxy::Route route = activities.changeOpenActView(type, id, params);
    // The route's id is checked, not the one passed in, since changeOpenActView may send the
    // player to another activity.
    if (activities.getActivityInfo(route.id)) return openScreen(route, done);
    toast("activity.end");
    // The caller is told of the failure as well, so that a chain waiting on done does not hang.
    done.fail();
}

/// The panel that stands in for the gifts leaves the home screen in sight, so neither callback is due.
void openCTouchGift(double type, std::optional<double> id, const std::function<void()>& /*onOpen*/,
                    const std::function<void()>& /*onClose*/, bool /*unasked*/) {
    // A missing id is sent as 0.
    send(cs::huodong2::hd1360Info, {.id = id.value_or(0), .type = type}, [] { showElsewhere("limitGift.title"); });
}

void checkCTouchGift() {
    // Asks only while the activity is listed. There is no callback, so nothing opens from here.
    if (proxy<ActivityProxy>().getActivityInfo(ActivityId::triggeredGifts)) send(cs::huodong2::hd1360Info, {});
}

void openVipGifts() {
    // Noted before the request, or a server that refuses it would be asked again with every rebuild of the column.
    proxy<MiningProxy>().setComState(VipGifts::kAutoOpenNote, "ok");
    send(cs::fuli::permanentVipEventInfo, {}, [] { showElsewhere("yongVip.title"); });
}

void refreshPersonalShop() {
    if (proxy<ActivityProxy>().getActivityInfo(ActivityId::personalShop)) send(cs::huodong4::hd1692Info, {});
}

// Translates twice: the tip's id gives a key for the name of the ranking, and that translated name
// and the rank then fill the sentence under textKey.
void announce(std::string_view textKey, const RankTip& tip) {
    dorv().command(GameKey::TIP, lang(textKey, lang(RankTips::getChallengeName(tip.id)), tip.rank));
}

/// The races have no entries of their own here, so a drop is told in the same way as a rise.
void announceRankChanges() {
    using enum RankTips::Entry;
    // Rises are taken until none is left, which relies on getRankTips using up the tip it returns.
    // Drops are asked for once per entry, so one call announces at most three of them.
    RankTips& tips = proxy<ActivityProxy>().rankTips();
    while (const auto rise = tips.getRankTips(RankTips::Kind::Rise)) announce("activity.rankRise", *rise);
    for (const RankTips::Entry entry : {OwnServer, CrossServer, Activity}) {
        if (const auto drop = tips.getRankTips(RankTips::Kind::Drop, entry)) announce("activity.rankDrop", *drop);
    }
}

// Delays an opening, with one timer for each name. The map is shared with the handler, which
// outlives this function.
void defineSchedule(Hub& hub) {
    const auto waiting = std::make_shared<std::map<std::string, TimerId>>();
    hub.define(HomeCommand::openSysCommonSchedule,
               [&hub, waiting](const std::string& name, double seconds, const std::function<void()>& open) {
                   Scheduler& scheduler = hub.director().scheduler();
                   // A new name gets a default TimerId here. The reference points into the map, so
                   // the assignment below stores the new timer under that name.
                   TimerId& timer = (*waiting)[name];
                   // A second call under the same name replaces the first: one set for 10 seconds
                   // and then again for 3 opens once, 3 seconds after the second call.
                   scheduler.cancel(timer);
                   timer = scheduler.after(hub, seconds, [open] {
                       // Whether the home screen can take a popup is tested when the timer fires,
                       // not when it is set. If it cannot, the opening is dropped and not tried
                       // again.
                       if (open && proxy<ActivityProxy>().mCommon_HomeCityCanOpen()) open();
                   });
               });
}

}  // namespace

void installActivities(Hub& hub) {
    // The result is not used; the call is there so that the registry exists before a command needs
    // it.
    hub.getProxy<ActivityProxy>();

    hub.define(ActivityCommand::openActView, openActView);
    hub.define(ActivityCommand::openCTouchGift, openCTouchGift);
    hub.define(ActivityCommand::checkCTouchGift, checkCTouchGift);
    hub.define(ActivityCommand::mYongVipOpenMain, openVipGifts);
    hub.define(ActivityCommand::mAct1692Shua, refreshPersonalShop);
    hub.define(ActivityCommand::getYearData, [](const Done& done) { send(cs::user::get_year_data, {}, done); });
    // The request takes neither argument, so the shop and end time passed by the caller are
    // ignored.
    hub.define(SurpriseOfferCommand::getInfo, [](double /*shopId*/, double /*endTime*/) {
        send(cs::huodong2::hd1267Info, {}, [] { showElsewhere("activity.surprise.title"); });
    });
    hub.define(PopupCommand::showRankNum, announceRankChanges);
    hub.define(HomeCommand::updateHomeUI, [] { proxy<ActivityProxy>().invalidateEntries(); });
    defineSchedule(hub);

    leadElsewhere(hub, kLimitGiftView, "limitGift.title");
    leadElsewhere(hub, kZeroLiBaoView, "zero.giftBag");
    leadElsewhere(hub, kVipInvitPreView, "vip_invit");
    leadElsewhere(hub, kYearDataView, "activity.com_title_359");
    // This view takes its title from the pack it is shown with, so it cannot use the fixed keys
    // above.
    hub.redirectView(kGiftBagRwdView, [&hub](const GiftBagContents& pack) { hub.show(kElsewhereView, pack.biaohao); });

    installWelfareCommands(hub);
}

}  // namespace kingdom
