/*
 * Keeps the open activities by type and id and answers questions about what is open and for how
 * long. A list from the server replaces the whole content: its activities are filed one by one,
 * the badges of those that have gone are put out, and the derived lists are made again. Lookups
 * return null or an empty result for an activity that is not there. Most time queries build on
 * them and treat a missing activity like one whose time is up.
 */
#include "game/activity/activity_registry.h"

#include <algorithm>
#include <utility>

#include <fmt/core.h>

#include "base/clocks.h"
#include "base/countdown.h"
#include "base/number.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "game/activity/activity_ids.h"
#include "gameui/common/diagnostics.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/club_battle.h"
#include "services/battle_proxies.h"
#include "services/mark_proxy.h"
#include "services/shortcuts.h"
#include "services/time_proxy.h"

namespace kingdom {
namespace {

constexpr std::string_view kMarkRoot = "activity";
constexpr double kLimitRaces[] = {253, 312, 314, 258};
constexpr double kCrossServerTypes[] = {ActivityType::crossServer, 9, 62, 69};
constexpr double kCrossServerIds[] = {313, 314, 266, 300, 319, 521, 1137, 1138};

/// In the order of `ActTime`.
constexpr double SCT_Shdallinfo::*kTimeFields[] = {&SCT_Shdallinfo::sTime, &SCT_Shdallinfo::eTime,
                                                   &SCT_Shdallinfo::showTime, &SCT_Shdallinfo::yueTime,
                                                   &SCT_Shdallinfo::yushowTime};

// Works for plain arrays and containers alike. The comparison of doubles is exact, which suits
// whole-number ids.
template <class List>
bool holds(const List& list, double id) {
    return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

void mark(double count, double type, double id) {
    dorv().command(GameKey::mark, count, markPath(kMarkRoot, type, id));
}

/// Nothing else would ever put out the badge of an activity that has gone.
void unmarkDeparted(const ActivitiesByType& before, const ActivityRegistry& registry) {
    for (const auto& [type, activities] : before) {
        for (const auto& [id, activity] : activities) {
            if (!registry.findActivity(type, id)) mark(0, type, id);
        }
    }
}

// Without an activity the result is empty. Otherwise the text and the number come from one reading
// of the countdown, so they agree.
ActivityRegistry::TimeLeft timeLeft(const SCT_Shdallinfo* activity, std::string (*format)(double)) {
    if (!activity) return {};
    const double seconds = proxy<TimeProxy>().getLong(activity->cd);
    return {format(seconds), seconds};
}

std::optional<std::string> textWhileAhead(double seconds) {
    if (seconds <= 0) return std::nullopt;
    return ActivityRegistry::showTime(seconds);
}

// Key 1 selects the newer siege, and any other key the older one.
const SCT_SC_kuaCLubBattle& siege(int key) {
    return key == 1 ? stateOf(sc::kuaCLubBattle_new) : stateOf(sc::kuaCLubBattle);
}

/// A siege's timers include their last second.
std::optional<std::string> siegeTime(double end) {
    // With `end` equal to the server's time one second is left and there is still a text. One
    // second later the difference is 0 and the result is empty.
    return textWhileAhead(end - serverTime() + 1);
}

}  // namespace

void ActivityRegistry::loadOpenActivities(const RecordList<SCT_Shdallinfo>& list) {
    // The previous map is set aside for the comparison below and the registry starts empty, so
    // nothing that the new list lacks can survive.
    const ActivitiesByType before = std::exchange(openActivities, {});
    filterActivities[ActivityType::filtered].clear();
    limitActivities.clear();
    for (std::size_t index = 0; index < list.size(); ++index) file(list.share(index));
    unmarkDeparted(before, *this);

    // Comes after the filing, which sends out the badge counters by which this sorts.
    sortLimitAct();
    // Leaves a filled group as it is and adds an empty one otherwise, so that looking up this type
    // after a load does not give null.
    openActivities.try_emplace(ActivityType::recharge);
    addListtleLocal();
}

// Sends an activity to one place: the hunt's own proxy, the filtered group or the open ones. Those
// in `hideList` are dropped. Only the open ones get a badge counter and a tracked countdown, and
// if a type and id come twice the later one stays in the map.
void ActivityRegistry::file(const Activity& activity) {
    const double type = activity->type;
    const double id = activity->id;
    if (type == ActivityType::hunt && id == ActivityId::hunt) {
        proxy<HuntProxy>().setActivityInfo(activity);
    } else if (type == ActivityType::filtered) {
        filterActivities[type][id] = activity;
    } else if (!holds(hideList, id)) {
        if (holds(kLimitRaces, id)) limitActivities.push_back(activity);
        mark(activity->news, type, id);
        proxy<TimeProxy>().track(activity->cd);
        openActivities[type][id] = activity;
    }
}

void ActivityRegistry::removeTimeOutActivity(std::set<double>& ids, const std::set<double>& types) {
    // The reduced map is computed in full, as an argument, before the exchange moves the old one
    // out. `subActivityId` therefore still sees the complete content, and `before` keeps what the
    // badges are compared with.
    const ActivitiesByType before = std::exchange(openActivities, UICommon::subActivityId(openActivities, ids, types));
    unmarkDeparted(before, *this);
}

void ActivityRegistry::sortLimitAct() {
    const MarkProxy& marks = proxy<MarkProxy>();
    // Sorts by descending counter, and equal counters keep the order in which they were added.
    // Counters of 3, 0 and 3 put the first activity first, the third second and the second last.
    std::multimap<double, Activity, std::greater<>> byCounter;
    for (const Activity& activity : listOfType(ActivityType::limitedTime)) {
        byCounter.emplace(marks.getVal(kMarkRoot, activity->type, activity->id), activity);
    }
    sortByRedAct.clear();
    for (const auto& [counter, activity] : byCounter) sortByRedAct.push_back(activity);
}

void ActivityRegistry::addListtleLocal() {
    if (!Config().littleGameLoacl) return;
    littleGameUpdateList.clear();
    for (const Activity& game : getLittleGameList()) {
        littleGameUpdateList.insert(game->id);
        // A packaged game is installed by the command that bears its package's name.
        const std::string package = fmt::format("act{}.script", toInt64(game->id));
        // Id 4001 leads to the command `act4001.script`. A game without such a command is still
        // listed but nothing is run for it.
        if (dorv().hasCommand(package)) dorv().command(package);
    }
}

// The pointer is borrowed from the registry. The next load or removal may destroy the activity, so
// callers should look it up again and not keep it.
const SCT_Shdallinfo* ActivityRegistry::findActivity(double type, double id) const {
    const ActivitiesById* activities = getActivityType(type);
    if (!activities) return nullptr;
    const auto found = activities->find(id);
    return found == activities->end() ? nullptr : found->second.get();
}

// Searches all types, and if an id occurs under several, the first in the map's order wins.
const SCT_Shdallinfo* ActivityRegistry::getActivityInfo(double id) const {
    for (const auto& [type, activities] : openActivities) {
        if (const auto found = activities.find(id); found != activities.end()) return found->second.get();
    }
    return nullptr;
}

// Null means that there is no group for the type; a group that exists may still be empty.
const ActivitiesById* ActivityRegistry::getActivityType(double type) const {
    const auto found = openActivities.find(type);
    return found == openActivities.end() ? nullptr : &found->second;
}

const ActivitiesById* ActivityRegistry::getChristmasVo() const {
    return getActivityType(ActivityType::christmas);
}

const ActivitiesById* ActivityRegistry::getNewChristmasVo() const {
    constexpr double id = ActivityId::newChristmas;
    // The whole group is returned, but only if it contains the activity that bears the type's own
    // number.
    return findActivity(id, id) ? getActivityType(id) : nullptr;
}

const ActivitiesById* ActivityRegistry::getAvsIcIcVo() const {
    constexpr double id = ActivityId::secondAnniversary;
    return findActivity(id, id) ? getActivityType(id) : nullptr;
}

ActivityList ActivityRegistry::getAutoOpenActivityInfo() const {
    ActivityList list;
    for (const auto& [type, activities] : openActivities) {
        for (const auto& [id, activity] : activities) {
            if (activity->switch_ == 1) list.push_back(activity);
        }
    }
    return list;
}

ActivityList ActivityRegistry::getLittleGameList() const {
    return listOfType(ActivityType::miniGame);
}

ActivityList ActivityRegistry::getAllKuaFu() const {
    return listOfType(ActivityType::crossServer);
}

// Returns one activity at most. The types are tried in the order of `kCrossServerTypes`, so a
// match of the cross-server type comes before one of type 9.
ActivityList ActivityRegistry::getHaveKuaFu() const {
    for (const double type : kCrossServerTypes) {
        for (const Activity& activity : listOfType(type)) {
            if (holds(kCrossServerIds, activity->id)) return {activity};
        }
    }
    return {};
}

ActivityList ActivityRegistry::listOfType(double type) const {
    ActivityList list;
    if (const ActivitiesById* activities = getActivityType(type)) {
        for (const auto& [id, activity] : *activities) list.push_back(activity);
    }
    return list;
}

bool ActivityRegistry::isInTime(double time) const {
    // Strict, so a time of 0 or one equal to the server's time is not ahead.
    return time > serverTime();
}

bool ActivityRegistry::isActivityEndInTime(double type, double id, double window) const {
    const SCT_Shdallinfo* activity = findActivity(type, id);
    if (!activity) return false;
    const double elapsed = serverTime() - activity->eTime;
    // Both ends count. With eTime 1000 and a window of 60 it holds from 1000 to 1060, and not
    // while the activity is still running.
    return elapsed >= 0 && elapsed <= window;
}

bool ActivityRegistry::getHitMonsterActivityClose() const {
    const SCT_Shdallinfo* activity = findActivity(ActivityType::hitMonster, ActivityId::hitMonster);
    return activity && deviceTime() > activity->eTime;
}

std::string ActivityRegistry::showTime(double seconds) {
    return countdownText(seconds);
}

std::string ActivityRegistry::showTime_2(double seconds) {
    return countdownHoursText(seconds);
}

std::optional<std::string> ActivityRegistry::showTime_3(double seconds) {
    std::string days = countdownDaysText(seconds);
    // An empty text of days means falling back on the plain countdown, which in turn gives nothing
    // once the time is up.
    return days.empty() ? textWhileAhead(seconds) : std::optional(std::move(days));
}

ActivityRegistry::TimeLeft ActivityRegistry::getActTime(double type, double id) const {
    return timeLeft(findActivity(type, id), showTime);
}

ActivityRegistry::TimeLeft ActivityRegistry::getActTime_2(double type, double id) const {
    return timeLeft(findActivity(type, id), showTime_2);
}

std::optional<std::string> ActivityRegistry::getOpenActTime(double type, double id) const {
    const SCT_Shdallinfo* activity = findActivity(type, id);
    const TimeProxy& clock = proxy<TimeProxy>();
    // Uses the tracked countdown `cd`, whereas `getAnyActTime` compares one of the record's times
    // with the server's clock.
    if (!activity || clock.getLong(activity->cd) <= 0) return std::nullopt;
    return clock.showTime(activity->cd);
}

std::optional<std::string> ActivityRegistry::getAnyActTime(ActTime key, double type, double id) const {
    return textWhileAhead(secondsUntil(key, type, id));
}

std::optional<std::string> ActivityRegistry::getShowActTime(double type, double id) const {
    const double left = secondsUntil(ActTime::showTime, type, id);
    if (left <= 0) return std::nullopt;
    return lang("time", left);
}

void ActivityRegistry::pushShowActivitys(ActivityList& list, double type, double id) const {
    // `at` cannot throw here, since more than 0 seconds are left only for an activity that was
    // found in the same map.
    if (secondsUntil(ActTime::showTime, type, id) > 0) list.push_back(openActivities.at(type).at(id));
}

double ActivityRegistry::secondsUntil(ActTime key, double type, double id) const {
    const SCT_Shdallinfo* activity = findActivity(type, id);
    // `key` is used as an index into `kTimeFields`, so a new `ActTime` value needs its field there
    // at the same position. An eTime of 5000 at server time 4400 gives 600. A missing activity
    // gives 0, which the callers above read as time that is up.
    return activity ? activity->*kTimeFields[static_cast<int>(key)] - serverTime() : 0;
}

// This and the two methods below differ in the time they count towards: the end of the notice, of
// the whole battle and of the current round.
std::optional<std::string> ActivityRegistry::getCrossUnionBeforeTime(int key) const {
    return siegeTime(siege(key).notify_before.yueTime);
}

std::optional<std::string> ActivityRegistry::getCrossUnionActTime(int key) const {
    return siegeTime(siege(key).notify_club_battle.eTime);
}

std::optional<std::string> ActivityRegistry::getCrossUnionBattleTime(int key) const {
    return siegeTime(siege(key).notify_club_battle.roundETime);
}

}  // namespace kingdom
