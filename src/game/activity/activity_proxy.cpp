/*
 * Gives screens one object for the activity entries, their badges and the gates before opening a
 * page. It owns the topic objects and starts the feed that fills them. Changes end in
 * `invalidateEntries`, which gathers the requests of a frame into one event, and listeners then
 * fetch freshly built entries. Badges rest on short texts in the device's store, and noting a new
 * text asks for a rebuild as well.
 */
#include "game/activity/activity_proxy.h"

#include <algorithm>

#include "base/clocks.h"
#include "engine/director.h"
#include "engine/key_value_store.h"
#include "engine/scheduler.h"
#include "game/activity/activity_feed.h"
#include "game/activity/activity_ids.h"
#include "game/activity/event_state.h"
#include "game/activity/gift_packs.h"
#include "game/activity/home_column.h"
#include "game/activity/merge_state.h"
#include "game/activity/personal_shop.h"
#include "game/activity/rank_tips.h"
#include "game/activity/screen_notes.h"
#include "game/activity/timed_offers.h"
#include "game/activity/vip_gifts.h"
#include "game/activity/welfare_tiles.h"
#include "game/guide/guide_proxy.h"
#include "protocol/records/activity_list.h"
#include "services/commands/home_command.h"
#include "services/main_task_proxy.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"
#include "services/time_proxy.h"

namespace kingdom {
namespace {

// Marks a badge that is cleared once and for all. Daily badges keep the day in the same store
// instead, so a key should be used in one of the two ways.
constexpr std::string_view kSeen = "ok";
constexpr double kWelfareLevel = 2;

/// One activity of type 1222 has its screen in activity 1221.
constexpr double kGuestType = 1222;
constexpr double kGuestId = 1223;
constexpr double kHostId = 1221;

}  // namespace

// Holds the topics by value, which keeps their headers out of the proxy's own. Several receive the
// proxy while it is still being built. `topics_` is not set by then, so their constructors must
// not call its accessors.
struct ActivityProxy::Topics {
    explicit Topics(ActivityProxy& activities)
        : offers(activities),
          giftPacks(activities),
          vipGifts(activities),
          personalShop(activities),
          rankTips(activities) {}

