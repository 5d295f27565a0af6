/*
 * Builds the tiles of the welfare page, each with its picture, red dot and the action that opens
 * it. A small builder per tile checks whether its feature is available, fills in the entry and
 * passes it to offer; its result says whether the tile is offered. buildWelfareTiles first runs
 * the builders tied to open activities, then the fixed ones, and returns both sorted together. The
 * weekly card's red dot and opening stand apart as functions of their own, which its tile also
 * uses.
 */
#include "game/activity/welfare_tiles.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/key_value_store.h"
#include "game/activity/activity_ids.h"
#include "game/activity/entry_table.h"
#include "game/activity/timed_offers.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/recharge_events.h"
#include "protocol/records/user.h"
#include "protocol/records/welfare.h"
#include "services/commands/welfare_command.h"
#include "services/main_task_proxy.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"
#include "services/welfare_proxies.h"

namespace kingdom {
namespace {

constexpr double kFreeCardLevel = 3;
constexpr std::size_t kZeroGiftsOnShow = 3;
constexpr int kCardsPage = 2;
constexpr float kMainCityTimeX = 160;

// The key is the second value of a table row: "4" gives assetsRes/res/permanent/c4.png.
std::string picturePath(std::string_view key) {
    return fmt::format("assetsRes/res/permanent/c{}.png", key);
}

bool signIn(ActivityProxy&, const Entry& tile) {
    return offer(tile, proxy<WelfareProxy>().isQiandaoRed(), runs(WelfareCommand::enterQianDao));
}

bool subscriptionCards(ActivityProxy&, const Entry& tile) {
    const SubscribeCardProxy& cards = proxy<SubscribeCardProxy>();
    return cards.isSwitchOpenNewSubscribe() &&
           offer(tile, cards.isShowMainOutRed(), runs(SubscribeCommand::showSubscribeMainView));
}

bool mainCity(ActivityProxy& activities, const Entry& tile) {
    if (!activities.getShowActTime(ActivityType::mainCity, ActivityId::mainCity)) return false;
    // Dereferenced without a test, so it relies on the check above having ruled out a missing
    // record.
    const SCT_Shdallinfo& activity = *activities.findActivity(ActivityType::mainCity, ActivityId::mainCity);
    // Replaces the picture that the key 1066 would give through picturePath.
    tile->iconPath = "assetsRes/res/permanent/a1066.png";
    tile->iconShake = true;
    tile->showTime = true;
    tile->endTime = activity.eTime;
    tile->timePosX = kMainCityTimeX;
    return offer(tile, activity.news == 1, opensActivity(activity.type, activity.id));
}

bool weeklyCard(ActivityProxy&, const Entry& tile) {
    return proxy<GobalSwitchProxy>().isOpenSuperWeeklyCard() &&
           offer(tile, isWeeklyCardRed(), [](Node&) { openWeeklyCard(); });
}

bool inviteFriends(ActivityProxy&, const Entry& tile) {
    const InviteFriendsProxy& friends = proxy<InviteFriendsProxy>();
    return friends.isSwitchOpenInviteFriends() &&
           offer(tile, friends.getInviteFriendsEnterRed(), runs(InviteFriendsCommand::showInvFriend_MainView));
}

bool recruitPrivilege(ActivityProxy&, const Entry& tile) {
    return proxy<GobalSwitchProxy>().getSwitchAreaByOpenDay("isOpenRecruitPrivilegeCard") == GobalSwitchProxy::Open &&
           offer(tile, proxy<SubscribeCardProxy>().getRecruitCardRed(), shows(kRecruitPrivilegeMainView));
}

bool luckySignIn(ActivityProxy& activities, const Entry& tile) {
    constexpr double id = ActivityId::luckySignIn;
    const SCT_Shdallinfo* activity = activities.getActivityInfo(id);
    return activity && offer(tile, activity->news == 1, opensActivity(id, id));
}

bool periodCards(ActivityProxy&, const Entry& tile) {
    // The same switch turns subscriptionCards on, so at most one of the two tiles appears. Without
    // yearObj there is none here either.
    if (proxy<SubscribeCardProxy>().isSwitchOpenNewSubscribe() || !proxy<ChargeProxy>().yearObj()) return false;
    const WelfareProxy& welfare = proxy<WelfareProxy>();
    const bool waits = welfare.isReceiveYueKaValue() || welfare.isReceiveNianKaValue() || welfare.isReceiveJiKaValue();
    return offer(tile, waits, shows(kChargeView, kCardsPage));
}

bool weeklyRankBuff(ActivityProxy&, const Entry& tile) {
    // This tile never asks for a red dot; the switch alone decides whether it is there.
    return switchValue("isWeeklyRank").flagOr(false) && offer(tile, false, runs(RankCommand::openWeekBuffView));
}

// Looks at the one tier after block.rwd. With rwd 2, row 3 is read: a need of 500 is met by a cons
// of 500. After the last tier there is no such row, and the answer is false.
bool reachesNextTier(const SCT_Sxshuodong& block) {
    const SCT_Shdrwd* next = block.cfg.rwd.find(block.rwd + 1);
    return next && next->need <= block.cons;
}

bool rechargeRewards(ActivityProxy& activities, const Entry& tile) {
    if (activities.getCommonArea("purchased")) return false;
    if (!activities.getShowActTime(ActivityType::recharge, ActivityId::rechargeRewards)) return false;
    const auto& blocks = stateOf(sc::czhuodong);
    // One dot covers three separate reward tracks, so a reachable tier in a single one lights it.
    const bool waits = reachesNextTier(blocks.day) || reachesNextTier(blocks.total) || reachesNextTier(blocks.leitian);
    return offer(tile, waits, opensActivity(ActivityType::recharge, ActivityId::rechargeRewards));
}

bool vipInvitation(ActivityProxy&, const Entry& tile) {
    // The invitation may be absent, so its pointer is tested before the level is read.
    const auto* invitation = dorv().state().find(sc::fuli.vipWin);
    return invitation && stateOf(sc::user.user).vip >= invitation->vip_level &&
           offer(tile, false, shows(kVipInvitPreView, 1));
}

// Shares its numbering with kActivityTiles: 5 and 9 are found there, and 10 is in both. Fractions
// such as 3.5 and 3.6 fit a tile between two others without renumbering the rest.
constexpr EntryRow kFixedTiles[] = {
    {{1, "4", "title_7"}, signIn},
    {{1.5, "3_1", "subscribe.new.main.title"}, subscriptionCards},
    {{2, "1066", "mainCity.title"}, mainCity},
    {{3, "6", "superCard.title"}, weeklyCard},
    {{3.5, "11", "inviteFriends.enter.title"}, inviteFriends},
    {{3.6, "12", "recruitPrivilege.title"}, recruitPrivilege},
    {{4, "1510", "activity.com_title_1510"}, luckySignIn},
    {{6, "3", "czbtn_title2"}, periodCards},
    {{7, "5", "weekRank.buffTitle"}, weeklyRankBuff},
    {{8, "260", "title_14"}, rechargeRewards},
    {{10, "666", "vip_invit"}, vipInvitation},
};

bool growthFund(ActivityProxy&, const Entry& tile, const SCT_Shdallinfo& activity) {
    return offer(tile, activity.news == 1, opensActivity(activity.type, activity.id));
}

bool zeroGifts(ActivityProxy&, const Entry& tile, const SCT_Shdallinfo&) {
    const auto& gifts = stateOf(sc::fuli.zerogift).list;
    // The bound keeps the iterator inside a shorter list: two gifts give an end after the second.
    // With five gifts, an unbought fourth does not light the dot.
    const auto end = std::next(gifts.begin(), static_cast<int>(std::min(gifts.size(), kZeroGiftsOnShow)));
    const bool waits = std::any_of(gifts.begin(), end, [](const SCT_ZeroList& gift) { return gift.is_buy == 0; });
    return offer(tile, waits, shows(kZeroLiBaoView));
}

bool limitGifts(ActivityProxy& activities, const Entry& tile, const SCT_Shdallinfo& activity) {
    // This is the end of the gift that runs out first, not of the activity. If everything is sold
    // out there is no end, and the tile is left out although the activity is open.
    const std::optional<double> end = activities.offers().getLimitGiftEndTime();
    tile->showTime = true;
    tile->endTime = end.value_or(0);
    return end && offer(tile, activity.news == 1, shows(kLimitGiftView));
}

/// A tile for each open record of an id, whatever its type.
struct ActivityTile {
    double id;
    EntryLook look;
    // Gets the open record that was found, so it need not look it up again. A plain function
    // pointer lets the table be constexpr.
    bool (*build)(ActivityProxy& activities, const Entry& tile, const SCT_Shdallinfo& activity);
};

constexpr ActivityTile kActivityTiles[] = {
    {ActivityId::growthFund, {5, "1061", "openFund.title"}, growthFund},
    {ActivityId::zeroGifts, {9, "1052", "zero.giftBag"}, zeroGifts},
    {ActivityId::limitGifts, {10, "1064", "limitGift.title"}, limitGifts},
};

}  // namespace

ActivityEntries buildWelfareTiles(ActivityProxy& activities) {
    EntryList tiles(picturePath);
    for (const auto& [type, ofType] : activities.openActivities) {
        for (const ActivityTile& row : kActivityTiles) {
            const auto found = ofType.find(row.id);
            if (found == ofType.end()) continue;
            // The callback borrows row and found by reference, so it must not be kept beyond this
            // step of the loop.
            tiles.add(row.look, [&](const Entry& tile) { return row.build(activities, tile, *found->second); });
        }
    }
    // Added to the same list before sorting, so that fixed and activity tiles mix by their place.
    tiles.add(activities, kFixedTiles);
    return tiles.sorted();
}

// Any of three reasons lights the dot: a card that is due and has no note on this device, a free
// card not yet taken, or a weekly reward that waits.
bool isWeeklyCardRed() {
    const WelfareProxy& welfare = proxy<WelfareProxy>();
    const SCT_CardType* card = welfare.weeklyCardMes();
    // The card pointer is tested first, as the time is read through it. A non-empty weeklyCardNew
    // note for this player switches this reason off, whatever the time.
    const bool noneBought =
        card && serverTime() >= card->cd.next && deviceStore().getString(playerKey("weeklyCardNew")).empty();
    // An unknown status counts as 0, so from level 3 on the dot shows until another status is
    // known.
    const bool freeCardWaits = proxy<PlayerProxy>().level() >= kFreeCardLevel && welfare.freeStatus().value_or(0) == 0;
    return noneBought || freeCardWaits || welfare.weeklyRewardWaits();
}

void openWeeklyCard() {
    // The page opens for everyone; the quest check below holds back just the reward request.
    dorv().show(kWeeklyCardRevisionView);
    const MainTaskProxy& tasks = proxy<MainTaskProxy>();
    // There is no row for a player who has finished the quest, and that player is past its opening too.
    if (tasks.getTaskConfById(tasks.taskId())["id"].numberOr(tasks.taskId()) <= MainTaskProxy::pushID) return;

    // The reward is read inside the callback, after the command has reported back, and not before.
    // An empty one opens no second view and floats no awards.
    dorv().command(WelfareCommand::checkWeeklyReward, [] {
        if (proxy<WelfareProxy>().weeklyCardReward().empty()) return;
        dorv().show(kWeeklyCardEarnView);
        floatAwards();
    });
}

}  // namespace kingdom
