/*
 * Assembles the column of activity entries on the home screen. Tables of rows pair a weight, a
 * picture and a title with a function that decides from the proxies and the state tree whether its
 * entry applies; if so, it fills in what varies and passes the red mark and the tap action to the
 * entry. Triggered gifts and surprise offers can yield entries outside the tables and are appended
 * between them. The list is sorted only at the end, because surprise offers derive their weight
 * from whatever was added just before them.
 */
#include "game/activity/home_column.h"

#include <cmath>
#include <utility>

#include <fmt/core.h>

#include "base/clocks.h"
#include "base/number.h"
#include "catalog/lang.h"
#include "engine/key_value_store.h"
#include "engine/scene/node.h"
#include "game/activity/activity_ids.h"
#include "game/activity/entry_table.h"
#include "game/activity/online_reward_entry.h"
#include "game/activity/personal_shop.h"
#include "game/activity/timed_offers.h"
#include "game/activity/vip_gifts.h"
#include "game/activity/welfare_tiles.h"
#include "gameui/figures/path_pattern.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/attendance.h"
#include "protocol/records/club_battle.h"
#include "protocol/records/court.h"
#include "protocol/records/surprise_offer.h"
#include "protocol/records/task.h"
#include "protocol/records/triggered_gifts.h"
#include "protocol/records/user.h"
#include "protocol/records/welfare.h"
#include "protocol/records/world_boss.h"
#include "protocol/records/year_summary.h"
#include "protocol/state_tree.h"
#include "services/advert_proxies.h"
#include "services/battle_proxies.h"
#include "services/commands/home_command.h"
#include "services/commands/welfare_command.h"
#include "services/func_preview_proxy.h"
#include "services/main_task_proxy.h"
#include "services/offer_proxies.h"
#include "services/player_proxy.h"
#include "services/servant_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"
#include "services/union_proxy.h"
#include "services/welfare_proxies.h"