    ScreenNotes notes;
    TimedOffers offers;
    EventState events;
    MergeState merge;
    GiftPacks giftPacks;
    VipGifts vipGifts;
    PersonalShop personalShop;
    RankTips rankTips;
};

ActivityProxy::ActivityProxy() : topics_(std::make_unique<Topics>(*this)) {
    // Has to follow the creation of `topics_`, because the feed asks for the topics at once.
    followServer(*this);
}

// Defined here because `unique_ptr` needs the complete `Topics` to destroy it.
ActivityProxy::~ActivityProxy() = default;

ScreenNotes& ActivityProxy::notes() const {
    return topics_->notes;
}

TimedOffers& ActivityProxy::offers() const {
    return topics_->offers;
}

EventState& ActivityProxy::events() const {
    return topics_->events;
}

GiftPacks& ActivityProxy::giftPacks() const {
    return topics_->giftPacks;
}

VipGifts& ActivityProxy::vipGifts() const {
    return topics_->vipGifts;
}

PersonalShop& ActivityProxy::personalShop() const {
    return topics_->personalShop;
}

MergeState& ActivityProxy::merge() const {
    return topics_->merge;
}

RankTips& ActivityProxy::rankTips() const {
    return topics_->rankTips;
}

ActivityEntries ActivityProxy::getLeftAct() {
    return buildHomeColumn(*this);
}

ActivityEntries ActivityProxy::getPermanentPool() {
    return buildWelfareTiles(*this);
}

bool ActivityProxy::getPermanentRed() {
    // Below this level the tiles are not even built.
    if (proxy<PlayerProxy>().level() < kWelfareLevel) return false;
    const ActivityEntries tiles = getPermanentPool();
    return std::any_of(tiles.begin(), tiles.end(), [](const auto& tile) { return tile->red; });
}

// The first call books the next frame, and further calls return early until that has run.
void ActivityProxy::invalidateEntries() {
    if (refreshDue_) return;
    refreshDue_ = true;
    dorv().director().scheduler().after(*this, 0, [this] {
        // Reset before the event goes out, so that a listener which invalidates again gets another
        // frame and is not ignored.
        refreshDue_ = false;
        update(loadTestLeftAct);
    });
}

double ActivityProxy::curUid() const {
    return proxy<PlayerProxy>().uid();
}

void ActivityProxy::pushCommonActRed(std::string_view key) {
    noteSeen(key, kSeen);
}

std::string ActivityProxy::getCommonActRed(std::string_view key) const {
    return deviceStore().getString(playerKey(key));
}

bool ActivityProxy::isRedCommonAct(std::string_view key) const {
    return getCommonActRed(key) != kSeen;
}

void ActivityProxy::pushCommonActDayRed(std::string_view key) {
    noteSeen(key, proxy<TimeProxy>().today());
}

// A day noted earlier differs from today's text, so the badge returns by itself without anything
// being erased.
bool ActivityProxy::isDayRedCommonAct(std::string_view key) const {
    return getCommonActDayRed(key) != proxy<TimeProxy>().today();
}

void ActivityProxy::noteSeen(std::string_view key, std::string_view text) {
    // Looking again at something already noted neither writes to the store nor causes a rebuild.
    if (getCommonActRed(key) == text) return;
    deviceStore().setString(playerKey(key), text);
    invalidateEntries();
}

bool ActivityProxy::mAct1633_GetHomeRed() const {
    const SCT_Shdallinfo* activity = findActivity(ActivityId::act1633, ActivityId::act1633);
    if (!activity) return false;
    // During play the server's `news` alone is enough. Once play is over it no longer counts, and
    // the daily key of the showing period decides together with the two time limits below.
    if (isInTime(activity->eTime)) return activity->news == 1 || isDayRedCommonAct(SeenKey::act1633Running);

    // The showing period begins where play ends.
    const bool isFirstDay = proxy<TaskProxy>().zeroTime() - activity->eTime <= kSecondsPerDay;
    return isInTime(activity->showTime) && isFirstDay && isDayRedCommonAct(SeenKey::act1633Showing);
}

bool ActivityProxy::getCommonArea(std::string_view key) const {
    return listsServer(switchValue(key), dorv().serverinfo.id);
}

bool ActivityProxy::mCommon_HomeCityCanOpen() const {
    const std::vector<std::string> views = dorv().viewPool();
    const GuideProxy& guide = proxy<GuideProxy>();
    // The check for an empty list must come before `back()`, which is undefined on an empty
    // vector.
    if (views.empty() || guide.isGuiding || guide.newFuncGuidLock) return false;
    return views.back() == kHomeView.path || views.back() == kCityView.path;
}

// A request for the wall goes to a siege that is listed and past its preparation. A request for a
// siege that comes from the gun goes to the wall while that siege is still preparing. Anything
// else keeps its target, apart from the guest activity.
ActivityProxy::Route ActivityProxy::changeOpenActView(double type, double id, OpenActParams& params) const {
    const auto isPreparing = [this](double siege) {
        return getAnyActTime(ActTime::yueTime, ActivityType::siege, siege);
    };
    const bool asksForWall = type == ActivityId::cityWall && id == ActivityId::cityWall;
    for (const double siege : {ActivityId::siege, ActivityId::secondSiege}) {
        // `isPreparing` is also false for a siege that is not listed, hence the separate lookup.
        // Activity 1095 is tried before 1297 and wins if both qualify.
        if (asksForWall && findActivity(ActivityType::siege, siege) && !isPreparing(siege)) {
            // Set before the route is built, so that both the caller's object and the route's copy
            // carry it.
            params.toWall = true;
            return {ActivityType::siege, siege, params};
        }
        if (type == ActivityType::siege && id == siege && params.fromGun && isPreparing(siege)) {
            return {ActivityId::cityWall, ActivityId::cityWall, params};
        }
    }
    if (type == kGuestType && id == kGuestId) return {kHostId, kHostId, params};
    return {type, id, params};
}

std::optional<LimitGiftTime> ActivityProxy::getLimitGiftTimeByData(double type, double id) const {
    return offers().getLimitGiftTimeByData(type, id);
}

}  // namespace kingdom