namespace kingdom {
namespace {

using Countdown = ActivityEntry::Countdown;

constexpr OpenActParams kFromHome{.fromHome = true};
constexpr std::string_view kOfferPicture = "activity/act1064";
constexpr double kSurpriseOfferId = 1267;
constexpr double kTriggeredGiftsWeight = 12;
constexpr double kVipAutoOpenDelay = 1.03;
constexpr int kRedPacketPlace = 2;
constexpr double kPlayFunRewards = 3;
constexpr double kRatingTask = 10;
constexpr double kReturnRewardTaken = 2;

/// The characters who have a picture of their own for the first tiers of a recharge, as type and id.
constexpr std::pair<double, double> kRechargeFaces[] = {{1, 50}, {2, 35}, {1, 57}};
constexpr int kTiersWithFaces = 3;

std::string picturePath(std::string_view picture) {
    return fmt::format("assetsRes/res/{}.png", picture);
}

// For activities that are listed with a type equal to their id. Null if there is no such activity,
// which the callers take as a reason to leave the entry out.
const SCT_Shdallinfo* ofOwnType(const ActivityProxy& activities, double id) {
    return activities.findActivity(id, id);
}

// The label's text key is built from the activity's id, so id 1329 reads "huodong_1329_ltime". An
// activity shown with a countdown needs a text under that key.
void countDown(const Entry& entry, double activityId, double end, Countdown type = Countdown::Time) {
    entry->nType = type;
    entry->nTime = ActivityEntry::ownTime(end, fmt::format("huodong_{}_ltime", numberText(activityId)));
}

// After the end the entry is left without a countdown but is not hidden; whether it stays is up to
// the caller.
void countDownWhileRunning(const Entry& entry, const SCT_Shdallinfo& activity) {
    if (serverTime() < activity.eTime) countDown(entry, activity.id, activity.eTime);
}

/// At `end` the entry leaves the column, with a toast if there is a text for it.
void retireAt(const Entry& entry, double end, std::string_view toastKey = {}) {
    entry->nType = Countdown::Time;
    entry->nTime = ActivityEntry::ownTime(end);
    // The hook keeps a view of the key, not a copy, so callers must pass text that lives as long
    // as the entry, such as a literal.
    entry->nTimeEnd = hookOf(entry, [toastKey](ActivityEntry& self, Node&) {
        self.nBtnHide = true;
        if (!toastKey.empty()) toast(toastKey);
        // Hiding affects this entry's button; the update announces that the column has changed.
        proxy<ActivityProxy>().update(loadTestLeftAct);
    });
}

ActivityEntry::Hook opensFunction(int function) {
    return [function](Node&) {
        // Looked up at the tap, not when the entry is built. A function without an opener makes
        // the tap do nothing.
        const auto& openers = proxy<FuncPreviewProxy>().funcForesList;
        if (const auto opener = openers.find(function); opener != openers.end()) opener->second();
    };
}

bool giftPacks(ActivityProxy& activities, const Entry& entry) {
    // The offer's id decides whether there is an entry and where the tap leads. The red mark comes
    // from another activity, the pack privilege, and stays off if that one is not listed.
    const std::optional<double> id = activities.offers().getHaveLiBao();
    if (!id) return false;
    const SCT_Shdallinfo* privilege = activities.getActivityInfo(ActivityId::packPrivilege);
    const bool red = privilege && (privilege->news == 1 || activities.isDayRedCommonAct(SeenKey::packPrivilege));
    entry->quanShow = false;
    return offer(entry, red, opensActivity(ActivityType::recharge, *id));
}

/// Empty for a tier that has no picture of its own.
std::string tierPicture(const SCT_multiGearContinuous_cfg& row, int tier) {
    // An icon id in the configuration wins over the built-in faces, whatever the tier.
    if (const UICommon::ArtId icon(row.icon); icon.isId()) return picturePath("activity/act1065_new_" + icon.text());
    if (tier > kTiersWithFaces || row.show.empty()) return "";
    for (std::size_t face = 0; face < std::size(kRechargeFaces); ++face) {
        // Only the first thing shown is compared, and the picture's number is the face's place in
        // the table, not the tier: type 1 with id 57 gives "activity/act1065_3" even for tier 1.
        if (kRechargeFaces[face] != std::pair(row.show[0].type, row.show[0].id)) continue;
        return picturePath(fmt::format("activity/act1065_{}", face + 1));
    }
    return "";
}

struct RechargeEntry {
    double id;
    // A pointer to member lets one template serve the three families though their "new" flags are
    // different fields.
    bool PlayerProxy::*isNew;
    bool showsTier;  // in its picture and its badge
};

/// In the order of `RechargeFamily`.
constexpr RechargeEntry kRecharges[] = {
    {ActivityId::recharge, &PlayerProxy::firstShowRepeatedly, true},
    {ActivityId::mergeRecharge, &PlayerProxy::firstShowRepeatedly_1134, false},
    {ActivityId::secondRecharge, &PlayerProxy::firstShowRepeatedly, true},
};

template <RechargeFamily family>
bool recharge(ActivityProxy& activities, const Entry& entry) {
    // The family's value is the index, so the table and the enumeration must be changed together.
    const RechargeEntry& row = kRecharges[static_cast<int>(family)];
    const std::optional<RechargeState> state = activities.offers().getRepeatedlyShowState(family);
    if (!state || !activities.getShowActTime(row.id, row.id)) return false;
    if (row.showsTier) {
        // Tiers count from 1 and rows from 0. This overwrites the picture even with an empty path,
        // when the tier has none of its own.
        entry->bgPath = tierPicture(activities.offers().getRepeatedlyDataCfg(family)[state->tier - 1], state->tier);
    }
    // The flag for a new entry marks all families, but a state of isRec == 1 marks only those that
    // show their tier.
    const bool red = proxy<PlayerProxy>().*row.isNew || (row.showsTier && state->isRec == 1);
    return offer(entry, red, opensActivity(row.id, row.id));
}

bool firstRecharge(ActivityProxy& activities, const Entry& entry) {
    if (!recharge<RechargeFamily::Act1065>(activities, entry)) return false;
    // Until the first payment is recorded the entry carries a different title. This and the next
    // line come after recharge(), which passes the red mark on to the entry.
    if (stateOf(sc::user.user).cashbuy == 0) entry->name = lang("title_10");
    entry->addEff = entry->red;
    return true;
}

bool advert(ActivityProxy&, const Entry& entry) {
    const SetProxy& adverts = proxy<SetProxy>();
    entry->id = "lookAdvert";
    // The conditions are chained so that offer() comes last and is reached only if the switch and
    // the build's setting both allow adverts.
    return adverts.isOpenLookAd() && Config().showAd && offer(entry, adverts.isLookAdRed(), shows(kLookAdvertView));
}

bool advertTheatre(ActivityProxy&, const Entry& entry) {
    const SetProxy& adverts = proxy<SetProxy>();
    return adverts.isOpenNewLookAd() && Config().showAd &&
           offer(entry, adverts.isNewLookAdRed(), shows(kLookAdvert2View));
}

bool redPacket(ActivityProxy&, const Entry& entry) {
    const AdProxy& ads = proxy<AdProxy>();
    // Already collected, switched off in general or switched off for this place: any one of these
    // keeps the entry out.
    if (ads.m_bRedPackageHadGet() || !ads.isOpenNewLookAd_redPackt() || !ads.getAdSwitch(kRedPacketPlace)) return false;
    retireAt(entry, ads.getRedPacketNextTime(), "ad.redpacket.timeOver.tip");
    return offer(entry, false, runs(AdCommand::openAdMainViewPop));
}

bool catchHeart(ActivityProxy& activities, const Entry& entry) {
    const SCT_Shdallinfo* activity = ofOwnType(activities, ActivityId::catchHeart);
    return activity && activities.getCommonArea("openCatchHeartAct") &&
           offer(entry, activity->news != 0, opensActivity(activity->type, activity->id));
}

bool sevenDays(ActivityProxy&, const Entry& entry) {
    const SevenDaysProxy& signIn = proxy<SevenDaysProxy>();
    return !signIn.isSevenDaysClose() && offer(entry, signIn.isSevenDaysRed(), runs(SevenDaysCommand::showView));
}

bool playFunGift(ActivityProxy& activities, const Entry& entry) {
    const SCT_Shdallinfo* activity = ofOwnType(activities, ActivityId::playFunGift);
    const auto* gift = dorv().state().find(sc::haveFunGiftBag.info);
    if (!activity || !gift) return false;

    const double days = switchValue("changWanGiftOpenDay").numberOr(0);
    // There are two ways to end. Without a recharge and with a day limit set, the entry lasts that
    // many days from the opening of the player's area; a limit of 7 ends it 7 * kSecondsPerDay
    // later. In all other cases it lasts until three rewards have been taken.
    if (days > 0 && gift->isRecharge == 0) {
        const double end = proxy<PlayerProxy>().getAreaOpenTime() + days * kSecondsPerDay;
        if (!activities.isInTime(end)) return false;
        retireAt(entry, end);
    } else if (gift->rwd >= kPlayFunRewards) {
        return false;
    }

    const double version = switchValue("chanWanGiftVer").numberOr(0);
    // The row in the table has no picture, so for this entry it comes from the switch; other
    // versions set none here.
    if (version == 1) entry->bgPath = picturePath("activity/act1389");
    if (version == 2) entry->bgPath = picturePath("activity/act1389_2");

    const std::string tapKey = playerKey("chanWanGiftBuy");
    // Days are counted by rounding up, so a stamp exactly on a boundary still belongs to the day
    // before. Comparing day numbers brings the red mark back on a new day, even if the last tap
    // was minutes ago.
    const auto dayOf = [](double stamp) { return std::ceil(stamp / kSecondsPerDay); };
    const bool red = activity->news > 0 || dayOf(serverTime()) != dayOf(deviceStore().getNumber(tapKey));
    // The tap is stored before the entries are invalidated, so that a rebuild finds today's stamp
    // and drops the daily mark. Key and opener are captured by value, since the hook outlives this
    // function.
    return offer(entry, red, [tapKey, open = opensActivity(activity->type, activity->id)](Node& widget) {
        deviceStore().setString(tapKey, numberText(serverTime()));
        proxy<ActivityProxy>().invalidateEntries();
        open(widget);
    });
}

bool rating(ActivityProxy&, const Entry& entry) {
    const WelfareProxy& welfare = proxy<WelfareProxy>();
    // Two ways in: the player is past task 10 and has not rated yet, or the welfare proxy reports
    // its conditions as met. The switch must be on as well, and counts as off when it is not set.
    const bool isDue = proxy<MainTaskProxy>().taskId() > kRatingTask && welfare.score() == 0;
    if (!switchValue("pingfen").flagOr(false) || !(isDue || welfare.getIsSatisfyConditons() > 0)) return false;
    return offer(entry, proxy<SevenDaysProxy>().isSevenDaysRed(), [](Node&) {
        dorv().show(kPfView);
        dorv().command(SetCommand::submitGameInfoOnce, "open_rate");
    });
}

bool courtBattle(ActivityProxy&, const Entry& entry) {
    const SCT_PVP_Info* court = proxy<YamenProxy>().info();
    entry->addEff = true;
    // The null check has to come first, as the rest reads the record. The entry needs a wait that
    // is over, state 0 or 2, and a servant the player really has under the given id.
    return court && court->cd.next <= 0 && (court->state == 0 || court->state == 2) &&
           proxy<ServantProxy>().getServantById(court->qhid) &&
           offer(entry, false, opensFunction(FuncPreviewProxy::kCourtBattle));
}

/// The boss's own record of its next start, which each answer about it changes in place.
template <class Boss>
std::shared_ptr<SCT_CdLabel> liveStartOf(const StateKey<Boss>& boss) {
    const std::shared_ptr<Boss> record = dorv().state().share(boss);
    // The pointer shares ownership of the whole boss record but points at its start time. The
    // countdown thus sees later changes, and the record stays alive as long as the entry uses it.
    return {record, &record->cd};
}

bool worldBoss(ActivityProxy&, const Entry& entry) {
    const auto& first = proxy<BossProxy>().lBossVO();
    const auto& second = proxy<BossProxy>().dBossVO();
    // If either boss is being fought the entry shows at once and gets no start time. Otherwise one
    // of them must start within kBossNoticeSeconds.
    if (first.state != BossProxy::kFighting && second.state != BossProxy::kFighting) {
        const auto startsSoon = [now = deviceTime()](const SCT_CdLabel& start) {
            return start.next >= now && start.next - now <= kBossNoticeSeconds;
        };
        if (!startsSoon(first.cd) && !startsSoon(second.cd)) return false;
        // When both start soon, the first boss provides the countdown.
        entry->nTime = startsSoon(first.cd) ? liveStartOf(sc::wordboss.menggu) : liveStartOf(sc::wordboss.ge2dan);
    }
    entry->nType = Countdown::Boss;
    entry->addEff = true;
    return offer(entry, false, opensFunction(FuncPreviewProxy::kWorldBoss));
}

bool siege(ActivityProxy& activities, const Entry& entry) {
    entry->addEff = true;
    for (const auto& [id, phase] : {std::pair(ActivityId::siege, stateOf(sc::kuaCLubBattle.data).type),
                                    std::pair(ActivityId::secondSiege, stateOf(sc::kuaCLubBattle_new.data).type)}) {
        const SCT_Shdallinfo* activity = activities.findActivity(ActivityType::siege, id);
        // A siege that is not listed, or whose yueTime is still to come, is passed over and the
        // next one tried.
        if (!activity || activities.isInTime(activity->yueTime)) continue;
        // In phases 0 and 1 the entry is for alliance leaders alone; in any other phase everybody
        // gets it. The first siege that qualifies wins, so at most one entry results.
        const bool isFighting = phase != 0 && phase != 1;
        if (isFighting || proxy<UnionProxy>().leadsAlliance()) {
            return offer(entry, false, opensActivity(ActivityType::siege, id, kFromHome));
        }
    }
    return false;
}

/// The two activities that welcome a player back.
template <const double& id>
bool welcomeBack(ActivityProxy& activities, const Entry& entry) {
    // The id is bound by reference at compile time, so an instantiation has to name a constant
    // such as ActivityId::returningPlayer; a bare number would not compile.
    const SCT_Shdallinfo* activity = ofOwnType(activities, id);
    entry->addEff = true;
    return activity && activities.isInTime(activity->eTime) &&
           offer(entry, activity->news == 1, opensActivity(id, id, kFromHome));
}

bool newSevenDays(ActivityProxy& activities, const Entry& entry) {
    constexpr double id = ActivityId::newSevenDays;
    const SCT_Shdallinfo* activity = ofOwnType(activities, id);
    const SCT_newUserInfo& info = activities.offers().newSevenDaysInfo;
    // An end time of 0 means no limit: the entry is not dropped for its age, and the next line
    // gives it no countdown.
    if (!activity || info.isNewUser != 1 || (info.hdEndTime != 0 && serverTime() > info.hdEndTime)) return false;
    if (info.hdEndTime > 0) countDown(entry, id, info.hdEndTime, Countdown::Boss);
    const bool red = activity->news == 1 || activities.isDayRedCommonAct(SeenKey::newSevenDays);
    return offer(entry, red, opensActivity(id, id, kFromHome));
}

bool groupBuy(ActivityProxy& activities, const Entry& entry) {
    const SCT_Shdallinfo* activity = ofOwnType(activities, ActivityId::groupBuy);
    // Unlike the lingering events further down, this one disappears with its end time, so the
    // countdown can be set without another check.
    if (!activity || !activities.isInTime(activity->eTime)) return false;
    countDown(entry, activity->id, activity->eTime);
    const bool red = activity->news == 1 || activities.isRedCommonAct(SeenKey::groupBuy);
    return offer(entry, red, opensActivity(activity->type, activity->id, kFromHome));
}

bool weeklyCard(ActivityProxy&, const Entry& entry) {
    const WelfareProxy& welfare = proxy<WelfareProxy>();
    const SCT_CardType* card = welfare.weeklyCardMes();
    if (!proxy<GobalSwitchProxy>().isOpenSuperWeeklyCard() || !card) return false;
    // The entry appears only while there is something to collect: a free card for a player without
    // one, or a weekly reward.
    const bool freeCardWaits = card->buy == 0 && welfare.freeStatus() == 0;
    return (freeCardWaits || welfare.weeklyRewardWaits()) && offer(entry, isWeeklyCardRed(), [](Node&) {
               dorv().hide(kHomeView);
               dorv().show(kPermanentView);
               openWeeklyCard();
           });
}

bool luckySignIn(ActivityProxy& activities, const Entry& entry) {
    const SCT_Shdallinfo* activity = ofOwnType(activities, ActivityId::luckySignIn);
    // News is the condition for showing the entry at all, so its red mark is constant.
    return activity && activity->news == 1 &&
           offer(entry, true, opensActivity(activity->type, activity->id, kFromHome));
}

bool fourteenDays(ActivityProxy& activities, const Entry& entry) {
    const FourteenDaysProxy& signIn = proxy<FourteenDaysProxy>();
    const SCT_fourteenDaysSignInfo* info = signIn.info();
    if (!activities.getCommonArea("fourteenDays") || !info) return false;
    // A zero counts as a pause only if the server really sent the field; a zero that is merely the
    // default leaves the entry in place.
    const bool isPaused = info->days == 0 && wasReceived(*info, &SCT_fourteenDaysSignInfo::days);
    return !isPaused && offer(entry, signIn.isFourteenDaysRed(), runs(FourteenDaysCommand::showView));
}

bool vipGifts(ActivityProxy& activities, const Entry& entry) {
    VipGifts& gifts = activities.vipGifts();
    if (!gifts.mYongVip_IsOpen()) return false;
    // Building the column has a side effect here: it schedules the gifts' page to open by itself
    // after 1.03 seconds. The entry is offered either way.
    if (gifts.mYongVip_AutoOpen()) {
        dorv().command(HomeCommand::openSysCommonSchedule, "mYongVip_DoAutoOpen", kVipAutoOpenDelay,
                       [] { dorv().command(ActivityCommand::mYongVipOpenMain); });
    }
    return offer(entry, gifts.mYongVip_IsRed(), runs(ActivityCommand::mYongVipOpenMain));
}

bool personalShop(ActivityProxy& activities, const Entry& entry) {
    constexpr double id = ActivityId::personalShop;
    return ofOwnType(activities, id) &&
           offer(entry, activities.isDayRedCommonAct(SeenKey::personalShop), opensActivity(id, id));
}

bool discountCard(ActivityProxy& activities, const Entry& entry) {
    const PersonalShop& shop = activities.personalShop();
    if (!shop.mAct1713_isShow()) return false;
    // The daily reminder matters only to a player who holds a card.
    const bool red = shop.hasDiscountCard() && activities.isDayRedCommonAct(SeenKey::discountCard);
    return offer(entry, red, opensActivity(ActivityId::discountCard, ActivityId::discountCard));
}

/// An event that stays in the column after its end, for as long as the server lists it.
template <const double& id>
bool lingeringEvent(ActivityProxy& activities, const Entry& entry) {
    const SCT_Shdallinfo* activity = ofOwnType(activities, id);
    if (!activity) return false;
    // Past the end the countdown is left out, but the entry is still offered.
    countDownWhileRunning(entry, *activity);
    return offer(entry, activity->news == 1, opensActivity(id, id, kFromHome));
}

bool heroRecall(ActivityProxy& activities, const Entry& entry) {
    const SCT_Shdallinfo* activity = ofOwnType(activities, ActivityId::heroRecall);
    const auto& comeback = stateOf(sc::fuli.anniversaryReturn);
    // Tells a hero id of 0 that was sent from one that was never sent. Sent as 0, it hides the
    // entry; not sent, the entry appears with the tag 1; sent as 57, the tag is 57.
    const bool namesHero = wasReceived(comeback, &SCT_SC_anniversaryReturn::heroid);
    if (!activity || comeback.returnRwdStatus != kReturnRewardTaken || (namesHero && comeback.heroid == 0))
        return false;
    entry->heroTag = namesHero ? comeback.heroid : 1;
    countDownWhileRunning(entry, *activity);
    return offer(entry, activities.isDayRedCommonAct(SeenKey::heroRecall),
                 opensActivity(activity->type, activity->id, {.fromHome = true, .to1745HeroBag = true}));
}

bool yearSummary(ActivityProxy&, const Entry& entry) {
    const auto& year = stateOf(sc::yearData);
    // Handed over as the callback of the data request, so the view is opened by that request and
    // not by the tap itself.
    const Done showSummary = [] { dorv().show(kYearDataView, false); };
    return !year.info.empty() &&
           offer(entry, year.rwd_info.status == 1, runs(ActivityCommand::getYearData, showSummary));
}

// The order of the rows matters beyond their weights: a surprise offer takes its weight from the entry before it.

constexpr EntryRow kBeforeTriggeredGifts[] = {
    {{1, "activityNew/act894", "giftbag.title"}, giftPacks},
    {{2, "activity/act1134", "repeatedly.title"}, firstRecharge},
    {{2, "activity/act1134", "repeatedly.title"}, recharge<RechargeFamily::Act1500>},
    {{2, "activity/act1134", "repeatedly.title"}, recharge<RechargeFamily::Act1134>},
    {{2.1, "Popup/ad_icon", "lookAdvert.title"}, advert},
    {{2.3, "Popup/guanyinrukou", "AD.theatre"}, advertTheatre},
    {{2.2, "ad/enterIcon", "ad.redpacket.title"}, redPacket},
    {{2.2, "activity/act1490", "activity.com_title_1490"}, catchHeart},
    {{3, "activity/act21", "sevenDays.title"}, sevenDays},
    {{14, "", "activity.com_title_1389"}, playFunGift},
    {{4, "zjm/icon_pingfen_xingxing", "pf_title"}, rating},
    {{5, "home/quick/ymz", ""}, courtBattle},
    {{6, "home/quick/boss", ""}, worldBoss},
    {{7, "activity/crossUnion/kfcz", ""}, siege},
    {{8, "activity/act1201", "activity.com_title_1201"}, welcomeBack<ActivityId::returningPlayer>},
    {{9, "activity/act1216", "newSevenDays.title"}, newSevenDays},
    {{10, "activity/act1329", "groupBuy.main.title"}, groupBuy},
    {{11, "activity/act1201", "activity.com_title_1201"}, welcomeBack<ActivityId::newServerChoice>},
};

// In a table of its own so that it is added directly before the surprise offers. When the card
// shows, they count on from 13; when it does not, from the last entry before it.
constexpr EntryRow kBeforeSurpriseOffers[] = {
    {{13, "zjm/weeklyCard", "superCard.title"}, weeklyCard},
};

constexpr EntryRow kAfterSurpriseOffers[] = {
    {{14, "activity/act1510", "activity.com_title_1510"}, luckySignIn},
    {{14.2, "activity/fourteenDays", "fourteenDays.title"}, fourteenDays},
    {{15, "activity/onlineRwd", "onlineRwd.title"}, onlineRewards},
    {{16, "activity/yongVip", "yongVip.title"}, vipGifts},
    {{17, "activity/act1692", "act1692.title"}, personalShop},
    {{18, "activity/act1713", "activity.com_title_1713"}, discountCard},
    {{19, "activity/act1762", "activity.com_title_1762"}, lingeringEvent<ActivityId::rechargeGift>},
    {{20, "activity/act1771", "activity.com_title_1771"}, lingeringEvent<ActivityId::silkBag>},
    {{21, "", "newAct1745.name"}, heroRecall},
    {{22, "activity/act359", "activity.com_title_359"}, yearSummary},
};

ActivityEntry::Hook opensTriggeredGifts(double type, double lastEnd) {
    return [type, lastEnd](Node&) {
        // The end is fixed when the entry is built. A tap after it gives a toast and sends no
        // command.
        if (serverTime() >= lastEnd) return toast("little.game.time.out");
        dorv().command(
            ActivityCommand::openCTouchGift, type, std::nullopt, [] { dorv().command(GameKey::hideHomePage); },
            [] { dorv().command(GameKey::showHomePage); }, false);
    };
}

ActivityEntry::Hook opensSurpriseOffer(double shopId, double end) {
    return [shopId, end](Node&) {
        // The column may still show an offer that has run out, so the time is checked again at the
        // tap; a late one brings a toast and a refresh of the home screen.
        if (serverTime() <= end) return dorv().command(SurpriseOfferCommand::getInfo, shopId, end);
        toast("juediyamen.lengque");
        dorv().command(HomeCommand::updateHomeUI);
    };
}

}  // namespace

ActivityEntries buildHomeColumn(ActivityProxy& activities) {
    EntryList column(picturePath);
    column.add(activities, kBeforeTriggeredGifts);
    // Writes straight into the list that the tables fill, as does getSurpriseOffer() below. Moving
    // either call changes which entry is last and with it the weights of the surprise offers.
    pushCTouchGifts(activities, column.entries(), kTriggeredGiftsWeight);
    column.add(activities, kBeforeSurpriseOffers);
    getSurpriseOffer(column.entries());
    column.add(activities, kAfterSurpriseOffers);
    return column.sorted();
}

void pushCTouchGifts(ActivityProxy& activities, ActivityEntries& list, double weight) {
    // No gift has been triggered, so there is nothing to count down or open.
    if (stateOf(sc::ConditionalTouchGift.info).giftStatus.empty()) return;
    const TriggeredGift first = activities.offers().getCTouchGiftShortTime();

    const Entry& entry = list.emplace_back(std::make_shared<ActivityEntry>());
    entry->bgPath = picturePath(kOfferPicture);
    entry->weightIndex = weight;
    entry->addEff = true;
    // The tap is judged by the end from getCTouchGiftEndTime(), while the countdown below starts
    // from the gift that getCTouchGiftShortTime() returned. When the countdown runs out, the entry
    // can therefore still be valid.
    entry->jumpFunc = opensTriggeredGifts(first.type, activities.offers().getCTouchGiftEndTime().eTime);
    countDown(entry, ActivityId::triggeredGifts, first.eTime);
    entry->nTimeAlways = true;
    entry->nTimeEnd = hookOf(entry, [wasLive = first.eTime > 0](ActivityEntry& self, Node& widget) {
        // Moves the same countdown on to another end time instead of building a new entry. It
        // relies on countDown() having created nTime above. If no end is left, the countdown is
        // stopped and the button hidden.
        self.nTime->next = proxy<ActivityProxy>().offers().getCTouchGiftEndTime().eTime;
        if (self.nTime->next > 0) return;
        widget.stopActionByTag(ActivityEntry::kCountdownTag);
        self.nBtnHide = true;
        // An entry that was built from dead gifts would come back with every rebuild and ask for the next.
        if (wasLive) proxy<ActivityProxy>().update(loadTestLeftAct);
    });
}

void getSurpriseOffer(ActivityEntries& list) {
    // Offers are on unless the switch turns them off; a missing switch counts as on.
    if (!switchValue("surpriseOffer").flagOr(true)) return;
    SurpriseOfferProxy& offers = proxy<SurpriseOfferProxy>();
    // Has to run before the loop, which reads openMap.
    offers.initOpenInfo();

    const double now = serverTime();
    double position = 0;
    for (const SCT_surpriseOffer_info& shop : offers.info()) {
        // Counted before the checks below, so a skipped offer still uses up its number.
        ++position;
        const auto open = offers.openMap.find(shop.shopId);
        if (open == offers.openMap.end() || !open->second.isOpening) continue;
        // Both ends are exclusive: at the very second of the start or the end the offer is not
        // listed.
        if (now <= shop.startTime || now >= shop.endTime) continue;

        // Must be read before the new entry is appended, or it would be that entry's own weight.
        // The base is the entry before, which may itself be an offer: after a weight of 13, three
        // offers get 14, 16 and 19; if the first is skipped, the others get 15 and 18.
        const double baseWeight = list.empty() ? 0 : list.back()->weightIndex;
        const Entry& entry = list.emplace_back(std::make_shared<ActivityEntry>());
        entry->bgPath = picturePath(kOfferPicture);
        entry->name = lang("activity.surprise.title");
        entry->weightIndex = baseWeight + position;
        countDown(entry, kSurpriseOfferId, shop.endTime);
        offer(entry, offers.getBoxRed(shop.shopId), opensSurpriseOffer(shop.shopId, shop.endTime));
    }
}

}  // namespace kingdom
